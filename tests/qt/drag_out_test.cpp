// A drag out to the desktop: the Direct Save answer with the X server faked, the extract object
// on a private session bus, and how long a drag's run lives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/display/qt/direct_save_source.h"
#include "platform/display/qt/dnd_extract_service.h"
#include "platform/display/qt/drag_out_run.h"
#include "platform/display/qt/file_uri.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/read_only_folder.h"

namespace kelvo::qt {
namespace {

namespace fs = std::filesystem;
using kelvo::testing::WaitUntil;

// ---- file URIs -------------------------------------------------------------------------------

TEST(FileUriTest, FolderOfWhatTargetsWrite) {
    struct Case {
        const char* uri;
        // `nullopt` marks a URI that must be rejected; otherwise the URI's last segment is dropped
        // and the rest is decoded.
        std::optional<std::string> folder;
    };
    // Escapes are decoded in either hex case, the scheme's case does not matter, and both
    // "localhost" and the given host count as this machine; other hosts, other schemes, bare
    // names, plain paths, empty input, bad or cut-off escapes and %00 are all refused.
    const Case cases[] = {
        {"file:///home/ann/docs/members", "/home/ann/docs"},
        {"file:///tmp/a%20b/c%25d%23e%3Ff/members", "/tmp/a b/c%d#e?f"},
        {"file:///tmp/%C3%A4rger/members", "/tmp/\xC3\xA4rger"},
        {"file:///tmp/%e2%82%ac/members", "/tmp/\xE2\x82\xAC"},
        {"file://localhost/tmp/x/members", "/tmp/x"},
        {"file://kelvo-host/tmp/x/members", "/tmp/x"},
        {"FILE:///tmp/x/members", "/tmp/x"},
        {"file:/tmp/x/members", "/tmp/x"},
        {"file:///members", "/"},
        {"file://other-host/tmp/x/members", std::nullopt},
        {"sftp://kelvo-host/tmp/x/members", std::nullopt},
        {"trash:///members", std::nullopt},
        {"smb://server/share/members", std::nullopt},
        {"members", std::nullopt},  // the offered name, never rewritten
        {"/tmp/x/members", std::nullopt},
        {"", std::nullopt},
        {"file://", std::nullopt},
        {"file:///tmp/%zz/members", std::nullopt},
        {"file:///tmp/x/members%2", std::nullopt},
        {"file:///tmp/x/members%", std::nullopt},
        {"file:///tmp/%00/members", std::nullopt},
    };
    for (const Case& c : cases) {
        // The second argument is the host name that counts as local, as in the "kelvo-host" cases.
        EXPECT_EQ(FolderOfFileUri(c.uri, "kelvo-host"), c.folder) << c.uri;
    }
}

// ---- Direct Save with a fake X server --------------------------------------------------------

// Windows' properties as the X server keeps them: (window, name) -> (type, value).
struct FakeXServer {
    // Maps a selection name to the window that owns it; a selection with no entry has no owner.
    std::map<std::string, XWindowId> owners;
    std::map<std::pair<XWindowId, std::string>, std::pair<std::string, std::string>> properties;
};

// Every instance created by the fixture shares one FakeXServer, so the test sees what the source
// writes, and the source reads what the test writes as a target.
class FakeXProperties final : public XProperties {
  public:
    explicit FakeXProperties(std::shared_ptr<FakeXServer> server) : server_(std::move(server)) {}

    XWindowId SelectionOwner(const std::string& selection) override {
        const auto found = server_->owners.find(selection);
        return found == server_->owners.end() ? 0 : found->second;
    }
    void Write(XWindowId window, const std::string& property, const std::string& type,
               const std::string& value) override {
        server_->properties[{window, property}] = {type, value};
    }
    std::optional<std::string> Read(XWindowId window, const std::string& property,
                                    const std::string& type) override {
        const auto found = server_->properties.find({window, property});
        // A property of another type reads as missing, which is what makes the UTF8_STRING case
        // below fail.
        if (found == server_->properties.end() || found->second.first != type)
            return std::nullopt;
        return found->second.second;
    }
    void Remove(XWindowId window, const std::string& property) override {
        server_->properties.erase({window, property});
    }

  private:
    std::shared_ptr<FakeXServer> server_;
};

// `selectionWindow` is the owner registered in SetUp; `frameWindow` never owns anything and is
// used to check that the name goes only to the owner.
constexpr XWindowId selectionWindow = 0x2a00007;
constexpr XWindowId frameWindow = 0x2a00001;

class DirectSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server->owners["XdndSelection"] = selectionWindow;
        // The folder name includes the process id so that concurrent test processes keep apart,
        // and any leftovers are removed first; the nested folder names hold a space, '%', '#' and
        // non-ASCII bytes for the encoding cases.
        root = fs::temp_directory_path() / ("direct-save-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "a b%c#d" / "\xC3\xA4");
    }
    void TearDown() override { fs::remove_all(root); }

