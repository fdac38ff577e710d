// Drags on the Qt screen: files from the desktop over and onto the container, as hand-made drag
// events reach it, and a drag of marked rows started with the mouse.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/container_api.h"
#include "platform/core/drag_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/container_widget.h"
#include "platform/display/qt/drop_target.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

// What the client heard of the container, and how it answers drags over it.
struct Heard {
    // Guards every field below, because ClientProc appends to them on the program thread while the
    // tests read and reset them on the test thread.
    std::mutex mutex;
    std::vector<USHORT> dragOvers;                                   // operations asked about
    std::vector<std::pair<USHORT, std::vector<std::string>>> drops;  // operation, full names
    std::vector<bool> dragStarts;                                    // Ctrl held at each
    // Handed back unchanged for each CN_DRAGOVER. SetUp restores this drop-as-copy default, so a
    // refusal set by one test does not carry into the next.
    MRESULT answer = MRFROM2SHORT(DOR_DROP, DO_COPY);
};
// A function-local static, so that ClientProc, a plain function with no pointer to the fixture,
// shares one record with the tests. It lives as long as the whole test program, which is why SetUp
// clears it.
Heard& heard() {
    static Heard h;
    return h;
}

// Joins the container name and the source name with nothing between them. The tests compare this
// join against whole decoded paths such as "/tmp/a b.txt", so they hold however the path is split
// between the two strings.
std::string FullName(const DRAGITEM& item) {
    return DrgQueryStrText(item.hstrContainerName) + DrgQueryStrText(item.hstrSourceName);
}

// Window procedure of the test client, run on the program thread. It records the container's drag
// notifications in heard() and passes every other message to the default procedure.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // When RunPostedCode reports that it handled the message, nothing else is done with it.
    if (RunPostedCode(msg, mp1)) {
        return nullptr;
    }
    if (msg == WM_CONTROL) {
        Heard& h = heard();
        std::lock_guard lock(h.mutex);
        // mp2 is read as a CNRDRAGINFO, but only the drag-over and drop branches dereference it;
        // the init-drag branch reads only the key state. The notification code is the high half of
        // mp1.
        const auto* drag = static_cast<const CNRDRAGINFO*>(PVOIDFROMMP(mp2));
        switch (SHORT2FROMMP(mp1)) {
            case CN_DRAGOVER:
                h.dragOvers.push_back(drag->pDragInfo->usOperation);
                // The answer decides whether the container may drop and with which operation.
                // Tests choose it by setting h.answer under the lock.
                return h.answer;
            case CN_DROP: {
                std::vector<std::string> names;
                // cditem counts the dragged items, and each one is fetched by index, so names keep
                // the uri-list's order. For example, a drag of 10000 files yields 10000 names.
                for (ULONG i = 0; i < drag->pDragInfo->cditem; ++i) {
                    names.push_back(FullName(*DrgQueryDragitemPtr(drag->pDragInfo, i)));
                }
                h.drops.emplace_back(drag->pDragInfo->usOperation, std::move(names));
                // Frees the items' string handles, which is only correct once every name has been
                // copied out above.
                DrgDeleteDraginfoStrHandles(drag->pDragInfo);
                return nullptr;
            }
            case CN_INITDRAG:
                // The high bit of the key state tells whether Ctrl was down when the container
                // began the drag. Only the press that started the drag adds an entry.
                h.dragStarts.push_back((WinGetKeyState(HWND_DESKTOP, VK_CTRL) & 0x8000) != 0);
                return MRFROMLONG(FALSE);
            default:
                break;
        }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The uri-list a file manager offers for these addresses, one per line.
std::unique_ptr<QMimeData> UriList(const std::vector<std::string>& uris) {
    // Each address ends with CRLF, as uri-list lines do. For example, {"a", "b"} becomes
    // "a\r\nb\r\n".
    QByteArray list;
    for (const std::string& uri : uris) {
        list += QByteArray::fromStdString(uri) + "\r\n";
    }
    auto data = std::make_unique<QMimeData>();
    data->setData(kUriListFormat, list);
    // The same list is also offered under a second format, prefixed by "copy\n", so the drag
    // carries both formats at once.
    data->setData("x-special/gnome-copied-files", "copy\n" + list);
    return data;
}

// One table row: a label for SCOPED_TRACE, a single address, and the item it must decode to.
struct UriCase {
    const char* what;
    const char* uri;
    DroppedItem item;
};

// Local file addresses have their percent escapes decoded byte by byte and lose a trailing slash,
// and are marked true. Other hosts and schemes are kept verbatim and marked false. For example,
// %C3%BC becomes the two UTF-8 bytes of ü, while %FF stays the single byte 0xFF.
const UriCase kUriCases[] = {
    {"blank, quote, percent, hash",
     "file:///tmp/a%20b%22c%25d%23e.txt",
     {"/tmp/a b\"c%d#e.txt", true}},
    {"non-ASCII letters", "file:///home/u/gr%C3%BC%C3%9Fe.txt", {"/home/u/grüße.txt", true}},
    {"bytes that are no UTF-8", "file:///tmp/x%FF.bin", {"/tmp/x\xff.bin", true}},
    {"folder with its slash", "file:///home/u/Some%20Folder/", {"/home/u/Some Folder", true}},
    {"localhost", "file://localhost/etc/hosts", {"/etc/hosts", true}},
    {"one slash", "file:/etc/hosts", {"/etc/hosts", true}},
    {"scheme in capitals", "FILE:///etc/hosts", {"/etc/hosts", true}},
    {"another host's file", "file://server/share/a.txt", {"file://server/share/a.txt", false}},
    {"sftp", "sftp://host/home/u/a.txt", {"sftp://host/home/u/a.txt", false}},
    {"trash", "trash:///a.txt", {"trash:///a.txt", false}},
    {"recent", "recent:///0123abcd", {"recent:///0123abcd", false}},
};

TEST(DroppedItems, UriListsBecomeNamesAndOtherAddressesStayAsTheyAre) {
    for (const UriCase& c : kUriCases) {
        SCOPED_TRACE(c.what);
        // Every address is given its line end here, so these cases check decoding alone; a last
        // line without its end is checked below.
        const std::vector<DroppedItem> items = DroppedItemsFromUriList(QByteArray(c.uri) + "\r\n");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front(), c.item);
    }
    // Comments and empty lines are no items; the last line may lack its line end.
    EXPECT_EQ(DroppedItemsFromUriList("# a comment\r\n\r\nfile:///a\nfile:///b"),
              (std::vector<DroppedItem>{{"/a", true}, {"/b", true}}));
}

