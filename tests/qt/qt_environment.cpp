// One QApplication for the whole test program, on its main thread, on Qt's offscreen screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryFile>
#include <memory>

#include "resources/program_resources.h"

namespace {

// Qt's offscreen screen, made as many device pixels larger as a scale factor asks, so that the
// tests' windows find the same room in points at any scale.
QString OffscreenPlatform() {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR", &ok);
    if (!ok || scale <= 1) {
        return "offscreen";
    }
    static QTemporaryFile config(QDir::tempPath() + "/kelvo-offscreen-XXXXXX.json");
    if (!config.open()) {
        return "offscreen";
    }
    config.write(QString(R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, )"
                         R"("width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                     .arg(800 * scale)
                     .arg(600 * scale)
                     .toUtf8());
    config.flush();
    return "offscreen:configfile=" + config.fileName();
}

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", OffscreenPlatform().toUtf8());
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setQuitOnLastWindowClosed(false);
        // The windows the tests make are the program's: its menus, templates and images.
        kelvo::RegisterProgramResources();
    }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "qt_display_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Registered before main runs; gtest owns it.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
