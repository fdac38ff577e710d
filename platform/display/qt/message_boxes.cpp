/*
 * Shows a message box frame's question as a QMessageBox built from the frame's child windows: the
 * first static gives the text and each button becomes a push button. The box never closes itself.
 * Its buttons post WM_BUTTON1CLICK to their button windows, Escape posts a key press and its
 * release, and closing posts SC_CLOSE. The core then decides the answer and calls CloseMessageBox.
 * The box is kept in the entry and shown again when asked.
 */
#include "platform/display/qt/message_boxes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/focus_marks.h"
#include "platform/display/qt/widget_text.h"

namespace kelvo {

namespace {

QMessageBox::Icon MessageIcon(ULONG style) {
    // Only the style bits under 0x00F0 choose the icon; a value that matches none of the four
    // cases gives no icon.
    switch (style & 0x00F0) {
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        case MB_ICONHAND:
            return QMessageBox::Critical;
        default:
            return QMessageBox::NoIcon;
    }
}

// A message box whose answer is the core's: its buttons and keys only report to the core, and
// it closes when the core destroys the question.
class QuestionBox : public QMessageBox {
  public:
    std::function<void()> escape;
    std::function<void()> close;

    // Overriding done with nothing keeps any button click or accept from closing the box.
    void done(int) override {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            escape();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // The close is ignored, so the box stays until the core destroys the question.
        event->ignore();
        close();
    }
};

}  // namespace

void ShowMessageBox(HWND hwnd, WindowEntry& entry, const WindowEntries& windows, QObject* display) {
    // A box that already exists is shown again rather than rebuilt.
    if (entry.box) {
        entry.box->show();
        return;
    }
    auto* box = new QuestionBox;
    box->setWindowTitle(QString::fromStdString(entry.text));
    box->setIcon(MessageIcon(entry.messageStyle));
    // The question is plain text with its own line breaks: never markup, whatever it holds.
    box->setTextFormat(Qt::PlainText);
    bool hasText = false;
    for (HWND child : entry.children) {
        const WindowEntry* c = FindEntry(windows, child);
        if (c == nullptr) {
            continue;
        }
        // Only the first static child gives the text, and later statics are ignored. Children that
        // have no entry are skipped.
        if (c->kind == WindowKind::Static && !hasText) {
            box->setText(LabelText(c->text));
            hasText = true;
        } else if (c->kind == WindowKind::Button) {
            auto* button = new QPushButton(MnemonicText(c->text));
            box->addButton(button, QMessageBox::ActionRole);
            // If several buttons have BS_DEFAULT, the last of them becomes the default.
            if ((c->style & BS_DEFAULT) != 0) {
                box->setDefaultButton(button);
            }
            QObject::connect(button, &QPushButton::clicked, display, [child] {
                WinPostMsg(child, WM_BUTTON1CLICK, nullptr, MPFROM2SHORT(0, 0));
            });
        }
    }
    box->escape = [hwnd] {
        // Escape is reported as a virtual key press followed by its release.
        for (USHORT flags : {USHORT(KC_VIRTUALKEY), USHORT(KC_VIRTUALKEY | KC_KEYUP)}) {
            WinPostMsg(hwnd, WM_CHAR, MPFROM2SHORT(flags, 1), MPFROM2SHORT(0, VK_ESC));
        }
    };
    box->close = [hwnd] {
        WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(static_cast<USHORT>(SC_CLOSE)),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
    };
    // Not modal to Qt: the core disables the owner itself.
    box->setWindowModality(Qt::NonModal);
    ShowFocusMarks(box);
    box->show();
    entry.box = box;
}

void CloseMessageBox(WindowEntry& entry) {
    // The box is hidden at once, and deleteLater waits for the event loop before deleting it, so a
    // call made from one of its own signals does not delete it while it is still in use.
    if (entry.box) {
        entry.box->hide();
        entry.box->deleteLater();
    }
    // The entry is cleared either way, so the next ShowMessageBox builds a new box.
    entry.box = nullptr;
}

}  // namespace kelvo
