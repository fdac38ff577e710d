/*
 * Builds the data for one drag out and answers the targets that ask for it after the drop. The
 * constructor fills a DragOutMimeData with the staged files' URLs and, when an X server or session
 * bus was given, with a Direct Save format and the D-Bus service and path formats. Whoever runs
 * the drag calls takeMimeData, then dragStarted once the drag's selection has an owner, then
 * dragEnded when exec returns. A Direct Save request reaches answerDirectSave through the data's
 * retrieveData, and a D-Bus call reaches the service; both end in named, which calls folderNamed_.
 */
#include "platform/display/qt/drag_out_run.h"

#include <QList>
#include <QMetaObject>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <utility>

#include "platform/display/qt/direct_save_source.h"
#include "platform/display/qt/dnd_extract_service.h"

namespace kelvo::qt {
namespace {

// The drag's data: fixed formats, except the Direct Save answer, which is made when asked.
class DragOutMimeData final : public QMimeData {
  public:
    // Held through a QPointer, so data that outlives its run answers "E" to a Direct Save request.
    explicit DragOutMimeData(DragOutRun* run) : run_(run) {}

  protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        // The Direct Save value is worked out only when a target asks for this format; all other
        // formats return what was set on the data.
        if (format == QLatin1String(DirectSaveFormat))
            return run_ ? run_->answerDirectSave() : QByteArray("E");
        return QMimeData::retrieveData(format, type);
    }

  private:
    QPointer<DragOutRun> run_;
};

}  // namespace

DragOutRun::DragOutRun(const DragOutOffer& offer, std::unique_ptr<XProperties> x,
                       std::optional<QDBusConnection> bus, std::string localHost,
                       std::function<void(const std::string& folder)> folderNamed)
    : folderNamed_(std::move(folderNamed)) {
    // mimeData_ owns the data until the drag takes it; liveMimeData_ goes null once the drag
    // deletes it, which endWhenIdle waits for.
    auto* data = new DragOutMimeData(this);
    mimeData_ = data;
    liveMimeData_ = data;
    // With no staged files no URL list is set, so a target that names no folder finds no files to
    // copy.
    if (!offer.stagedFiles.empty()) {
        QList<QUrl> urls;
        for (const std::string& file : offer.stagedFiles)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(file)));
        data->setUrls(urls);
    }
    if (x) {
        directSave_ = std::make_unique<DirectSaveSource>(std::move(x), offer.suggestedName,
                                                         std::move(localHost));
        // The empty value only makes the format appear among the drag's formats; retrieveData
        // supplies the real answer.
        data->setData(DirectSaveFormat, {});  // answered when asked
    }
    if (bus) {
        auto service = std::make_unique<DndExtractService>(
            *bus, [this](const std::string& folder) { named(folder); });
        // A service that failed to register is dropped at the end of this block and its formats
        // are never set, so targets are never pointed at an object that is not on the bus.
        if (service->serving()) {
            data->setData(DndExtractServiceFormat, service->service().toUtf8());
            data->setData(DndExtractPathFormat, service->path().toUtf8());
            extractService_ = std::move(service);
        }
    }
}

DragOutRun::~DragOutRun() {
    // Once the drag has taken the data, the drag is its owner and deleting it here would free it
    // twice.
    if (!mimeDataTaken_)
        delete mimeData_;
}

QMimeData* DragOutRun::takeMimeData() {
    mimeDataTaken_ = true;
    return mimeData_;
}

void DragOutRun::dragStarted() {
    if (directSave_ && !directSave_->Offer())
        directSave_.reset();  // no window owns the drag: Direct Save answers "E"
}

// The timer has this run as its context, so it does not fire after the run is gone; if the data is
// already gone, the timer alone ends the run.
void DragOutRun::dragEnded(std::chrono::milliseconds grace) {
    if (liveMimeData_)
        connect(liveMimeData_, &QObject::destroyed, this, &DragOutRun::endWhenIdle);
    QTimer::singleShot(grace, this, [this] {
        graceOver_ = true;
        endWhenIdle();
    });
}

void DragOutRun::endWhenIdle() {
    // Deleted later, not at once, because this runs from the timer or from the data's destroyed
    // signal.
    if (graceOver_ && (!mimeDataTaken_ || !liveMimeData_))
        deleteLater();
}

QByteArray DragOutRun::answerDirectSave() {
    if (!directSave_)
        return "E";
    DirectSaveSource::Answer answer = directSave_->Respond();
    if (answer.code == 'S') {
        // The target waits for the answer: the extraction comes after it.
        QMetaObject::invokeMethod(
            this, [this, folder = std::move(answer.folder)] { named(folder); },
            Qt::QueuedConnection);
    }
    // One byte: 'S' or 'E'.
    return QByteArray(1, answer.code);
}

void DragOutRun::named(const std::string& folder) {
    folderNamed_(folder);
}

}  // namespace kelvo::qt
