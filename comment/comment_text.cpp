/*
 * Moves an archive comment between a multi-line edit control and the archivers. Reading runs
 * "unzip -z" and streams its output into the control in blocks. Writing exports the control's text
 * and checks it with the comment rules, refusing it rather than cutting it. It then puts the text
 * in a list file that zip reads as standard input, and judges zip's output and exit status. The
 * two Serve functions unpack the main window's messages: a read request is owned and freed here,
 * while a write record stays the sender's and is filled in place.
 */
#include "comment/comment_text.h"

#include <memory>
#include <optional>
#include <vector>

#include "comment/comment_rules.h"
#include "operations/list_files.h"
#include "operations/run_report.h"
#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/services/shown_text.h"
#include "platform/services/tool_run.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/message_boxes.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

// Bytes read from unzip per block before they are passed on to the control.
constexpr std::size_t kReadBlock = 2000;

// Nothing is sent for empty text. The insertion point is passed by address, so a series of imports
// continues where the last one ended.
void Import(HWND textArea, std::string& text, LONG* point) {
    if (text.empty()) {
        return;
    }
    WinSendMsg(textArea, MLM_SETIMPORTEXPORT, MPFROMP(text.data()),
               MPFROMLONG(static_cast<ULONG>(text.size())));
    WinSendMsg(textArea, MLM_IMPORT, MPFROMP(point), MPFROMLONG(static_cast<ULONG>(text.size())));
}

std::string Export(HWND textArea) {
    const ULONG length = LONGFROMMR(WinSendMsg(textArea, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
    std::string text(length, '\0');
    // The export uses the same untranslated line-end format that ReadComment sets, so the stored
    // size counts the line ends as they are.
    WinSendMsg(textArea, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), nullptr);
    WinSendMsg(textArea, MLM_SETIMPORTEXPORT, MPFROMP(text.data()), MPFROMLONG(length));
    LONG point = 0;
    ULONG count = length;
    const ULONG copied =
        LONGFROMMR(WinSendMsg(textArea, MLM_EXPORT, MPFROMP(&point), MPFROMP(&count)));
    // The buffer was sized to the reported length; it keeps only what the export really copied.
    text.resize(copied);
    return text;
}

// Why zip cannot store `text` as it is; empty when it can.
std::string Problem(std::string_view text) {
    // The lone "." is checked before the size, so a text with both faults is reported for the
    // line.
    if (std::optional<std::size_t> line = CommentDotLine(text)) {
        return LoadText(text_id::kCommentDotLine) + std::to_string(*line) +
               LoadText(text_id::kCommentDotLineEnd);
    }
    // For example, 65000 bytes holding 600 line ends are stored as 65600, which is over 65535 and
    // so refused.
    if (const std::size_t stored = StoredCommentSize(text); stored > kMaxStoredComment) {
        return LoadText(text_id::kCommentTooLong) + std::to_string(stored) +
               LoadText(text_id::kCommentTooLongEnd);
    }
    return {};
}

RunReportTexts ReportTexts() {
    return RunReportTexts{LoadText(text_id::kCannotStart),     LoadText(text_id::kExitStatus),
                          LoadText(text_id::kEndedBySignal),   LoadText(text_id::kLastOutput),
                          LoadText(text_id::kMoreLinesBefore), LoadText(text_id::kMoreLinesAfter)};
}

// Runs zip; the text of what went wrong, or empty when the comment was stored.
std::string RunZip(const ToolCommand& command) {
    // If zip cannot start, the report is built from the start error alone, with no exit status.
    ErrorOr<ToolRun> started = ToolRun::Start(command);
    if (!started) {
        return RunReport().Text(RunEnd{started.GetError().Text(), {}}, ReportTexts());
    }
    RunReport report;
    // Every output line goes to the report, which decides what is worth showing.
    for (std::string line; started->ReadLine(line);) {
        report.Take(line);
    }
    const ExitStatus status = started->Finish();
    std::string text = report.Text(RunEnd{std::nullopt, status}, ReportTexts());
    // If zip printed nothing worth showing but did not exit with 0, its status is still reported,
    // so a failure never passes as a save.
    if (text.empty() && !(status.Exited() && status.Code() == 0)) {
        text = LoadText(text_id::kExitStatus) + std::to_string(status.ShellCode());
    }
    return text;
}

}  // namespace