TEST(DroppedItems, KeysMakeTheOperation) {
    EXPECT_EQ(DragOperation(Qt::NoModifier), DO_DEFAULT);
    EXPECT_EQ(DragOperation(Qt::ControlModifier), DO_COPY);
    EXPECT_EQ(DragOperation(Qt::ShiftModifier), DO_MOVE);
    EXPECT_EQ(DragOperation(Qt::ControlModifier | Qt::ShiftModifier), DO_LINK);
}

// Gives each test a fresh program on its own thread, whose client holds a detail-view container of
// two records. It also caches the ContainerWidget that shows that container on the Qt display.
class QtDropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            Heard& h = heard();
            std::lock_guard lock(h.mutex);
            // Cleared under the lock before the new program starts, so nothing left from an
            // earlier test is counted.
            h.dragOvers.clear();
            h.drops.clear();
            h.dragStarts.clear();
            h.answer = MRFROM2SHORT(DOR_DROP, DO_COPY);
        }
        // Set before the program is made, so that its frame appears on display_, whose widget the
        // wait below looks for.
        SetDisplay(&display_);
        program_ = std::make_unique<Program>(
            Program::Frame{"QtDropClient", ClientProc, "Drops", 600, 450});
        // cnr_ is created as a child of the client, so both the client and the frame's widget must
        // exist first.
        ASSERT_TRUE(WaitUntil([this] {
            return program_->client != 0 && display_.widgetFor(program_->frame) != nullptr;
        }));
        HWND client = program_->client;
        // Runs on the program thread and returns the container handle to the test thread.
        cnr_ = program_->ask<HWND>([client] {
            HWND cnr = WinCreateWindow(client, WC_CONTAINER, "",
                                       WS_VISIBLE | CCS_EXTENDSEL | CCS_MINIRECORDCORE, 10, 10, 560,
                                       380, client, HWND_TOP, 401, nullptr, nullptr);
            for (const char* name : {"first.txt", "second.txt"}) {
                // Asks CM_ALLOCRECORD for strlen+1 extra bytes, for example 10 for "first.txt".
                // The name is copied into the space just past the RECORDCORE and pszIcon points
                // there, so the text lives with the record.
                auto* r = static_cast<PRECORDCORE>(PVOIDFROMMR(WinSendMsg(
                    cnr, CM_ALLOCRECORD, MPFROMLONG(std::strlen(name) + 1), MPFROMSHORT(1))));
                char* text = reinterpret_cast<char*>(r + 1);
                std::memcpy(text, name, std::strlen(name) + 1);
                r->pszIcon = text;
                RECORDINSERT insert;
                insert.cb = sizeof insert;
                // CMA_END appends each record, so "first.txt" becomes row 0 and "second.txt" row
                // 1. The Ctrl-drag test presses row 0.
                insert.pRecordOrder = reinterpret_cast<PRECORDCORE>(CMA_END);
                insert.zOrder = CMA_TOP;
                insert.cRecordsInsert = 1;
                WinSendMsg(cnr, CM_INSERTRECORD, MPFROMP(r), MPFROMP(&insert));
            }
            CNRINFO info;
            info.cb = sizeof info;
            info.flWindowAttr = CV_DETAIL;
            WinSendMsg(cnr, CM_SETCNRINFO, MPFROMP(&info), MPFROMLONG(CMA_FLWINDOWATTR));
            return cnr;
        });
        // Records reach the Qt model after the program thread inserts them. widget_ is only used
        // once both rows are there.
        ASSERT_TRUE(WaitUntil([this] {
            auto* w = qobject_cast<ContainerWidget*>(display_.widgetFor(cnr_));
            return w != nullptr && w->rowModel()->rowCount() == 2;
        }));
        widget_ = qobject_cast<ContainerWidget*>(display_.widgetFor(cnr_));
    }
    void TearDown() override {
        // The program is reset first, so its windows are gone before the display it draws on is
        // unset.
        program_.reset();
        SetDisplay(nullptr);
    }

    // Polls fn until it holds or WaitUntil gives up. fn runs with the mutex already held, so it
    // must not lock it again.
    template <class Fn>
    bool heardThat(Fn&& fn) {
        return WaitUntil([&] {
            Heard& h = heard();
            std::lock_guard lock(h.mutex);
            return fn(h);
        });
    }
    std::size_t dragOversHeard() {
        Heard& h = heard();
        std::lock_guard lock(h.mutex);
        return h.dragOvers.size();
    }

    // Sends a drag event of `type` to the container as the desktop's drag would.
    bool send(QEvent::Type type, const QMimeData* data, Qt::KeyboardModifiers keys = Qt::NoModifier,
              Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
        // Every event lands at the same point inside the container.
        const QPoint at(100, 100);
        std::unique_ptr<QDropEvent> event;
        if (type == QEvent::DragEnter) {
            event = std::make_unique<QDragEnterEvent>(at, actions, data, Qt::LeftButton, keys);
        } else if (type == QEvent::DragMove) {
            event = std::make_unique<QDragMoveEvent>(at, actions, data, Qt::LeftButton, keys);
        } else {
            event = std::make_unique<QDropEvent>(QPointF(at), actions, data, Qt::LeftButton, keys);
        }
        // Starts unaccepted, so isAccepted afterwards shows only what the container widget
        // decided.
        event->setAccepted(false);
        QCoreApplication::sendEvent(widget_, event.get());
        EXPECT_TRUE(!event->isAccepted() || event->dropAction() == Qt::CopyAction)
            << "taken as anything but a copy, the source would delete what it gave";
        return event->isAccepted();
    }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
    HWND cnr_ = 0;
    ContainerWidget* widget_ = nullptr;
};