    // Returns a new fake over the same server on each call, since each source takes its own
    // `unique_ptr`.
    std::unique_ptr<XProperties> x() { return std::make_unique<FakeXProperties>(server); }
    // What a target does at the drop: the name it finds becomes the URI of a file in `uri`.
    void TargetWrites(const std::string& text, const std::string& type = "text/plain") {
        // Overwrites the property the source offered, as a target would do at the drop.
        server->properties[{selectionWindow, "XdndDirectSave0"}] = {type, text};
    }
    std::optional<std::pair<std::string, std::string>> Property(XWindowId window) const {
        const auto found = server->properties.find({window, "XdndDirectSave0"});
        if (found == server->properties.end())
            return std::nullopt;
        return found->second;
    }
    static std::string FileUri(const fs::path& file) {
        // Qt does the percent-encoding here, so a space, '%', '#' and non-ASCII bytes all come out
        // escaped.
        return QUrl::fromLocalFile(QString::fromStdString(file.string())).toEncoded().toStdString();
    }

    std::shared_ptr<FakeXServer> server = std::make_shared<FakeXServer>();
    fs::path root;
};

TEST_F(DirectSaveTest, OffersTheNameOnTheSelectionOwnerAndTakesItBackAfterwards) {
    {
        DirectSaveSource source(x(), "report/2026.zip members", "kelvo-host");
        ASSERT_TRUE(source.Offer());
        EXPECT_EQ(
            Property(selectionWindow),
            std::make_pair(std::string("text/plain"), std::string("report_2026.zip members")));
        EXPECT_EQ(Property(frameWindow), std::nullopt);
    }
    EXPECT_EQ(Property(selectionWindow), std::nullopt);
}

TEST_F(DirectSaveTest, NamesTargetsAccept) {
    EXPECT_EQ(DirectSaveFileName("members of a.zip"), "members of a.zip");
    // Only the slash is replaced; "" and ".." fall back to "members".
    EXPECT_EQ(DirectSaveFileName("../x"), ".._x");
    EXPECT_EQ(DirectSaveFileName(""), "members");
    EXPECT_EQ(DirectSaveFileName(".."), "members");
}

TEST_F(DirectSaveTest, WithoutASelectionOwnerThereIsNothingToOfferOrAnswer) {
    server->owners.clear();
    DirectSaveSource source(x(), "members", "kelvo-host");
    // Without an owner, nothing is written anywhere and any answer is 'E'.
    EXPECT_FALSE(source.Offer());
    EXPECT_TRUE(server->properties.empty());
    EXPECT_EQ(source.Respond().code, 'E');
}

TEST_F(DirectSaveTest, AnswersWithTheFolderOfTheUriTheTargetWrote) {
    fs::create_directories(root / "file");
    // A plain file, so a URI beneath it names a folder that is not one.
    std::ofstream(root / "plain") << "not a folder";
    struct Case {
        std::string written;
        std::string type;
        char code;
        std::string folder;
    };
    const fs::path odd = root / "a b%c#d" / "\xC3\xA4";
    const Case cases[] = {
        {FileUri(root / "members"), "text/plain", 'S', root.string()},
        {FileUri(odd / "members"), "text/plain", 'S', odd.string()},
        {"file://localhost" + odd.string() + "/m", "text/plain", 'E', ""},  // '#' unencoded
        {"file://kelvo-host" + FileUri(root / "m").substr(7), "text/plain", 'S', root.string()},
        {"members", "text/plain", 'E', ""},  // the target never rewrote the name
        {"sftp://kelvo-host" + root.string() + "/members", "text/plain", 'E', ""},
        {FileUri(root / "missing" / "members"), "text/plain", 'E', ""},
        {FileUri(root / "plain" / "members"), "text/plain", 'E', ""},
        {FileUri(root / "members"), "UTF8_STRING", 'E', ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh source whose Offer writes the name again before the target's
        // write replaces it.
        DirectSaveSource source(x(), "members", "kelvo-host");
        ASSERT_TRUE(source.Offer());
        TargetWrites(c.written, c.type);
        const DirectSaveSource::Answer answer = source.Respond();
        EXPECT_EQ(answer.code, c.code) << c.written;
        EXPECT_EQ(answer.folder, c.folder) << c.written;
    }
}

TEST_F(DirectSaveTest, AFolderThatCannotBeWrittenIsAnError) {
    std::ofstream(root / "some file") << "text";
    const fs::path locked = root / "locked";
    const kelvo::testing::ReadOnlyFolder readOnly(locked.string(), (root / "some file").string());
    // An empty `how()` means neither a read-only mount nor an immutable folder was made; the test
    // then falls back to mode 0500, which does not stop root from writing.
    if (readOnly.how().empty()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no read-only mount or immutable folder, and root writes anywhere";
        ::chmod(locked.c_str(), 0500);
    }
    DirectSaveSource source(x(), "members", "kelvo-host");
    ASSERT_TRUE(source.Offer());
    TargetWrites(FileUri(locked / "members"));
    EXPECT_EQ(source.Respond().code, 'E') << readOnly.how();
    ::chmod(locked.c_str(), 0700);
}

// ---- a private session bus -------------------------------------------------------------------

// A dbus-daemon of the test's own; not connected when the program is missing.
class PrivateBus {
  public:
    PrivateBus() {
        // The daemon prints its address as the first line on stdout; if the program is missing,
        // fails to start or prints nothing, `address_` stays empty and `running()` is false.
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty())
            return;
        daemon_.start(program, {"--session", "--nofork", "--print-address"});
        if (!daemon_.waitForStarted(10000))
            return;
        WaitUntil([this] { return daemon_.canReadLine(); }, std::chrono::seconds(10));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        // The named connections are dropped before the daemon is killed.
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(10000);
    }
    bool running() const { return !address_.isEmpty(); }
    // A new connection to the bus, as another program would have.
    QDBusConnection Connect() {
        // Each connection gets a distinct name, because Qt returns the existing connection when a
        // name is reused; the service and the caller must be separate clients.
        const QString name = "drag-out-test-" + QString::number(names_.size());
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess daemon_;
    QString address_;
    std::vector<QString> names_;
};

QDBusMessage CallExtract(QDBusConnection& caller, const QString& service, const QString& path,
                         const QString& folder) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, "org.kde.ark.DndExtract",
                                                       "extractSelectedFilesTo");
    // The folder is the call's only argument.
    call << folder;
    // The service answers on this thread: wait with events running, as a caller would.
    return caller.call(call, QDBus::BlockWithGui, 10000);
}

