// The screen's standard windows: the file dialog and the help window. Neither mirrors a core
// window: the core asks for them, and the file dialog posts the user's answer back.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <string>
#include <vector>

#include "platform/core/file_dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/file_dialog_setup.h"
#include "platform/display/qt/focus_marks.h"
#include "platform/display/qt/help_window.h"
#include "platform/display/qt/qt_display.h"
#include "platform/display/qt/window_placement.h"

namespace kelvo {

namespace {

void PostHelp(HWND dialog) {
    WinPostMsg(dialog, WM_HELP, MPFROMSHORT(DID_HELP_PB), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
}

}  // namespace

void QtDisplay::fileDialog(HWND dialog, const FileDialogRequest& request) {
    QMetaObject::invokeMethod(
        this, [this, dialog, request] { openFileDialog(dialog, request); }, Qt::QueuedConnection);
}

void QtDisplay::fileDialogEnded(HWND dialog) {
    QMetaObject::invokeMethod(
        this, [this, dialog] { closeFileDialog(dialog); }, Qt::QueuedConnection);
}

void QtDisplay::showHelp(HWND instance, const HelpPanel& panel) {
    QMetaObject::invokeMethod(
        this, [this, instance, panel] { showHelpPanel(instance, panel); }, Qt::QueuedConnection);
}

void QtDisplay::dismissHelp(HWND instance) {
    QMetaObject::invokeMethod(
        this, [this, instance] { closeHelpWindow(instance); }, Qt::QueuedConnection);
}

QFileDialog* QtDisplay::fileDialogFor(HWND dialog) const {
    auto it = fileDialogs_.find(dialog);
    return it != fileDialogs_.end() ? it->second.data() : nullptr;
}

QWidget* QtDisplay::helpWindowFor(HWND instance) const {
    auto it = helpWindows_.find(instance);
    return it != helpWindows_.end() ? it->second.data() : nullptr;
}

void QtDisplay::openFileDialog(HWND dialog, const FileDialogRequest& request) {
    closeFileDialog(dialog);
    // No parent: a child of the owner's widget would be disabled with it. The core disables the
    // owner while the dialog is open; the dialog itself is not modal to Qt.
    auto* box = new QFileDialog(nullptr, QString::fromStdString(request.title),
                                QFile::decodeName(request.folder.c_str()));
    box->setOption(QFileDialog::DontUseNativeDialog, true);
    box->setWindowModality(Qt::NonModal);
    box->setNameFilters(NameFilters(request));
    const bool save = (request.flags & FDS_SAVEAS_DIALOG) != 0;
    box->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box->setFileMode(save                                     ? QFileDialog::AnyFile
                     : (request.flags & FDS_MULTIPLESEL) != 0 ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
    if (!request.okText.empty()) {
        box->setLabelText(QFileDialog::Accept, QString::fromStdString(request.okText));
    }
    if (!request.fileName.empty()) {
        box->selectFile(QFile::decodeName(request.fileName.c_str()));
    }
    if ((request.flags & FDS_HELPBUTTON) != 0) {
        if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
            auto* help = new QPushButton(tr("Help"));
            help->setAutoDefault(false);
            buttons->addButton(help, QDialogButtonBox::HelpRole);
            connect(help, &QPushButton::clicked, this, [dialog] { PostHelp(dialog); });
        }
    }
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), box);
    connect(f1, &QShortcut::activated, this, [dialog] { PostHelp(dialog); });
    connect(box, &QDialog::finished, this, [dialog, box](int result) {
        std::vector<std::string> names;
        if (result == QDialog::Accepted) {
            for (const QString& name : box->selectedFiles()) {
                names.push_back(QFile::encodeName(name).toStdString());
            }
        }
        PostFileChoice(dialog, names);
    });
    fileDialogs_[dialog] = box;
    ShowWholeColumns(box);
    AcceptOnEnterInCompletion(box);
    ShowFocusMarks(box);
    // Centred over its owner, or else over the screen; on the screen either way.
    QWidget* owner = (request.flags & FDS_CENTER) != 0 ? widgetFor(request.owner) : nullptr;
    PlaceOnScreen(box, owner, CentredOver);
    box->show();
    box->raise();
    box->activateWindow();
}

void QtDisplay::closeFileDialog(HWND dialog) {
    auto it = fileDialogs_.find(dialog);
    if (it == fileDialogs_.end()) {
        return;
    }
    QPointer<QFileDialog> box = it->second;
    fileDialogs_.erase(it);
    if (box) {
        disconnect(box, nullptr, this, nullptr);  // closing it is no answer of the user's
        box->hide();
        box->deleteLater();
    }
}

void QtDisplay::showHelpPanel(HWND instance, const HelpPanel& panel) {
    QPointer<QWidget>& window = helpWindows_[instance];
    if (!window) {
        // A window of its own, usable while modal dialogs disable the program's frames.
        window = new HelpWindow([instance](ULONG id) {
            WinPostMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(static_cast<USHORT>(id)),
                       MPFROMLONG(HM_RESOURCEID));
        });
    }
    if (auto* help = static_cast<HelpWindow*>(window.data()); help != nullptr) {
        help->showPanel(panel);
    }
    if (!window->isVisible()) {
        // Beside the window the help is for, where both can be read.
        PlaceOnScreen(window, widgetFor(panel.frame), Beside);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void QtDisplay::closeHelpWindow(HWND instance) {
    auto it = helpWindows_.find(instance);
    if (it == helpWindows_.end()) {
        return;
    }
    QPointer<QWidget> window = it->second;
    helpWindows_.erase(it);
    if (window) {
        window->hide();
        window->deleteLater();
    }
}

}  // namespace kelvo
