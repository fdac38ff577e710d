#include "viewer/member_text.h"

#include <vector>

#include "operations/extract_command.h"
#include "operations/list_files.h"
#include "operations/member_records.h"
#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/services/shown_text.h"
#include "platform/services/tool_run.h"
#include "resources/resource_ids.h"
#include "shell/app_globals.h"
#include "shell/load_text.h"
#include "shell/program_entry.h"

namespace kelvo {

namespace {

// Appends `text` at `*point`; false when the text area is gone.
bool Import(HWND textArea, std::string& text, LONG* point) {
    if (text.empty()) {
        return WinIsWindow(AppGlobals.hab, textArea) != FALSE;
    }
    if (!WinSendMsg(textArea, MLM_SETIMPORTEXPORT, MPFROMP(text.data()),
                    MPFROMLONG(static_cast<ULONG>(text.size())))) {
        return false;  // a send to a closed window does nothing and answers 0
    }
    WinSendMsg(textArea, MLM_IMPORT, MPFROMP(point), MPFROMLONG(static_cast<ULONG>(text.size())));
    return true;
}

void Empty(HWND textArea) {
    const auto length = LONGFROMMR(WinSendMsg(textArea, MLM_QUERYTEXTLENGTH, nullptr, nullptr));
    if (length > 0) {
        WinSendMsg(textArea, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(length));
    }
}

}  // namespace

ToolCommand MemberTextCommand(const std::string& archive, const std::string& member) {
    ToolCommand command;
    command.words = {"unzip", "-qc", WithoutEnclosingQuotes(archive), MemberWord(member)};
    command.mergeStderr = true;  // unzip's complaints are the text the user reads
    return command;
}

void LoadMemberText(HWND textArea, const std::string& archive, const std::string& member) {
    // The screen hears of the text once, when it is whole: a large member would otherwise be
    // sent to it again after every block.
    WinSendMsg(textArea, MLM_DISABLEREFRESH, nullptr, nullptr);
    // A load empties the area itself: of two loads queued for one viewer the later one wins.
    Empty(textArea);
    WinSendMsg(textArea, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS), nullptr);
    LONG point = 0;
    const std::optional<std::string> exact = ExactListedName(member, archive);
    if (!exact) {
        std::string why = LoadText(text_id::kUnclearNames) + "\n" + member;
        Import(textArea, why, &point);
        WinSendMsg(textArea, MLM_ENABLEREFRESH, nullptr, nullptr);
        return;
    }
    ErrorOr<ToolRun> started = ToolRun::Start(MemberTextCommand(archive, *exact));
    if (!started) {
        std::string why = LoadText(text_id::kCannotStart) + started.GetError().Text();
        Import(textArea, why, &point);
    } else {
        ToolRun& run = started.Value();
        ShownText shown;
        std::vector<char> block(kMemberTextBlock);
        bool open = true;
        while (open) {
            const std::size_t count = run.Read(block.data(), block.size());
            if (count == 0) {
                break;
            }
            std::string text = shown.Take(std::string_view(block.data(), count));
            open = Import(textArea, text, &point);
        }
        if (open) {
            std::string rest = shown.Finish();
            Import(textArea, rest, &point);
            run.Finish();
        } else {
            run.Stop();  // the viewer closed: nobody reads the rest
        }
    }
    WinSendMsg(textArea, MLM_ENABLEREFRESH, nullptr, nullptr);
}

void ServeMemberText(MPARAM mp1) {
    std::unique_ptr<MemberTextRequest> request(static_cast<MemberTextRequest*>(PVOIDFROMMP(mp1)));
    if (request && WinIsWindow(AppGlobals.hab, request->textArea)) {
        LoadMemberText(request->textArea, request->archive, request->member);
    }
}

}  // namespace kelvo
