// The archive comment read with "unzip -z" and written with "zip -z", on the main thread at the
// comment editor's request.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "platform/services/command_line.h"

namespace kelvo {

// UM_READCOMMENT, mp1: which text area to fill with which archive's comment. Owned by the
// receiver, so it stays good when the editor closes before the main thread gets to it.
struct CommentReadRequest {
    HWND textArea = 0;
    std::string archive;  // in ArchivePath's form
};

// UM_WRITECOMMENT, mp2: the sender's, valid while the send lasts. The receiver fills in how the
// save went.
struct CommentWrite {
    std::string archive;  // in ArchivePath's form
    bool saved = false;
    // Why it was not saved, for the user; empty when the user gave up the list file's retry.
    std::string message;
};

ToolCommand ReadCommentCommand(const std::string& archive);
// "zip -z -q ARCHIVE" reading the comment from the list file, both output streams merged.
ToolCommand WriteCommentCommand(const std::string& archive, const std::string& listFile);

// Fills the text area with the comment as unzip prints it after its header line, marks it
// unchanged, and makes it editable.
void ReadComment(HWND textArea, const std::string& archive);

// Writes the text area's text as the comment, unless zip could not store it as it is; reads
// zip's output and exit status to tell whether it did.
void WriteComment(HWND textArea, CommentWrite& write);

// UM_READCOMMENT and UM_WRITECOMMENT on the main window.
void ServeReadComment(MPARAM mp1);
void ServeWriteComment(MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
