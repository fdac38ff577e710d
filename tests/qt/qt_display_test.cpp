// The Qt display against a program on its own thread: the program creates windows through the
// platform and runs its message loop; the test thread is Qt's GUI thread and acts as the user.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/paint_replay.h"
#include "platform/display/qt/qt_display.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

constexpr ULONG kRun = WM_USER + 1;  // mp1: a std::function<void()>* to run and delete
// Control ids that come back in the low word of WM_COMMAND's mp1.
constexpr USHORT kOkId = 101;
constexpr USHORT kCancelId = 102;

// What the program's windows received, for the test thread to look at.
struct Received {
    HWND hwnd = 0;
    ULONG msg = 0;
    ULONG mp1 = 0;
    ULONG mp2 = 0;
    SWP frame;  // WM_SIZE: the frame's position as the program sees it then
};

// The program thread adds entries and the test thread reads them; every access holds the mutex.
class Journal {
  public:
    void add(const Received& r) {
        std::lock_guard lock(mutex_);
        received_.push_back(r);
    }
    bool any(const std::function<bool(const Received&)>& match) const {
        std::lock_guard lock(mutex_);
        // The match runs under the lock, so it must not call back into the journal or it would
        // deadlock on the non-recursive mutex.
        return std::any_of(received_.begin(), received_.end(), match);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Received> received_;
};

// Global, so that window procedures, which get no pointer to the test, can record into it; SetUp
// clears it for each test.
Journal journal;
// Holds the frame's previous procedure, stored on the program thread and read on every frame
// message.
std::atomic<PFNWP> frameProc{nullptr};

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case kRun: {
            // unique_ptr takes ownership of the function allocated by Program::post, so it is
            // deleted after it runs, even if it throws.
            std::unique_ptr<std::function<void()>> fn(
                static_cast<std::function<void()>*>(PVOIDFROMMP(mp1)));
            (*fn)();
            return nullptr;
        }
        case WM_PAINT: {
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            GpiErase(hps);
            // In core coordinates: left 200, bottom 150, right 260, top 200. The paint test
            // expects the right and top edges to be left unfilled.
            RECTL box{200, 150, 260, 200};
            WinFillRect(hps, &box, CLR_RED);
            GpiSetColor(hps, CLR_BLUE);
            // A horizontal line at the core's y = 100, from x 10 to 150.
            POINTL from{10, 100}, to{150, 100};
            GpiMove(hps, &from);
            GpiLine(hps, &to);
            WinEndPaint(hps);
            return nullptr;
        }
        case WM_SIZE: {
            Received r{hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), SWP{}};
            // The frame's position is read while WM_SIZE is handled, so the test can check the
            // core already knew the frame's new rectangle by then.
            WinQueryWindowPos(WinQueryWindow(hwnd, QW_PARENT), &r.frame);
            journal.add(r);
            return nullptr;
        }
        case WM_COMMAND:
        case WM_CHAR:
        case WM_CLOSE:
            // Recorded first, then given default handling; the close test relies on that handling
            // to end the loop after WM_CLOSE.
            journal.add({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), SWP{}});
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Records WM_SYSCOMMAND and then passes every message on to the saved frame procedure.
MRESULT FrameProbe(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSCOMMAND) {
        journal.add({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), SWP{}});
    }
    return frameProc.load()(hwnd, msg, mp1, mp2);
}

// The program: a frame "Kelvo test" at (30, 100), 400 by 300, whose client holds two push
// buttons, and a message loop that runs until WM_QUIT.
class Program {
  public:
    // thread_ is declared last, so the atomics it reads are initialised before run() starts.
    Program() : thread_([this] { run(); }) {}
    ~Program() { stop(); }

