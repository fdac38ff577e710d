// Files dragged from the desktop over a container: accepted on the formats offered while the
// pointer moves (the data is read only at the drop), the program's answer shown as soon as it
// comes, and the dropped addresses made into names. GUI thread only.
#pragma once

#include <QByteArray>
#include <Qt>
#include <vector>

#include "platform/core/input_messages.h"
#include "platform/core/types.h"

class QDropEvent;
class QMimeData;

namespace kelvo {

// The format a drop of files comes in.
inline constexpr const char* kUriListFormat = "text/uri-list";

// The operation the keys held during a drag ask for (DO_*): none the default, Ctrl a copy,
// Shift a move, both a link.
USHORT DragOperation(Qt::KeyboardModifiers modifiers);

// The items of a text/uri-list: local file addresses ("file:///...", "file://localhost/...",
// "file:/...") percent-decoded byte for byte into full names, a folder's without its trailing
// "/"; every other address (another host, another scheme) as it was written. Comment lines and
// empty lines are skipped.
std::vector<DroppedItem> DroppedItemsFromUriList(const QByteArray& list);

class DropTarget {
  public:
    explicit DropTarget(HWND container) : container_(container) {}

    // A drag enters, moves, leaves or drops: each accepts the event (as a copy: the source must
    // never delete what it gave) or ignores it.
    void enter(QDropEvent* event);
    // As above, told whether the drag comes from the program itself (its own members).
    void enter(QDropEvent* event, bool fromProgram);
    void move(QDropEvent* event);
    void leave();
    void drop(QDropEvent* event);

    // The program's answer to the latest drag-over asked (Display::dragOverAnswer).
    void answer(USHORT indicator);

    // Whether a drag is being accepted now (the screen shows where it would land).
    bool accepting() const;
    // Whether the program has yet to answer a drag-over asked.
    bool waiting() const { return pending_ > 0; }

  private:
    void ask(USHORT operation);
    void show(QDropEvent* event) const;

    const HWND container_;
    bool active_ = false;  // a drag the program may take is over the container
    USHORT operation_ = 0;
    int pending_ = 0;  // drag-overs asked and not answered yet
    USHORT indicator_ = 0;
};

}  // namespace kelvo
