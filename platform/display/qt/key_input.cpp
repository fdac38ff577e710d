/*
 * Turns Qt key events into the window system's WM_CHAR messages. PostKeyInput first notes the
 * Shift, Ctrl and Alt state with SetKeyDown, then drops auto-repeated releases, then posts each
 * message that CharMessagesFor builds from the key, its modifiers and its text. CharMessagesFor
 * uses VirtualKeyOf for the virtual key. ForwardsKey stands apart: it picks, by window kind and
 * style, the keys a control passes on to its dialog.
 */
#include "platform/display/qt/key_input.h"

#include <QByteArray>
#include <QKeyEvent>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"

namespace kelvo {

// Return gives VK_NEWLINE and keypad Enter gives VK_ENTER, so the two stay apart. Backtab gives
// VK_TAB, and Shift reaches the message through its flags.
USHORT VirtualKeyOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACKSPACE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
            return VK_NEWLINE;
        case Qt::Key_Enter:
            return VK_ENTER;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CTRL;
        case Qt::Key_Alt:
            return VK_ALT;
        case Qt::Key_Escape:
            return VK_ESC;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PAGEUP;
        case Qt::Key_PageDown:
            return VK_PAGEDOWN;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            // Qt's F1 to F12 codes are consecutive, so Key_F5 gives VK_F1 + 4.
            if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
                return static_cast<USHORT>(VK_F1 + (qtKey - Qt::Key_F1));
            }
            // Any other key has no virtual key, letters and digits included; it can still give a
            // message through its typed text.
            return 0;
    }
}

std::vector<CharMessage> CharMessagesFor(int qtKey, Qt::KeyboardModifiers modifiers,
                                         const QString& text, bool release) {
    USHORT flags = 0;
    // A modifier key's own event also sets its flag, so pressing Shift alone reports KC_SHIFT
    // whatever the modifiers say.
    if ((modifiers & Qt::ShiftModifier) != 0 || qtKey == Qt::Key_Shift) {
        flags |= KC_SHIFT;
    }
    if ((modifiers & Qt::ControlModifier) != 0 || qtKey == Qt::Key_Control) {
        flags |= KC_CTRL;
    }
    if ((modifiers & Qt::AltModifier) != 0 || qtKey == Qt::Key_Alt) {
        flags |= KC_ALT;
    }
    if (release) {
        flags |= KC_KEYUP;
    }
    USHORT virtualKey = VirtualKeyOf(qtKey);
    if (virtualKey != 0) {
        flags |= KC_VIRTUALKEY;
    }

    // Control characters are not typed text, except that Ctrl with a letter types the letter, as
    // accelerators expect.
    QByteArray typed;
    // Text whose first character is 0x20 or above, other than DEL, counts as typed. Ctrl+C, whose
    // text is 0x03, falls to the next branch and types 'c', or 'C' with Shift also held.
    if (!text.isEmpty() && text.front().unicode() >= 0x20 && text.front().unicode() != 0x7F) {
        typed = text.toUtf8();
    } else if ((modifiers & Qt::ControlModifier) != 0 && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        char base = (modifiers & Qt::ShiftModifier) != 0 ? 'A' : 'a';
        typed = QByteArray(1, static_cast<char>(base + (qtKey - Qt::Key_A)));
    }

    std::vector<CharMessage> messages;
    // With no typed text, only a key that has a virtual key gives a message, with character 0. An
    // unknown key with no text gives none.
    if (typed.isEmpty()) {
        if (virtualKey != 0) {
            messages.push_back(CharMessage{flags, 0, virtualKey});
        }
        return messages;
    }
    flags |= KC_CHAR;
    // A release reports only the first byte of the text. A press gives one message per UTF-8 byte,
    // so 'é' gives two on press and one on release.
    if (release) {
        messages.push_back(
            CharMessage{flags, static_cast<unsigned char>(typed.front()), virtualKey});
        return messages;
    }
    for (char byte : typed) {
        messages.push_back(CharMessage{flags, static_cast<unsigned char>(byte), virtualKey});
    }
    return messages;
}

// Escape and F1 go on from all five listed kinds. Return and Enter go on from all of them except
// an Mle. Tab and Backtab go on from an Mle only when its style has MLS_IGNORETAB. No other key is
// forwarded, and no other kind forwards anything.
bool ForwardsKey(WindowKind kind, ULONG style, int key) {
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_F1:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Mle || kind == WindowKind::Button ||
                   kind == WindowKind::SpinButton;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Button || kind == WindowKind::SpinButton;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kind == WindowKind::EntryField || kind == WindowKind::ListBox ||
                   kind == WindowKind::Button || kind == WindowKind::SpinButton ||
                   (kind == WindowKind::Mle && (style & MLS_IGNORETAB) != 0);
        default:
            return false;
    }
}

void PostKeyInput(HWND hwnd, const QKeyEvent& event, bool release) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    int key = event.key();
    // A modifier key's own event sets its state from press or release, since the modifiers
    // reported with that event need not show its new state. This runs before the auto-repeat
    // check, so a skipped release still updates the state.
    SetKeyDown(VK_SHIFT, key == Qt::Key_Shift ? !release : (modifiers & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CTRL, key == Qt::Key_Control ? !release : (modifiers & Qt::ControlModifier) != 0);
    SetKeyDown(VK_ALT, key == Qt::Key_Alt ? !release : (modifiers & Qt::AltModifier) != 0);
    // Qt reports a held key as repeated release and press pairs; dropping the releases leaves a
    // run of presses.
    if (release && event.isAutoRepeat()) {
        return;  // a held key repeats its press only
    }
    for (const CharMessage& m : CharMessagesFor(key, modifiers, event.text(), release)) {
        // The first parameter holds the flags and a repeat count of 1; the second holds the
        // character byte and the virtual key.
        WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(m.flags, 1),
                   MPFROM2SHORT(m.character, m.virtualKey));
    }
}

}  // namespace kelvo