    // Ends the loop if it still runs, serving the GUI thread until the program has finished.
    void stop() {
        // A second stop(), as in the destructor after an explicit one, returns here because the
        // thread was already joined.
        if (!thread_.joinable()) {
            return;
        }
        // WM_QUIT is posted only once the queue exists and the loop has not finished yet.
        if (HMQ hmq = hmq_.load(); hmq != 0 && !finished()) {
            WinPostQueueMsg(hmq, WM_QUIT, nullptr, nullptr);
        }
        // join follows only after the loop has finished, so it does not block for long.
        EXPECT_TRUE(WaitUntil([this] { return finished(); }));
        thread_.join();
    }

    // Runs `fn` on the program thread between two messages; does not wait for it.
    void post(std::function<void()> fn) {
        // The function is allocated here and freed by ClientProc's kRun case.
        WinPostMsg(client, kRun, MPFROMP(new std::function<void()>(std::move(fn))), nullptr);
    }

    bool ready() const { return ready_.load(); }
    bool finished() const { return finished_.load(); }

    // Set on the program thread before ready_ becomes true; the test reads them only after
    // ready().
    std::atomic<HWND> frame{0}, client{0}, ok{0}, cancel{0};

  private:
    void run() {
        HAB hab = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab, 0);
        WinRegisterClass(hab, "QtTestClient", ClientProc, CS_SIZEREDRAW, 8);
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        HWND c = 0;
        HWND f =
            WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "QtTestClient", "Kelvo test", 0, 0, 0, &c);
        // Subclassed before the frame is shown, so the probe sees every WM_SYSCOMMAND.
        frameProc = WinSubclassWindow(f, FrameProbe);
        ok = WinCreateWindow(c, WC_BUTTON, "~OK", WS_VISIBLE, 10, 10, 80, 30, c, HWND_TOP, kOkId,
                             nullptr, nullptr);
        cancel = WinCreateWindow(c, WC_BUTTON, "Can~cel", WS_VISIBLE, 100, 10, 80, 30, c, HWND_TOP,
                                 kCancelId, nullptr, nullptr);
        // The core's y of 100 is the frame's bottom edge, so the Qt top is screen height - 100 -
        // 300.
        WinSetWindowPos(f, HWND_TOP, 30, 100, 400, 300,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        frame = f;
        client = c;
        // Set only after the handles are stored, so a thread that sees ready() also sees the
        // handles.
        ready_ = true;
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab, &qmsg);
        }
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab);
        finished_ = true;
    }

    std::atomic<HMQ> hmq_{0};
    std::atomic<bool> ready_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

class QtDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Entries from an earlier test must not satisfy this test's any() checks.
        journal.clear();
        SetDisplay(&display_);
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(WaitUntil([this] {
            // The frame handle is only read once ready() holds.
            QWidget* frame = program_->ready() ? widget(program_->frame) : nullptr;
            return frame != nullptr && frame->isVisible();
        }));
    }
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
    }

    QWidget* widget(HWND hwnd) const { return display_.widgetFor(hwnd); }
    static int ScreenHeight() { return QGuiApplication::primaryScreen()->geometry().height(); }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

TEST_F(QtDisplayTest, FrameIsATopLevelWidgetPlacedWithYFlipped) {
    QWidget* frame = widget(program_->frame);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->windowTitle(), "Kelvo test");
    // With a 1080-pixel screen, the expected top is 1080 - 100 - 300 = 680.
    EXPECT_TRUE(WaitUntil(
        [&] { return frame->geometry() == QRect(30, ScreenHeight() - 100 - 300, 400, 300); }));

    // Without decorations of our own, the client fills the frame.
    QWidget* client = widget(program_->client);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->parentWidget(), frame);
    EXPECT_TRUE(WaitUntil([&] { return client->geometry() == QRect(0, 0, 400, 300); }));

    struct ButtonCase {
        HWND hwnd;
        QString text;
        QRect geometry;  // in the 300-pixel-high client, the core's (x, 10) at the bottom
    } buttons[] = {
        {program_->ok, "&OK", QRect(10, 260, 80, 30)},
        {program_->cancel, "Can&cel", QRect(100, 260, 80, 30)},
    };
    for (const ButtonCase& b : buttons) {
        // A WC_BUTTON shows up as a QPushButton, and the core's tilde mnemonic becomes Qt's
        // ampersand.
        auto* button = qobject_cast<QPushButton*>(widget(b.hwnd));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), client);
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->geometry(), b.geometry);
        EXPECT_TRUE(button->isVisible());
    }
}