TEST(DndExtractServiceTest, AnswersTheCallerFirstAndNamesTheFolderAfterwards) {
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not installed";
    std::vector<std::string> named;
    DndExtractService service(bus.Connect(),
                              [&](const std::string& folder) { named.push_back(folder); });
    ASSERT_TRUE(service.serving());
    // The service is reached by its connection's unique name, which starts with ':'.
    EXPECT_TRUE(service.service().startsWith(':'));
    EXPECT_TRUE(service.path().startsWith("/DragOut/"));

    // Called directly, the folder is named only once the answer could have gone out.
    service.extractSelectedFilesTo("/tmp/direct call");
    // Right after the call nothing has been named yet: the callback runs later, not inside the
    // method.
    EXPECT_TRUE(named.empty());
    ASSERT_TRUE(WaitUntil([&] { return named.size() == 1; }));
    EXPECT_EQ(named[0], "/tmp/direct call");

    QDBusConnection caller = bus.Connect();
    // A trailing slash is dropped and a file URI is decoded; other schemes and an empty string get
    // an error reply.
    const struct {
        QString sent;
        bool accepted;
        std::string folder;
    } cases[] = {
        {"/home/ann/a b/\xC3\xA4", true, "/home/ann/a b/\xC3\xA4"},
        {"/home/ann/docs/", true, "/home/ann/docs"},
        {"file:///home/ann/a%20b", true, "/home/ann/a b"},
        {"sftp://server/home/ann", false, ""},
        {"trash:/", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        named.clear();
        const QDBusMessage reply = CallExtract(caller, service.service(), service.path(), c.sent);
        if (!c.accepted) {
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.sent.toStdString();
            // Events run once so that a deferred naming would have shown up before the check.
            QCoreApplication::processEvents();
            EXPECT_TRUE(named.empty()) << c.sent.toStdString();
            continue;
        }
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return named.size() == 1; })) << c.sent.toStdString();
        EXPECT_EQ(named[0], c.folder);
    }
}

// ---- a whole run -----------------------------------------------------------------------------

class DragOutRunTest : public DirectSaveTest {
  protected:
    DragOutRun* MakeRun(const DragOutOffer& offer, bool withX, std::optional<QDBusConnection> on) {
        // The run is created with plain `new`, since it can delete itself; tests hold it through a
        // QPointer or a `unique_ptr`. Passing no X connection or no bus turns off that protocol.
        return new DragOutRun(offer, withX ? x() : nullptr, std::move(on), "kelvo-host",
                              [this](const std::string& folder) { named.push_back(folder); });
    }
    std::vector<std::string> named;
};