TEST_F(QtDropTest, FilesAreTakenOnTheirFormatAndTheDropCarriesTheDecodedNames) {
    auto data = UriList({"file:///tmp/a%20b.txt", "file:///home/u/Folder/"});
    // Ctrl makes the operation a copy, so the drag-over the program hears carries DO_COPY.
    EXPECT_TRUE(send(QEvent::DragEnter, data.get(), Qt::ControlModifier));
    // Checked before the move: entering alone asks the program exactly once.
    EXPECT_TRUE(heardThat([](Heard& h) { return h.dragOvers == std::vector<USHORT>{DO_COPY}; }));
    EXPECT_TRUE(send(QEvent::DragMove, data.get(), Qt::ControlModifier));
    EXPECT_TRUE(send(QEvent::Drop, data.get(), Qt::ControlModifier));
    // The folder's trailing slash is gone and %20 has become a blank in the names the drop
    // delivers.
    EXPECT_TRUE(heardThat([](Heard& h) {
        return h.drops.size() == 1 && h.drops[0].first == DO_COPY &&
               h.drops[0].second == std::vector<std::string>{"/tmp/a b.txt", "/home/u/Folder"};
    }));
}

TEST_F(QtDropTest, DragsThatOfferNoFilesAreNeverTaken) {
    QMimeData text;
    text.setText("just text");
    EXPECT_FALSE(send(QEvent::DragEnter, &text));
    EXPECT_FALSE(send(QEvent::Drop, &text));
    // Files a source lets nobody copy are not taken either.
    auto files = UriList({"file:///tmp/a.txt"});
    EXPECT_FALSE(send(QEvent::DragEnter, files.get(), Qt::NoModifier, Qt::MoveAction));
    // The core heard nothing of them: a later drag is the first it is asked about.
    EXPECT_TRUE(send(QEvent::DragEnter, files.get()));
    // The refused enters added nothing, so exactly one drag-over means only this last enter
    // reached the program.
    EXPECT_TRUE(heardThat([](Heard& h) { return h.dragOvers.size() == 1; }));
}