TEST_F(QtDisplayTest, ClickOnAButtonReachesTheOwnerAsCommand) {
    struct Case {
        HWND hwnd;
        USHORT id;
    } cases[] = {{program_->cancel, kCancelId}, {program_->ok, kOkId}};
    for (const Case& c : cases) {
        auto* button = qobject_cast<QPushButton*>(widget(c.hwnd));
        ASSERT_NE(button, nullptr);
        // The journal is not cleared between the buttons; the ids tell their entries apart.
        button->click();
        EXPECT_TRUE(WaitUntil([&] {
            return journal.any([&](const Received& r) {
                // The control id is in mp1's low word and the command source in mp2's low word.
                return r.hwnd == program_->client && r.msg == WM_COMMAND &&
                       (r.mp1 & 0xFFFF) == c.id && (r.mp2 & 0xFFFF) == CMDSRC_PUSHBUTTON;
            });
        })) << "button "
            << c.id;
    }
}

TEST_F(QtDisplayTest, ClientShowsItsPaintListFlipped) {
    QWidget* client = widget(program_->client);
    ASSERT_TRUE(WaitUntil([&] { return client->geometry().height() == 300; }));
    // The red box is x 200..259, y 150..199 in the core: Qt rows 100..149.
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QImage image;
    // A grab holds device pixels: at a scale factor each point covers several.
    auto colorAt = [&](QPoint at) { return image.pixelColor(at * image.devicePixelRatio()); };
    ASSERT_TRUE(WaitUntil([&] {
        image = client->grab().toImage();
        // Waits until the paint has reached the screen, not just until the client exists.
        return colorAt({200, 149}) == red;
    }));
    struct Case {
        QPoint at;
        QColor color;
    } cases[] = {
        {{200, 149}, red},
        {{259, 100}, red},                 // corners
        {{260, 120}, WindowBackground()},  // right edge excluded
        {{230, 99}, WindowBackground()},   // top edge excluded
        {{230, 150}, WindowBackground()},  // below the bottom
        {{80, 199}, blue},                 // the line at the core's y = 100
        {{80, 198}, WindowBackground()},
        {{80, 200}, WindowBackground()},
    };
    // A core row y shows at Qt row 299 - y in the 300-high client: the box's core rows 150 and 199
    // become Qt rows 149 and 100, and the line at core y 100 becomes row 199.
    for (const Case& c : cases) {
        EXPECT_EQ(colorAt(c.at), c.color) << c.at.x() << ", " << c.at.y();
    }
}

TEST_F(QtDisplayTest, UserMoveAndSizeReachTheCore) {
    QWidget* frame = widget(program_->frame);
    QWidget* client = widget(program_->client);
    ASSERT_TRUE(WaitUntil([&] { return client->geometry().height() == 300; }));

    // As a window manager would: the widget moves first, the core learns of it.
    const QRect moved(60, 80, 420, 250);
    // The test moves the widget directly, as a window manager would.
    frame->setGeometry(moved);
    const LONG coreY = ScreenHeight() - 80 - 250;
    EXPECT_TRUE(WaitUntil([&] {
        return journal.any([&](const Received& r) {
            return r.hwnd == program_->client && r.msg == WM_SIZE &&
                   r.mp2 == (420u | (250u << 16)) && r.frame.x == 60 && r.frame.y == coreY &&
                   r.frame.cx == 420 && r.frame.cy == 250;
        });
    }));

    // The core's echo leaves the frame where the user put it; the client and its buttons follow
    // the new height.
    EXPECT_TRUE(WaitUntil([&] { return client->geometry() == QRect(0, 0, 420, 250); }));
    EXPECT_EQ(frame->geometry(), moved);
    // In the 250-high client, the button at core y 10 with height 30 has its Qt top at 250 - 10 -
    // 30 = 210.
    EXPECT_EQ(widget(program_->ok)->geometry(), QRect(10, 210, 80, 30));
}

