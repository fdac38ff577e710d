// What one drag out offers and answers. Targets ask after the drop, when the drag itself has
// returned, so a run lives on until the drag's data is gone and a grace time has passed.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/qt/drag_out_session.h"
#include "platform/display/qt/x_properties.h"

class QMimeData;

namespace kelvo::qt {

class DirectSaveSource;
class DndExtractService;

class DragOutRun : public QObject {
    Q_OBJECT

  public:
    // `x` is the X server to offer Direct Save through, none when the screen is not X's; `bus`
    // the session bus to serve the extract object on, none when there is no bus.
    DragOutRun(const DragOutOffer& offer, std::unique_ptr<XProperties> x,
               std::optional<QDBusConnection> bus, std::string localHost,
               std::function<void(const std::string& folder)> folderNamed);
    ~DragOutRun() override;

    // The drag's data, with the formats of every protocol this run serves. Made once; whoever
    // runs the drag owns it.
    QMimeData* takeMimeData();
    // The drag has started: offers the Direct Save name.
    void dragStarted();
    // The drag has returned: the run deletes itself once its data is gone and `grace` is over.
    void dragEnded(std::chrono::milliseconds grace);

    // The answer to a Direct Save request: "S" or "E".
    QByteArray answerDirectSave();

  private:
    void named(const std::string& folder);
    void endWhenIdle();

    std::unique_ptr<DirectSaveSource> directSave_;
    std::unique_ptr<DndExtractService> extractService_;
    std::function<void(const std::string&)> folderNamed_;
    QMimeData* mimeData_ = nullptr;
    QPointer<QMimeData> liveMimeData_;
    bool mimeDataTaken_ = false;
    bool graceOver_ = false;
};

}  // namespace kelvo::qt