ToolCommand ReadCommentCommand(const std::string& archive) {
    ToolCommand command;
    // The archive is passed as one word, so the quotes it may carry in ArchivePath are removed.
    command.words = {"unzip", "-z", WithoutEnclosingQuotes(archive)};
    command.mergeStderr = true;  // what unzip says instead of a comment is shown as the text
    return command;
}

ToolCommand WriteCommentCommand(const std::string& archive, const std::string& listFile) {
    ToolCommand command;
    command.words = {"zip", "-z", "-q", WithoutEnclosingQuotes(archive)};
    command.stdinFile = listFile;
    command.mergeStderr = true;    // zip writes its errors on either stream
    command.outliveReader = true;  // should we end halfway, zip still puts the new archive in place
    return command;
}

void ReadComment(HWND textArea, const std::string& archive) {
    // The format is set before any import, so the comment's line ends are taken without
    // translation.
    WinSendMsg(textArea, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), nullptr);
    LONG point = 0;
    ErrorOr<ToolRun> started = ToolRun::Start(ReadCommentCommand(archive));
    if (!started) {
        std::string why = LoadText(text_id::kCannotStart) + started.GetError().Text();
        Import(textArea, why, &point);
    } else {
        ToolRun& run = started.Value();
        std::string header;
        // The header line is read and dropped, so only the comment reaches the control.
        run.ReadLine(header);  // "Archive:  NAME", however long the name
        ShownText shown;
        std::vector<char> block(kReadBlock);
        for (std::size_t count; (count = run.Read(block.data(), block.size())) > 0;) {
            // Take may hold back part of a block; Finish hands over whatever is left once unzip's
            // output ends.
            std::string text = shown.Take(std::string_view(block.data(), count));
            Import(textArea, text, &point);
        }
        std::string rest = shown.Finish();
        Import(textArea, rest, &point);
        run.Finish();
    }
    // The text filled in from the archive is not counted as an edit by the user.
    WinSendMsg(textArea, MLM_SETCHANGED, MPFROMLONG(FALSE), nullptr);
    // Typing before the comment had arrived would be lost under it: the area opens read-only.
    WinSendMsg(textArea, MLM_SETREADONLY, MPFROMLONG(FALSE), nullptr);
}

void WriteComment(HWND textArea, CommentWrite& write) {
    // The flag is cleared first, so every early return reports the comment as not saved.
    write.saved = false;
    const std::string text = Export(textArea);
    if (write.message = Problem(text); !write.message.empty()) {
        return;
    }
    // With no list file, the message stays empty: the user has already given up at the retry
    // prompt.
    std::optional<ListFile> file = CreateListFile(AskRetry);
    if (!file) {
        return;
    }
    file->stream << text;
    // The stream is closed before it is checked, so a failure while flushing the last bytes is
    // also caught.
    file->stream.close();
    if (!file->stream) {
        write.message = LoadText(text_id::kDiskTrouble);
        return;
    }
    if (std::string failure = RunZip(WriteCommentCommand(write.archive, file->name));
        !failure.empty()) {
        write.message = LoadText(text_id::kCommentNotSaved) + "\n\n" + failure;
        return;
    }
    write.saved = true;
}

void ServeReadComment(MPARAM mp1) {
    // The request is owned from here and freed on every path. The check on the text area skips an
    // editor that closed before the message arrived.
    std::unique_ptr<CommentReadRequest> request(static_cast<CommentReadRequest*>(PVOIDFROMMP(mp1)));
    if (request && WinIsWindow(AppGlobals.hab, request->textArea)) {
        ReadComment(request->textArea, request->archive);
    }
}

void ServeWriteComment(MPARAM mp1, MPARAM mp2) {
    // The record is the sender's and is not freed here; the text area arrives in mp1.
    if (auto* write = static_cast<CommentWrite*>(PVOIDFROMMP(mp2)); write != nullptr) {
        WriteComment(HWNDFROMMP(mp1), *write);
    }
}

}  // namespace kelvo