// Records every geometry a widget takes.
class GeometryLog : public QObject {
  public:
    // The filter is installed on construction and removed in the destructor, so the log must not
    // outlive the widget.
    explicit GeometryLog(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~GeometryLog() override { widget_->removeEventFilter(this); }
    std::vector<QRect> geometries;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
            geometries.push_back(widget_->geometry());
        }
        // Returning false lets the widget still handle every move and resize.
        return false;
    }

  private:
    QWidget* widget_;
};

TEST_F(QtDisplayTest, CoreEchoesOfEarlierUserMovesDoNotPullTheFrameBack) {
    QWidget* frame = widget(program_->frame);
    QWidget* client = widget(program_->client);
    ASSERT_TRUE(WaitUntil([&] { return client->geometry().height() == 300; }));

    // Two moves before the program has seen the first: its echo of the first arrives late.
    const QRect first(50, 60, 300, 200), second(70, 90, 350, 220);
    // The log starts before both moves, so every geometry they cause is recorded.
    GeometryLog log(frame);
    frame->setGeometry(first);
    frame->setGeometry(second);
    ASSERT_TRUE(WaitUntil([&] { return client->geometry() == QRect(0, 0, 350, 220); }));
    EXPECT_EQ(frame->geometry(), second);
    // After the first time the frame reached the second rectangle, it must never show the first
    // one again.
    auto reachedSecond = std::find(log.geometries.begin(), log.geometries.end(), second);
    ASSERT_NE(reachedSecond, log.geometries.end());
    EXPECT_EQ(std::find(reachedSecond, log.geometries.end(), first), log.geometries.end())
        << "the frame went back to the first rectangle after the second";
}

TEST_F(QtDisplayTest, ClosingTheFrameAsksTheProgramWhichEndsItsLoop) {
    QWidget* frame = widget(program_->frame);
    // close() returns false because the close is left to the program, which then gets SC_CLOSE
    // through the frame and WM_CLOSE on its client.
    EXPECT_FALSE(frame->close());  // the program decides
    EXPECT_TRUE(WaitUntil([&] { return program_->finished(); }));
    EXPECT_TRUE(journal.any([&](const Received& r) {
        return r.hwnd == program_->frame && r.msg == WM_SYSCOMMAND && r.mp1 == SC_CLOSE &&
               r.mp2 == (CMDSRC_MENU | (FALSE << 16));
    }));
    EXPECT_TRUE(journal.any(
        [&](const Received& r) { return r.hwnd == program_->client && r.msg == WM_CLOSE; }));
    // The program's windows went with its queue.
    EXPECT_TRUE(WaitUntil([&] { return widget(program_->frame) == nullptr; }));
    EXPECT_EQ(widget(program_->ok), nullptr);
}