// Until the program answers, the drag is taken; its refusal shows from the next move on, and a
// change of keys asks again.
TEST_F(QtDropTest, TheProgramsAnswerDecidesOnceItComes) {
    {
        std::lock_guard lock(heard().mutex);
        // From now on the program refuses every drag-over, with no operation.
        heard().answer = MRFROM2SHORT(DOR_NODROP, 0);
    }
    auto data = UriList({"file:///tmp/a.txt"});
    EXPECT_TRUE(send(QEvent::DragEnter, data.get(), Qt::ShiftModifier));
    // Waits until the refusal has reached the widget's drop target, so the move below is judged on
    // it.
    ASSERT_TRUE(WaitUntil([this] { return !widget_->dropTarget().accepting(); }));
    EXPECT_FALSE(send(QEvent::DragMove, data.get(), Qt::ShiftModifier));
    EXPECT_FALSE(send(QEvent::Drop, data.get(), Qt::ShiftModifier));
    {
        std::lock_guard lock(heard().mutex);
        heard().answer = MRFROM2SHORT(DOR_DROP, DO_COPY);
    }
    // A new enter with the drop answer restored asks the program afresh.
    EXPECT_TRUE(send(QEvent::DragEnter, data.get(), Qt::ShiftModifier));
    // Waits until no answer is outstanding, so the moves below rely on the program's answer
    // itself.
    ASSERT_TRUE(WaitUntil([this] { return !widget_->dropTarget().waiting(); }));
    EXPECT_TRUE(send(QEvent::DragMove, data.get(), Qt::ShiftModifier));
    EXPECT_TRUE(send(QEvent::DragMove, data.get(), Qt::ControlModifier)) << "asked again";
    EXPECT_TRUE(heardThat([](Heard& h) {
        // Only the two enters and the switch to Ctrl asked the program. Moves with unchanged keys,
        // whether refused or accepted, added nothing.
        return h.dragOvers == std::vector<USHORT>{DO_MOVE, DO_MOVE, DO_COPY};
    }));
    EXPECT_TRUE(send(QEvent::Drop, data.get(), Qt::ControlModifier));
    EXPECT_TRUE(heardThat([](Heard& h) { return h.drops.size() == 1; }));
}

