// A member's text as the viewer shows it: the output of "unzip -qc" for that one member, poured
// into the viewer's text area on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/core/types.h"
#include "platform/services/command_line.h"

namespace kelvo {

// What a viewer asks the main window for (UM_VIEWMEMBER, mp1): the request carries its own
// copies of the names, so it stays good when the viewer closes before the main thread gets to
// it; the receiver owns it.
struct MemberTextRequest {
    HWND textArea = 0;
    std::string archive;  // in ArchivePath's form (quoted when it holds a blank)
    std::string member;   // the member's name as listed
};

// "unzip -qc ARCHIVE MEMBER", both output streams merged; the member is one argument word,
// escaped so that it matches only itself.
ToolCommand MemberTextCommand(const std::string& archive, const std::string& member);

// The size of the blocks the output is read and imported in.
inline constexpr std::size_t kMemberTextBlock = 30000;

// Replaces the text area's text with the member's text: whatever the command prints, its
// messages included (a member that needs a password or is damaged shows why). Line ends arrive
// as LF, and bytes that are not UTF-8 as characters of their own. Stops when the text area goes
// away. Main thread.
void LoadMemberText(HWND textArea, const std::string& archive, const std::string& member);

// UM_VIEWMEMBER on the main window: takes the request in mp1 and loads its text.
void ServeMemberText(MPARAM mp1);

}  // namespace kelvo