TEST_F(QtDisplayTest, ProgramChangesFollowOnScreen) {
    HWND frame = program_->frame, ok = program_->ok, cancel = program_->cancel;
    HWND client = program_->client;
    // All the changes run in one posted function on the program thread, one after another.
    program_->post([=] {
        WinSetWindowText(frame, "Renamed");
        WinSetWindowText(ok, "~Yes");
        WinEnableWindow(ok, FALSE);
        WinShowWindow(cancel, FALSE);
        const char font[] = "12.Courier";
        // sizeof includes the terminating NUL of the font name.
        WinSetPresParam(client, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    });
    EXPECT_TRUE(WaitUntil([&] { return widget(frame)->windowTitle() == "Renamed"; }));
    EXPECT_TRUE(WaitUntil([&] { return !widget(cancel)->isVisible(); }));
    auto* button = qobject_cast<QPushButton*>(widget(ok));
    // The core's "~Yes" shows as Qt's "&Yes".
    EXPECT_EQ(button->text(), "&Yes");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(WaitUntil([&] { return widget(client)->font().pointSize() == 12; }));
    EXPECT_EQ(widget(client)->font(), FontFromName("12.Courier"));

    program_->post([=] { WinDestroyWindow(cancel); });
    EXPECT_TRUE(WaitUntil([&] { return widget(cancel) == nullptr; }));
    EXPECT_NE(widget(ok), nullptr);
}

TEST_F(QtDisplayTest, KeysOnTheClientArriveAsCharMessages) {
    QWidget* client = widget(program_->client);
    // A key with text arrives as KC_CHAR, with the character in mp2.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(client, &a);
    // F5 has no text, so it arrives as a virtual key, with VK_F5 in mp2's high word.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &f5);
    EXPECT_TRUE(WaitUntil([&] {
        return journal.any([&](const Received& r) {
            return r.hwnd == program_->client && r.msg == WM_CHAR && (r.mp1 & 0xFFFF) == KC_CHAR &&
                   r.mp2 == 'a';
        });
    }));
    EXPECT_TRUE(WaitUntil([&] {
        return journal.any([&](const Received& r) {
            return r.hwnd == program_->client && r.msg == WM_CHAR &&
                   (r.mp1 & 0xFFFF) == KC_VIRTUALKEY && r.mp2 == (ULONG(VK_F5) << 16);
        });
    }));

    // The shift key's state is kept for the program to query.
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(client, &shiftDown);
    // sendEvent delivers the event synchronously, so the key state can be checked at once; bit
    // 0x8000 marks the key as down.
    EXPECT_NE(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &shiftUp);
    EXPECT_EQ(WinGetKeyState(HWND_DESKTOP, VK_SHIFT) & 0x8000, 0);
}

TEST_F(QtDisplayTest, PointerPositionIsKeptInDesktopCoordinates) {
    QWidget* client = widget(program_->client);
    // Only the global position (120, 200) counts; the local (5, 5) is ignored.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(120, 200), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(client, &move);
    POINTL at;
    WinQueryPointerPos(HWND_DESKTOP, &at);
    EXPECT_EQ(at.x, 120);
    // Core rows count up from the bottom row 0: with a 1080-pixel screen, Qt row 200 is core y
    // 879.
    EXPECT_EQ(at.y, ScreenHeight() - 1 - 200);
}

TEST_F(QtDisplayTest, ProgramThreadMeasuresWithTheScreensFonts) {
    struct Measured {
        FontMetrics metrics;
        SIZEL extent;
        LONG screenCx = 0;
        // Starts at -1, so a value that was never written cannot pass for 0.
        LONG titleBar = -1;
    };
    auto measured = std::make_shared<Measured>();
    std::atomic<bool> done{false};
    program_->post([measured, &done] {
        measured->metrics = CurrentDisplay().fontMetrics("10.Courier");
        measured->extent = CurrentDisplay().textExtent("10.Courier", "Kelvo");
        measured->screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        measured->titleBar = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
    QFontMetrics fm(FontFromName("10.Courier"));
    EXPECT_EQ(measured->metrics.height, fm.height());
    EXPECT_EQ(measured->metrics.ascent, fm.ascent());
    EXPECT_EQ(measured->metrics.descent, fm.descent());
    EXPECT_EQ(measured->metrics.averageCharWidth, fm.averageCharWidth());
    EXPECT_EQ(measured->extent.cx, fm.horizontalAdvance("Kelvo"));
    EXPECT_EQ(measured->extent.cy, fm.height());
    EXPECT_EQ(measured->screenCx, QGuiApplication::primaryScreen()->geometry().width());
    // The display reports no title bar height, in line with the first test, where the client fills
    // the whole frame.
    EXPECT_EQ(measured->titleBar, 0);
    // The GUI thread itself measures without queuing to itself.
    EXPECT_EQ(display_.fontMetrics("10.Courier").height, fm.height());
}

}  // namespace
}  // namespace kelvo::testing
