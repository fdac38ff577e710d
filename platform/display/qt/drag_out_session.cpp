#include "platform/display/qt/drag_out_session.h"

#include <QDrag>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kelvo::qt {

void RunDragOut(QWidget* source, DragOutOffer offer,
                std::function<void(const std::string& folder)> /*folderNamed*/) {
    auto* drag = new QDrag(source);  // owned by Qt, deleted when the drag is over
    auto* mime = new QMimeData;
    if (!offer.stagedFiles.empty()) {
        QList<QUrl> urls;
        for (const std::string& file : offer.stagedFiles) {
            urls.append(QUrl::fromLocalFile(QString::fromStdString(file)));
        }
        mime->setUrls(urls);
    }
    drag->setMimeData(mime);
    if (!offer.image.isNull()) {
        drag->setPixmap(offer.image);
        drag->setHotSpot(offer.hotSpot);
    }
    drag->exec(Qt::CopyAction);
}

}  // namespace kelvo::qt
