#include "platform/display/qt/dnd_extract_service.h"

#include <QDBusError>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QUrl>
#include <QUuid>

#include <utility>

namespace kelvo::qt {

DndExtractService::DndExtractService(QDBusConnection bus,
                                     std::function<void(const std::string&)> folderNamed)
    : bus_(std::move(bus)),
      path_("/DragOut/" + QUuid::createUuid().toString(QUuid::Id128)),
      folderNamed_(std::move(folderNamed)) {
    serving_ = bus_.isConnected() &&
               bus_.registerObject(path_, this, QDBusConnection::ExportScriptableSlots);
}

DndExtractService::~DndExtractService() {
    if (serving_)
        bus_.unregisterObject(path_);
}

void DndExtractService::extractSelectedFilesTo(const QString& folder) {
    // Callers send a local folder as a path; a URL is taken when it names a local folder.
    const QUrl url(folder);
    const QString path = folder.startsWith('/') ? folder
                         : url.isLocalFile()    ? url.toLocalFile()
                                                : QString();
    if (path.isEmpty()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, "not a local folder: " + folder);
        return;
    }
    // The caller waits for the answer: it goes out when this returns, the extraction later.
    std::string named = QFile::encodeName(QDir::cleanPath(path)).toStdString();
    QMetaObject::invokeMethod(
        this, [this, named = std::move(named)] { folderNamed_(named); }, Qt::QueuedConnection);
}

}  // namespace kelvo::qt