TEST_F(DragOutRunTest, OffersTheFormatsOfEachProtocolItCanServe) {
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not installed";
    DragOutOffer offer;
    offer.suggestedName = "members";
    offer.stagedFiles = {"/tmp/staging/a b.txt", "/tmp/staging/%.txt"};

    QPointer<DragOutRun> all = MakeRun(offer, true, bus.Connect());
    // `takeMimeData` hands the data to the caller, which owns and deletes it.
    const std::unique_ptr<QMimeData> data(all->takeMimeData());
    EXPECT_TRUE(data->hasFormat("XdndDirectSave0"));
    EXPECT_EQ(data->data(DndExtractServiceFormat).left(1), ":");
    const QString path = QString::fromUtf8(data->data(DndExtractPathFormat));
    EXPECT_TRUE(path.startsWith("/DragOut/")) << path.toStdString();
    ASSERT_EQ(data->urls().size(), 2);
    // The staged files come back as URLs in the same order, and a space and '%' survive the round
    // trip.
    EXPECT_EQ(data->urls()[0].toLocalFile(), "/tmp/staging/a b.txt");
    EXPECT_EQ(data->urls()[1].toLocalFile(), "/tmp/staging/%.txt");
    // The run is deleted through the QPointer's raw pointer.
    delete all.data();

    offer.stagedFiles.clear();
    const std::unique_ptr<DragOutRun> none(MakeRun(offer, false, std::nullopt));
    const std::unique_ptr<QMimeData> bare(none->takeMimeData());
    // With no X connection, no bus and no staged files, there is no format to offer.
    EXPECT_TRUE(bare->formats().isEmpty()) << bare->formats().join(' ').toStdString();
}

TEST_F(DragOutRunTest, DirectSaveAnswersThroughTheDragsDataAndNamesTheFolderAfterwards) {
    DragOutOffer offer;
    offer.suggestedName = "members";
    const std::unique_ptr<DragOutRun> run(MakeRun(offer, true, std::nullopt));
    const std::unique_ptr<QMimeData> data(run->takeMimeData());
    // Starting the drag is what puts the name on the selection owner.
    run->dragStarted();
    ASSERT_TRUE(Property(selectionWindow));

    TargetWrites("sftp://kelvo-host" + root.string() + "/members");
    // The answer is worked out when the data is read, from what the target has written by then, so
    // the same data first says 'E' and then 'S'.
    EXPECT_EQ(data->data("XdndDirectSave0"), "E");
    TargetWrites(FileUri(root / "a b%c#d" / "members"));
    EXPECT_EQ(data->data("XdndDirectSave0"), "S");
    EXPECT_TRUE(named.empty());  // the target has its answer before any extraction starts
    ASSERT_TRUE(WaitUntil([&] { return !named.empty(); }));
    EXPECT_EQ(named, std::vector<std::string>{(root / "a b%c#d").string()});
}

TEST_F(DragOutRunTest, LivesUntilTheDragsDataIsGoneAndTheGraceTimeIsOver) {
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QDBusConnection connection = bus.Connect();
    DragOutOffer offer;
    offer.suggestedName = "members";
    QPointer<DragOutRun> run = MakeRun(offer, true, connection);
    QPointer<QMimeData> data = run->takeMimeData();
    const QString path = QString::fromUtf8(data->data(DndExtractPathFormat));
    run->dragStarted();
    // The drag ends with no grace time, but the run still waits for its data to go.
    run->dragEnded(std::chrono::milliseconds(0));

    // The drag's data is still held (a target may still ask): the run stays.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_TRUE(run);
    // The extract object is still registered on the bus while the run lives.
    EXPECT_NE(connection.objectRegisteredAt(path), nullptr);
    TargetWrites(FileUri(root / "members"));
    EXPECT_EQ(data->data("XdndDirectSave0"), "S");
    ASSERT_TRUE(WaitUntil([&] { return named.size() == 1; }));

    // Deleting the data ends the run, and with it the bus object and the offered property go away.
    delete data.data();
    ASSERT_TRUE(WaitUntil([&] { return run.isNull(); }));
    EXPECT_EQ(connection.objectRegisteredAt(path), nullptr);
    EXPECT_EQ(Property(selectionWindow), std::nullopt);
}

}  // namespace
}  // namespace kelvo::qt

// A core application is all the run needs: data, timers, the bus.
int main(int argc, char** argv) {
    // The application object must exist before the tests, since the run's timers, deferred deletes
    // and bus calls need its event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
