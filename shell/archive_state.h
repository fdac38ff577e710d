// The five facts that decide which commands the menus and the toolbar offer.
#pragma once

namespace kelvo {

struct ArchiveState {
    bool open = false;         // an archive is open
    bool records = false;      // the container holds records
    bool marked = false;       // some record is marked
    bool viewerFree = false;   // fewer than two viewers are open
    bool commentFree = false;  // the comment editor is closed
};

// The facts as they are now; safe on any thread.
ArchiveState QueryArchiveState();

}  // namespace kelvo
