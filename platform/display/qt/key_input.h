// Keyboard events as the window system's WM_CHAR messages.
#pragma once

#include <QString>
#include <Qt>
#include <vector>

#include "platform/core/types.h"
#include "platform/display/display.h"

class QKeyEvent;

namespace kelvo {

struct CharMessage {
    USHORT flags = 0;       // KC_*
    USHORT character = 0;   // a byte of the typed text's UTF-8, or 0
    USHORT virtualKey = 0;  // VK_*, or 0
};

// The virtual key for a Qt key; 0 when the window system has none.
USHORT VirtualKeyOf(int qtKey);

// The WM_CHAR messages for one key event: one per byte of typed text (a press of a key that types
// nothing but has a virtual key gives one), one for a release, none for keys the window system
// does not know.
std::vector<CharMessage> CharMessagesFor(int qtKey, Qt::KeyboardModifiers modifiers,
                                         const QString& text, bool release);

// Keys that a control's window procedure passes on to its dialog: the control gets them rather
// than its widget, so the dialog sees them.
bool ForwardsKey(WindowKind kind, ULONG style, int key);

// Notes the shift keys' state and posts `hwnd` the WM_CHAR messages for a key event.
void PostKeyInput(HWND hwnd, const QKeyEvent& event, bool release);

}  // namespace kelvo
