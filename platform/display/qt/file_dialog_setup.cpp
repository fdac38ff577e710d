#include "platform/display/qt/file_dialog_setup.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTreeView>

#include "platform/display/qt/window_placement.h"

namespace kelvo {

namespace {

// Room for a sidebar of places and four readable columns.
constexpr QSize kFileDialogSize(820, 500);

// Watches the completion pop-up: its own handling of Enter only closes it.
class EnterAnswers : public QObject {
  public:
    EnterAnswers(QFileDialog* box, QObject* parent) : QObject(parent), box_(box) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // After the completer has taken the key (and its completion, if any).
            QMetaObject::invokeMethod(
                box_.data(),
                [box = box_] {
                    auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                    // Still open: the field's own Enter may have answered it already.
                    if (name != nullptr && box->isVisible() && !name->text().isEmpty()) {
                        static_cast<QDialog*>(box.data())->accept();  // QFileDialog::accept
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QPointer<QFileDialog> box_;
};

}  // namespace

QStringList NameFilters(const FileDialogRequest& request) {
    QStringList filters;
    auto add = [&](const std::string& pattern) {
        const QString text = QString::fromStdString(pattern);
        filters << (pattern == "*" ? QFileDialog::tr("All files (%1)").arg(text) : text);
    };
    add(request.filter);
    for (const std::string& pattern : request.otherFilters) {
        if (pattern != request.filter) {
            add(pattern);
        }
    }
    return filters;
}

void ShowWholeColumns(QFileDialog* box) {
    box->setViewMode(QFileDialog::Detail);
    if (auto* tree = box->findChild<QTreeView*>("treeView")) {
        QHeaderView* header = tree->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    box->resize(FitInto(kFileDialogSize.expandedTo(box->sizeHint()), AvailableArea(box)));
}

void AcceptOnEnterInCompletion(QFileDialog* box) {
    auto* name = box->findChild<QLineEdit*>("fileNameEdit");
    QCompleter* completer = name != nullptr ? name->completer() : nullptr;
    if (completer == nullptr) {
        return;
    }
    QAbstractItemView* popup = completer->popup();  // made now, with the completer's own filter
    popup->installEventFilter(new EnterAnswers(box, popup));
}

}  // namespace kelvo