TEST_F(QtDropTest, TenThousandFilesArriveWhole) {
    std::vector<std::string> uris;
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        // Every address has an escaped blank, so all 10000 must really be decoded. For example,
        // "f%207.txt" gives "/data/f 7.txt".
        uris.push_back("file:///data/f%20" + std::to_string(i) + ".txt");
        names.push_back("/data/f " + std::to_string(i) + ".txt");
    }
    auto data = UriList(uris);
    EXPECT_TRUE(send(QEvent::DragEnter, data.get()));
    EXPECT_TRUE(send(QEvent::Drop, data.get()));
    EXPECT_TRUE(heardThat([&](Heard& h) { return h.drops.size() == 1; }));
    // Held to the end, since drops is read again after the wait.
    std::lock_guard lock(heard().mutex);
    EXPECT_EQ(heard().drops[0].first, DO_COPY);  // the operation the program answered with
    EXPECT_EQ(heard().drops[0].second, names);
}

TEST_F(QtDropTest, OtherAddressesReachTheProgramAsNoFiles) {
    auto data = UriList({"file:///tmp/a.txt", "trash:///b.txt"});
    EXPECT_TRUE(send(QEvent::DragEnter, data.get()));
    EXPECT_TRUE(send(QEvent::Drop, data.get()));
    // The trash address arrives verbatim beside the decoded path, in the list's order.
    EXPECT_TRUE(heardThat([](Heard& h) {
        return h.drops.size() == 1 &&
               h.drops[0].second == std::vector<std::string>{"/tmp/a.txt", "trash:///b.txt"};
    }));
}

// A drag from the program itself (its own members) is never taken. Qt's offscreen screen runs
// no real drag, whose source the event would name: the target is told so directly.
TEST_F(QtDropTest, TheProgramsOwnDragIsRefused) {
    auto data = UriList({"file:///tmp/own.txt"});
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    event.setAccepted(false);
    // A drop target of its own for cnr_, driven directly instead of through widget_'s events.
    DropTarget target(cnr_);
    // The second argument marks the drag as the program's own, so the enter is refused and the
    // target stops accepting.
    target.enter(&event, true);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_FALSE(target.accepting());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    // A drop following a refused enter is refused as well.
    target.drop(&drop);
    EXPECT_FALSE(drop.isAccepted());
    // Nothing was asked or dropped: the next drag from outside is the first the core hears of.
    EXPECT_TRUE(send(QEvent::DragEnter, data.get()));
    // Besides one drag-over from the outside enter, no drop may have been recorded from the
    // refused own drag.
    EXPECT_TRUE(heardThat([](Heard& h) { return h.dragOvers.size() == 1 && h.drops.empty(); }));
}

// Pressing a marked row with Ctrl and moving asks the program for a drag with Ctrl held, and
// leaves the row marked; a Ctrl-click without a move unmarks it.
TEST_F(QtDropTest, ACtrlDragFromAMarkedRowAsksForADragAndKeepsTheMark) {
    QTreeView* view = widget_->treeView();
    const QPoint row = view->visualRect(widget_->rowModel()->index(0, 0)).center();
    // A plain click first marks row 0, so the Ctrl press below starts on a row that is already
    // marked.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    // Reads the mark from the row model's SelectedRole, not from the view's selection.
    auto marked = [this] {
        return widget_->rowModel()->index(0, 0).data(ContainerRowModel::SelectedRole).toBool();
    };
    ASSERT_TRUE(WaitUntil(marked));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
    // Built by hand so that it carries LeftButton as held and Ctrl as the keys. The 40-pixel step
    // is well beyond Qt's default drag start distance of 10 pixels.
    QMouseEvent move(QEvent::MouseMove, QPointF(row + QPoint(40, 0)),
                     QPointF(view->viewport()->mapToGlobal(row + QPoint(40, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    // Exactly one drag start, with Ctrl seen as held by the container's key-state read.
    EXPECT_TRUE(heardThat([](Heard& h) { return h.dragStarts == std::vector<bool>{true}; }));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row + QPoint(40, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(widget_->rowModel()->index(1, 0)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
    // Row 0 was still marked before the clicks: the last click toggles it back on.
    EXPECT_TRUE(WaitUntil(marked));
    // A press and release in place, with no move between, is a Ctrl-click: it must unmark row 0
    // and start no drag.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ControlModifier, row);
    EXPECT_TRUE(WaitUntil([&] { return !marked(); }));
    std::lock_guard lock(heard().mutex);
    // Still one drag start: neither Ctrl-click began a drag.
    EXPECT_EQ(heard().dragStarts.size(), 1u);
}

}  // namespace
}  // namespace kelvo::testing
