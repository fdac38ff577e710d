/*
 * Follows a drag from outside over a container and turns its drop into items for the program. Each
 * change of operation posts a drag-over question to the container and counts it as pending; answer
 * records the program's indicator. While a question is pending the drag is shown as taken, so
 * accepting depends on both counts and the last indicator. At the drop the URI list is read and
 * each line becomes a local name or stays as written.
 */
#include "platform/display/qt/drop_target.h"

#include <QDropEvent>
#include <QMimeData>
#include <optional>
#include <string>

#include "platform/core/drag_api.h"
#include "platform/core/window_system.h"

namespace kelvo {

namespace {

// A file address's full name, or nothing when the address is not a local file's.
std::optional<std::string> LocalFileName(const QByteArray& uri) {
    const int colon = uri.indexOf(':');
    // A colon at position 0 or none at all means no scheme, so the line is not a file address.
    if (colon <= 0 || uri.left(colon).toLower() != "file") {
        return std::nullopt;
    }
    QByteArray rest = uri.mid(colon + 1);
    if (rest.startsWith("//")) {
        const int slash = rest.indexOf('/', 2);
        const QByteArray host = slash < 0 ? rest.mid(2) : rest.mid(2, slash - 2);
        if (!host.isEmpty() && host.toLower() != "localhost") {
            return std::nullopt;  // another machine's file
        }
        rest = slash < 0 ? QByteArray() : rest.mid(slash);
    }
    // A query or fragment is no part of a file's name (a "#" or "?" in a name is encoded).
    const int end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
    if (end >= 0) {
        rest.truncate(end);
    }
    if (!rest.startsWith('/')) {
        return std::nullopt;
    }
    std::string name = QByteArray::fromPercentEncoding(rest).toStdString();
    // Trailing slashes go, but a name made only of "/" keeps one.
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

}  // namespace

USHORT DragOperation(Qt::KeyboardModifiers modifiers) {
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    if (ctrl && shift) {
        return DO_LINK;
    }
    if (ctrl) {
        return DO_COPY;
    }
    return shift ? DO_MOVE : DO_DEFAULT;
}

std::vector<DroppedItem> DroppedItemsFromUriList(const QByteArray& list) {
    std::vector<DroppedItem> items;
    for (QByteArray line : list.split('\n')) {
        // Lines starting with '#' are comments in a URI list.
        line = line.trimmed();  // also the CR of CR LF line ends
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (std::optional<std::string> name = LocalFileName(line)) {
            items.push_back(DroppedItem{std::move(*name), true});
        } else {
            // Addresses that do not name a local file are handed on as written, flagged as not
            // local.
            items.push_back(DroppedItem{line.toStdString(), false});
        }
    }
    return items;
}

bool DropTarget::accepting() const {
    // While a question is unanswered the drag is shown as taken; after that only an indicator of
    // DOR_DROP keeps it.
    return active_ && (waiting() || indicator_ == DOR_DROP);
}

void DropTarget::ask(USHORT operation) {
    operation_ = operation;
    ++pending_;
    // The question goes out as a posted message; the program's reply arrives later through answer.
    WinPostMsg(container_, WMP_CNRDRAGOVER, MPFROMSHORT(operation), nullptr);
}

void DropTarget::show(QDropEvent* event) const {
    if (accepting()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DropTarget::enter(QDropEvent* event) {
    // The event has a source only when the drag started in this application.
    enter(event, event->source() != nullptr);
}

void DropTarget::enter(QDropEvent* event, bool fromProgram) {
    const QMimeData* data = event->mimeData();
    // A drag of the program's own members, or one that offers no files, is never taken.
    active_ = !fromProgram && data != nullptr && data->hasFormat(kUriListFormat) &&
              (event->possibleActions() & Qt::CopyAction) != 0;
    if (!active_) {
        event->ignore();
        return;
    }
    // The count starts over for each drag entering.
    pending_ = 0;
    ask(DragOperation(event->modifiers()));
    show(event);  // taken until the program answers otherwise
}

void DropTarget::move(QDropEvent* event) {
    if (!active_) {
        event->ignore();
        return;
    }
    // A new question is posted only when the held keys change the operation.
    if (const USHORT operation = DragOperation(event->modifiers()); operation != operation_) {
        ask(operation);
    }
    show(event);
}

void DropTarget::leave() {
    active_ = false;
}

void DropTarget::drop(QDropEvent* event) {
    // A drop whose keys changed the operation since the last question is taken, since the answer
    // for it is not known yet.
    const bool take = accepting() || (active_ && DragOperation(event->modifiers()) != operation_);
    active_ = false;
    if (!take) {
        event->ignore();
        return;
    }
    std::vector<DroppedItem> items =
        DroppedItemsFromUriList(event->mimeData()->data(kUriListFormat));
    // A list made only of comments or empty lines gives no items and the drop is refused.
    if (items.empty()) {
        event->ignore();
        return;
    }
    PostDrop(container_, DragOperation(event->modifiers()), items);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropTarget::answer(USHORT indicator) {
    // The count never goes below zero, even for answers to questions asked before enter reset it.
    if (pending_ > 0) {
        --pending_;
    }
    indicator_ = indicator;
}

}  // namespace kelvo
