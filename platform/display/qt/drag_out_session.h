// A drag of archive members out of the program onto a file manager or the desktop. The drop
// target names the folder it wants the members in; the members are extracted there afterwards.
#pragma once

#include <QPixmap>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kelvo::qt {

struct DragOutOffer {
    // The file name a target that asks for one is given (it answers with the folder around it).
    std::string suggestedName;
    // Members already extracted to a staging folder, offered as a list of files to targets that
    // name no folder; empty when the drag was too large to extract before it started.
    std::vector<std::string> stagedFiles;
    QPixmap image;
    QPoint hotSpot;
};

// Runs the drag from `source`; returns when the pointer is released or the drag is cancelled.
// `folderNamed` is called on the GUI thread, possibly after this has returned, once for each
// time a target names the folder to extract into.
void RunDragOut(QWidget* source, DragOutOffer offer,
                std::function<void(const std::string& folder)> folderNamed);

}  // namespace kelvo::qt
