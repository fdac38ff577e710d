#include "platform/display/qt/drag_out_session.h"

#include <QDBusConnection>
#include <QDrag>
#include <QSysInfo>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>
#include <utility>

#include "platform/display/qt/drag_out_run.h"
#include "platform/display/qt/x_properties.h"

namespace kelvo::qt {
namespace {

// How long targets may still ask after the drag has returned (they ask at once after the drop;
// the time only bounds how long an object on the bus outlives a target that never asks).
constexpr std::chrono::seconds lateRequestGrace{30};

}  // namespace

void RunDragOut(QWidget* source, DragOutOffer offer,
                std::function<void(const std::string& folder)> folderNamed) {
    std::optional<QDBusConnection> bus;
    if (QDBusConnection session = QDBusConnection::sessionBus(); session.isConnected())
        bus = session;
    // Deletes itself after the drag (see DragOutRun).
    auto* run = new DragOutRun(offer, ApplicationXProperties(), bus,
                               QSysInfo::machineHostName().toStdString(), std::move(folderNamed));
    auto* drag = new QDrag(source);  // owned by Qt, deleted when the drag is over
    drag->setMimeData(run->takeMimeData());
    if (!offer.image.isNull()) {
        drag->setPixmap(offer.image);
        drag->setHotSpot(offer.hotSpot);
    }
    // The drag's selection gets its owner when the drag starts, inside exec().
    QTimer::singleShot(0, run, [run] { run->dragStarted(); });
    drag->exec(Qt::CopyAction);
    run->dragEnded(lateRequestGrace);
}

}  // namespace kelvo::qt
