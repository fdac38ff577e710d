// The D-Bus side of a drag out: targets that find the service and object path among the drag's
// formats call extractSelectedFilesTo(folder) on the object, and wait for the answer.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace kelvo::qt {

// The formats that carry the bus name and the object path, as the callers read them.
inline constexpr char DndExtractServiceFormat[] = "application/x-kde-ark-dndextract-service";
inline constexpr char DndExtractPathFormat[] = "application/x-kde-ark-dndextract-path";

class DndExtractService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.ark.DndExtract")

  public:
    // Serves on `bus` at an object path of its own until it is destroyed. `folderNamed` is
    // called after the caller has had its answer.
    DndExtractService(QDBusConnection bus, std::function<void(const std::string&)> folderNamed);
    ~DndExtractService() override;

    bool serving() const { return serving_; }
    // The bus name and the object path that callers address.
    QString service() const { return bus_.baseService(); }
    QString path() const { return path_; }

  public Q_SLOTS:
    Q_SCRIPTABLE void extractSelectedFilesTo(const QString& folder);

  private:
    QDBusConnection bus_;
    QString path_;
    bool serving_ = false;
    std::function<void(const std::string&)> folderNamed_;
};

}  // namespace kelvo::qt
