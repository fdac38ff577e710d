// The comment editor: one top-level window on a thread of its own, with a menu, in which the user
// reads, edits and saves the comment of the archive that was open when it opened.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// The Edit Comment command (menu, background pop-up, toolbar): opens the editor for the archive
// shown. Nothing while one is open or no archive is. Main thread; returns at once.
void StartCommentEditor(HWND client);

// At the program's end: the editor's thread leaves its loop and ends, asking nothing.
void EndCommentEditor();

// Window procedure of the editor's client (class Kelvo_Comment).
MRESULT CommentWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

}  // namespace kelvo
