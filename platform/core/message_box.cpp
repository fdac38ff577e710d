// Message boxes: a small modal dialog with the question and the answers' buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/temporary_queue.h"
#include "platform/core/window_table.h"

namespace kelvo {

namespace {

// One button of a message box: its id, which is also the dismiss result, and its label.
struct Answer {
    USHORT id;
    const char* text;
};

// The low four bits of the style choose the button set, in the order the buttons appear from left
// to right. Any value not listed gives a single OK.
std::vector<Answer> AnswersFor(ULONG style) {
    switch (style & 0x000F) {
        case MB_OKCANCEL:
            return {{MBID_OK, "OK"}, {MBID_CANCEL, "Cancel"}};
        case MB_RETRYCANCEL:
            return {{MBID_RETRY, "Retry"}, {MBID_CANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{MBID_ABORT, "Abort"}, {MBID_RETRY, "Retry"}, {MBID_IGNORE, "Ignore"}};
        case MB_YESNO:
            return {{MBID_YES, "Yes"}, {MBID_NO, "No"}};
        case MB_YESNOCANCEL:
            return {{MBID_YES, "Yes"}, {MBID_NO, "No"}, {MBID_CANCEL, "Cancel"}};
        case MB_CANCEL:
            return {{MBID_CANCEL, "Cancel"}};
        case MB_ENTER:
            return {{MBID_ENTER, "Enter"}};
        case MB_ENTERCANCEL:
            return {{MBID_ENTER, "Enter"}, {MBID_CANCEL, "Cancel"}};
        default:
            return {{MBID_OK, "OK"}};
    }
}

MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) {
        USHORT flags = SHORT1FROMMP(mp1);
        // Only a key press of Esc counts here; its release and every other key go on to the
        // default dialog procedure.
        if ((flags & KC_VIRTUALKEY) != 0 && (flags & KC_KEYUP) == 0 &&
            SHORT2FROMMP(mp2) == VK_ESC) {
            // Esc answers Cancel where there is one, and a lone OK; a question without either
            // waits for its answer.
            if (WinWindowFromID(hwnd, MBID_CANCEL) != 0) {
                WinDismissDlg(hwnd, MBID_CANCEL);
            } else if (WinWindowFromID(hwnd, MBID_OK) != 0 &&
                       WindowTable::instance().childrenOf(hwnd).size() == 2) {
                WinDismissDlg(hwnd, MBID_OK);
            }
            return MRFROMLONG(TRUE);
        }
    }
    // Closing from the title bar answers Cancel only where a Cancel button exists. Otherwise the
    // box stays open.
    if (msg == WM_CLOSE) {
        if (WinWindowFromID(hwnd, MBID_CANCEL) != 0) {
            WinDismissDlg(hwnd, MBID_CANCEL);
        }
        return nullptr;
    }
    // The box forwards help requests to its owner, so the window that asked the question gives the
    // help.
    if (msg == WM_HELP) {
        if (HWND owner = WinQueryWindow(hwnd, QW_OWNER); owner != 0) {
            WinSendMsg(owner, WM_HELP, mp1, mp2);
        }
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

}  // namespace

ULONG WinMessageBox(HWND parent, HWND owner, PCSZ text, PCSZ title, ULONG id, ULONG style) {
    // A thread without a queue gets one for as long as the question is open.
    TemporaryQueue queue;
    std::string question = text != nullptr ? text : "";
    std::vector<Answer> answers = AnswersFor(style);
    if ((style & MB_HELP) != 0) {
        answers.push_back({MBID_HELP, "Help"});
    }
    FontMetrics metrics = CurrentDisplay().fontMetrics("");
    const LONG margin = metrics.averageCharWidth * 2;
    const LONG buttonCx = metrics.averageCharWidth * 10;
    const LONG buttonCy = metrics.height + 10;
    // Buttons are spaced by the margin with none at the ends: with an average width of 8, three
    // buttons are 3 × (80 + 16) − 16 = 272 wide.
    const LONG buttonsCx = static_cast<LONG>(answers.size()) * (buttonCx + margin) - margin;
    LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The question keeps its own line breaks; a line wider than the box wraps.
    std::vector<LONG> lineWidths;
    // Using "<=" makes an empty question, or one ending in '\n', still add a final, possibly empty
    // line. This keeps lineWidths non-empty for max_element below.
    for (std::size_t start = 0; start <= question.size();) {
        std::size_t end = std::min(question.find('\n', start), question.size());
        lineWidths.push_back(
            CurrentDisplay().textExtent("", question.substr(start, end - start)).cx);
        start = end + 1;
    }
    const LONG widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // The text column is at most two thirds of the screen and at least 1, so the wrap division
    // below never divides by zero.
    LONG textCx = std::max<LONG>(1, std::min(widest, screenCx * 2 / 3));
    LONG lines = 0;
    for (LONG width : lineWidths) {
        lines += width > textCx ? (width + textCx - 1) / textCx + 1 : 1;
    }
    // The box is at least 30 average characters wide, plus a margin on each side.
    LONG cx = std::max({textCx, buttonsCx, metrics.averageCharWidth * 30}) + 2 * margin;
    LONG cy = lines * metrics.height + buttonCy + 3 * margin +
              WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);

    CREATESTRUCT cs;
    cs.hwndParent = parent == 0 ? HWND_DESKTOP : parent;
    cs.pszClass = WC_FRAME;
    cs.pszText = title != nullptr ? title : "Error";
    cs.flStyle = FS_DLGBORDER;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = (screenCx - cx) / 2;
    // Both coordinates center the box on the screen, whatever parent was given.
    cs.y = (screenCy - cy) / 2;
    cs.hwndOwner = owner;
    cs.hwndInsertBehind = HWND_TOP;
    cs.id = id;
    FrameExtras extras;
    extras.flags = FCF_TITLEBAR | FCF_DLGBORDER;
    extras.dialog = true;
    extras.messageBox = true;
    extras.messageStyle = style;
    HWND box = CreateWindowWith(cs, &extras);
    // MBID_ERROR stays the answer when the frame cannot be made.
    ULONG result = MBID_ERROR;
    if (box != 0) {
        // The text sits above the row of buttons: its bottom is one margin above their top.
        WinCreateWindow(box, WC_STATIC, question.c_str(),
                        WS_VISIBLE | SS_TEXT | DT_WORDBREAK | DT_CENTER, margin,
                        buttonCy + 2 * margin, cx - 2 * margin, lines * metrics.height, box,
                        HWND_TOP, 0xFFFF, nullptr, nullptr);
        ULONG defaultIndex = (style & MB_DEFBUTTON3) != 0   ? 2
                             : (style & MB_DEFBUTTON2) != 0 ? 1
                                                            : 0;
        LONG x = (cx - buttonsCx) / 2;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            ULONG buttonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
            // The default index is clamped, so MB_DEFBUTTON3 on a two-button box makes the last
            // button the default.
            if (i == std::min<std::size_t>(defaultIndex, answers.size() - 1)) {
                buttonStyle |= BS_DEFAULT;
            }
            if (answers[i].id == MBID_HELP) {
                buttonStyle |= BS_HELP;
            }
            HWND button =
                WinCreateWindow(box, WC_BUTTON, answers[i].text, buttonStyle, x, margin, buttonCx,
                                buttonCy, box, HWND_TOP, answers[i].id, nullptr, nullptr);
            // Focus starts on the default button, so Enter picks it.
            if ((buttonStyle & BS_DEFAULT) != 0) {
                WinSetFocus(HWND_DESKTOP, button);
            }
            x += buttonCx + margin;
        }
        // The procedure is subclassed after the children exist and before the loop, so every key
        // and close message of the running box passes through MessageBoxProc.
        WinSubclassWindow(box, MessageBoxProc);
        result = RunModalLoop(box);
        WinDestroyWindow(box);
    }
    return result;
}

}  // namespace kelvo
