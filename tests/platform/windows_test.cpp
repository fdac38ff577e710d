// Windows, frames and buttons as the display shows them, and the calls that change them.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

class WithScreen : public ::testing::Test {
  protected:
    // The display is installed before any window exists, and since it is declared before `thread`,
    // it is built first and destroyed last.
    void SetUp() override { SetDisplay(&display); }
    // The thread is stopped before the display is removed, so the window loop's own teardown
    // (destroying its runner window, freeing its queue) still runs with the display installed.
    void TearDown() override {
        thread.stop();
        SetDisplay(nullptr);
    }
    ScriptedDisplay display;
    WindowThread thread;
};

TEST_F(WithScreen, DestroyingAWindowDestroysItsChildrenFirst) {
    // Guards `destroyed`, which the window procedures append to while the test thread reads it
    // afterwards.
    std::mutex m;
    std::vector<std::string> destroyed;
    auto recorder = [&](const char* name) {
        // `name` is copied into the procedure because it is a parameter of `recorder` and dies
        // when `recorder` returns; `m` and `destroyed` live in the test and are taken by
        // reference.
        return ProbeFn([&, name](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == WM_DESTROY) {
                std::lock_guard lock(m);
                destroyed.emplace_back(name);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        });
    };
    // The three procedures are passed to `CreateProbe` by address, so they stay in scope for as
    // long as the windows live.
    ProbeFn top = recorder("top"), child = recorder("child"), grandchild = recorder("grandchild");
    // All three windows are created inside `run`, so they belong to the window thread; only the
    // top handle comes back, and the others are found by id.
    HWND hwnd = thread.run([&] {
        HWND t = CreateProbe(&top, HWND_DESKTOP, WS_VISIBLE, 0, 100, 100);
        HWND c = CreateProbe(&child, t, WS_VISIBLE, 5, 50, 50);
        CreateProbe(&grandchild, c, WS_VISIBLE, 6, 10, 10);
        return t;
    });
    // One screen entry per window, children included.
    EXPECT_EQ(display.screen().windows.size(), 3u);
    HWND c = WinWindowFromID(hwnd, 5);
    ASSERT_NE(c, 0u);
    // Taken before the destroy so the grandchild's handle can be checked afterwards.
    HWND g = WinWindowFromID(c, 6);
    // A destroy asked from another thread is carried out on the window's own thread.
    EXPECT_TRUE(WinDestroyWindow(hwnd));
    // Deepest first: each child receives WM_DESTROY before its parent.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"grandchild", "child", "top"}));
    EXPECT_FALSE(WinIsWindow(0, c));
    EXPECT_FALSE(WinIsWindow(0, g));
    EXPECT_TRUE(display.screen().windows.empty());
}

// A nonzero answer to WM_CREATE refuses the creation: the create call returns 0 and nothing
// reaches the screen.
TEST_F(WithScreen, AWindowThatRefusesCreationIsNotCreated) {
    ProbeFn refuse = [](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        // Every message other than WM_CREATE gets a null answer, with no default processing.
        return msg == WM_CREATE ? MRFROMLONG(TRUE) : nullptr;
    };
    EXPECT_EQ(thread.run([&] { return CreateProbe(&refuse, HWND_DESKTOP); }), 0u);
    EXPECT_TRUE(display.screen().windows.empty());
}

// A procedure that destroys its own window while handling WM_CREATE: whatever it answers, the
// creation fails, the dead handle is never handed out and the window is gone from the screen.
TEST_F(WithScreen, AWindowDestroyedInItsOwnCreateIsNotCreated) {
    struct Case {
        const char* name;
        MRESULT answer;
    };
    // Both a null (accepting) answer and a TRUE (refusing) answer are checked, and each gets its
    // own counter and procedure.
    for (const Case& c : {Case{"accepts", nullptr}, Case{"refuses", MRFROMLONG(TRUE)}}) {
        SCOPED_TRACE(c.name);
        int destroyMessages = 0;
        // `c` and `destroyMessages` are captured by reference; the procedure runs on the window
        // thread while the test thread is blocked in `run`, and `run` waits for the task's result,
        // so the counter is read only after the procedure is done.
        ProbeFn selfDestroy = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == WM_CREATE) {
                WinDestroyWindow(hwnd);
                return c.answer;
            }
            if (msg == WM_DESTROY) {
                ++destroyMessages;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        };
        HWND hwnd = thread.run(
            [&] { return CreateProbe(&selfDestroy, HWND_DESKTOP, WS_VISIBLE, 0, 100, 100); });
        EXPECT_EQ(hwnd, 0u);
        // Exactly one WM_DESTROY: the destroy inside WM_CREATE is not followed by a second one
        // when the creation then fails.
        EXPECT_EQ(destroyMessages, 1);
        EXPECT_TRUE(display.screen().windows.empty());
    }
}

TEST_F(WithScreen, StateChangesFromAnyThreadReachTheScreen) {
    ProbeFn plain = [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefWindowProc(h, msg, mp1, mp2);
    };
    // Style 0 leaves the window hidden, which the next line checks.
    HWND hwnd = thread.run([&] { return CreateProbe(&plain, HWND_DESKTOP, 0, 0, 100, 50); });
    EXPECT_FALSE(display.screen().find(hwnd)->visible);

    // These three changes are made from the test thread, not from the window's thread.
    EXPECT_TRUE(WinSetWindowText(hwnd, "Title"));
    EXPECT_TRUE(WinSetWindowPos(hwnd, HWND_TOP, 30, 100, 550, 300,
                                SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
    EXPECT_TRUE(WinEnableWindow(hwnd, FALSE));
    // `w` points into this copy, so it stays valid while `s` is in scope; a pointer into the
    // temporary returned by `display.screen()` would not.
    Screen s = display.screen();
    const ScreenWindow* w = s.find(hwnd);
    EXPECT_EQ(w->text, "Title");
    EXPECT_TRUE(w->visible);
    EXPECT_FALSE(w->enabled);
    EXPECT_EQ((std::vector<LONG>{w->x, w->y, w->cx, w->cy}),
              (std::vector<LONG>{30, 100, 550, 300}));

    // Three bytes hold two characters and the terminator: "Title" comes back as "Ti", and the
    // count of 2 excludes the terminator.
    char text[3] = {};
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof text, text), 2);
    EXPECT_STREQ(text, "Ti");  // cut to the buffer, always terminated
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
    EXPECT_EQ(swp.cx, 550);
    EXPECT_FALSE(WinIsWindowEnabled(hwnd));

    // `sizeof font` counts the terminating zero, so 8 bytes are stored, and 8 is what the query
    // reports.
    const char font[] = "10.Helv";
    EXPECT_TRUE(WinSetPresParam(hwnd, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font)));
    char back[32] = {};
    ULONG found = 0;
    EXPECT_EQ(WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof back, back, 0),
              sizeof font);
    EXPECT_STREQ(back, "10.Helv");
    // `found` reports which attribute id matched the query.
    EXPECT_EQ(found, PP_FONTNAMESIZE);
    // The stored bytes include the terminator, which is why `.data()` reads as a C string.
    EXPECT_STREQ(display.screen().find(hwnd)->presParams.at(PP_FONTNAMESIZE).data(), "10.Helv");
    WinDestroyWindow(hwnd);
}

TEST_F(WithScreen, WindowWordsAndSubclassing) {
    // These are static because `sub` must convert to a plain PFNWP function pointer, and a lambda
    // with captures cannot; `calls` is cleared because a static keeps its contents across repeated
    // runs of the test.
    static std::vector<std::string> calls;
    calls.clear();
    static PFNWP previous = nullptr;
    ProbeFn base = [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_USER) {
            calls.push_back("base");
            return MRFROMLONG(1);
        }
        return WinDefWindowProc(h, msg, mp1, mp2);
    };
    HWND hwnd = thread.run([&] { return CreateProbe(&base); });
    PFNWP sub = [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_USER) {
            calls.push_back("sub");
        }
        return previous(h, msg, mp1, mp2);
    };
    // Subclassing returns the procedure it replaced; `sub` forwards to it through `previous`, so
    // the two procedures form a chain.
    previous = WinSubclassWindow(hwnd, sub);
    EXPECT_EQ(previous, &ProbeProc);
    // WM_USER goes through `sub` first and then `base`, and `base`'s answer of 1 comes back
    // through `sub` unchanged.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, nullptr, nullptr)), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"sub", "base"}));
    // QWL_USER still holds the address of the probe procedure object given at creation, so
    // subclassing did not disturb the window words.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &base);
    EXPECT_FALSE(WinSetWindowPtr(hwnd, 64, nullptr));  // past the class's words
    WinDestroyWindow(hwnd);
}

class FrameTest : public WithScreen {
  protected:
    // A class procedure is a plain function and cannot capture anything, so it reaches the fixture
    // through the static `current`; it locks `m` because it runs on the window thread while the
    // test thread reads the same vectors.
    static MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        FrameTest* self = current;
        std::lock_guard lock(self->m);
        self->clientMessages.push_back(msg);
        if (msg == WM_CREATE) {
            // Records the parent as the client sees it during its own WM_CREATE.
            self->parentAtCreate = WinQueryWindow(hwnd, QW_PARENT);
        }
        if (msg == WM_SIZE) {
            // WM_SIZE carries the new size in mp2, width in the low word and height in the high
            // word.
            self->lastSize = {SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)};
        }
        if (msg == WM_PAINT) {
            // The paint is one erase plus one filled rectangle, so the client's display list has
            // exactly two operations, in that order.
            HPS hps = WinBeginPaint(hwnd, 0, nullptr);
            GpiErase(hps);
            RECTL band{0, 0, 20, 10};
            WinFillRect(hps, &band, CLR_PALEGRAY);
            WinEndPaint(hps);
            return nullptr;
        }
        if (msg == WM_COMMAND) {
            // The low word of mp1 holds the command id, and the low word of mp2 holds the source
            // of the command.
            self->commands.push_back(SHORT1FROMMP(mp1));
            self->commandSources.push_back(SHORT1FROMMP(mp2));
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    HWND createFrame(HWND* client) {
        // `current` must be set before creation, because WM_CREATE reaches `ClientProc` from
        // inside `WinCreateStdWindow`.
        current = this;
        return thread.run([&] {
            // The class reserves 4 window bytes, and CS_SIZEREDRAW is set; the 4000 passed below
            // shows up as the frame's `resourceId`.
            WinRegisterClass(0, "TestClient", ClientProc, CS_SIZEREDRAW, 4);
            ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
            return WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TestClient", "Frame title", 0, 0,
                                      4000, client);
        });
    }
    bool sawMessage(ULONG msg) {
        std::lock_guard lock(m);
        return std::find(clientMessages.begin(), clientMessages.end(), msg) != clientMessages.end();
    }

    // Only one fixture at a time can own `current`; it is a single slot shared by every FrameTest.
    static inline FrameTest* current = nullptr;
    std::mutex m;
    std::vector<ULONG> clientMessages;
    std::vector<USHORT> commands, commandSources;
    HWND parentAtCreate = 0;
    std::pair<USHORT, USHORT> lastSize;
};

TEST_F(FrameTest, AFrameHasItsClientLaidOutInsideItsBorders) {
    HWND client = 0;
    HWND frame = createFrame(&client);
    ASSERT_NE(frame, 0u);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    EXPECT_EQ(parentAtCreate, frame);  // the client's creation ran inside the frame's
    // The frame stays hidden until the SWP_SHOW below.
    EXPECT_FALSE(display.screen().find(frame)->visible);
    EXPECT_EQ(display.screen().find(frame)->info.kind, WindowKind::Frame);
    EXPECT_EQ(display.screen().find(frame)->info.resourceId, 4000u);

    WinSetWindowPos(frame, HWND_TOP, 30, 100, 550, 300, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    // This is the client rectangle the frame should leave for a 550 by 300 frame with a title bar
    // and a sizing border.
    RECTL expected = FrameClientRect(FCF_TITLEBAR | FCF_SIZEBORDER, 550, 300, false);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(client, &swp));
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}),
              (std::vector<LONG>{expected.xLeft, expected.yBottom, expected.xRight - expected.xLeft,
                                 expected.yTop - expected.yBottom}));
    // The client was told its new width through WM_SIZE.
    EXPECT_EQ(lastSize.first, expected.xRight - expected.xLeft);
    // Shown and sized: the client paints, and the screen has its list.
    ASSERT_TRUE(display.waitFor([&](const Screen& s) {
        const ScreenWindow* w = s.find(client);
        return w != nullptr && w->paintCount > 0;
    }));
    DisplayList paint = display.screen().find(client)->paint;
    // These are the two operations drawn in ClientProc's WM_PAINT.
    ASSERT_EQ(paint.size(), 2u);
    EXPECT_EQ(paint[0].kind, PaintOp::Kind::Erase);
    EXPECT_EQ(paint[1].kind, PaintOp::Kind::FillRect);
    EXPECT_EQ(paint[1].color, CLR_PALEGRAY);

    // A user's move and size reaches the frame and the client's layout.
    display.moveSize(frame, 10, 20, 400, 200);
    // A move and size made by the user arrives through the window thread, so the test polls the
    // screen until the new width shows.
    ASSERT_TRUE(display.waitFor([&](const Screen& s) { return s.find(frame)->cx == 400; }));
    ASSERT_TRUE(WinQueryWindowPos(frame, &swp));
    EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}),
              (std::vector<LONG>{10, 20, 400, 200}));
    ASSERT_TRUE(WinQueryWindowPos(client, &swp));
    // The client loses one border on each side: with a left inset of 4, it would be 400 - 8 = 392
    // wide.
    EXPECT_EQ(swp.cx, 400 - 2 * expected.xLeft);
    WinDestroyWindow(frame);
}

TEST_F(FrameTest, MessagesForTheFrameReachItsClientAndClosingEndsTheLoop) {
    HWND client = 0;
    HWND frame = createFrame(&client);
    // A message sent to the frame is passed on to the client, whose default answer is 0.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_USER + 3, nullptr, nullptr)), 0u);
    EXPECT_TRUE(sawMessage(WM_USER + 3));
    // Closing here acts like the user closing the window from the screen, so WM_CLOSE arrives on
    // the window thread and is awaited with polling.
    display.close(frame);
    ASSERT_TRUE(Eventually([&] { return sawMessage(WM_CLOSE); }));
    // The client's default answer to closing ends the thread's loop.
    thread.stop();
    EXPECT_FALSE(WinIsWindow(0, frame));
}

TEST_F(FrameTest, APushButtonClickReachesItsOwnerAsACommand) {
    HWND client = 0;
    createFrame(&client);
    HWND button = thread.run([&] {
        // The client is both parent and owner, so clicks arrive as WM_COMMAND 103 in ClientProc;
        // the mnemonic tilde stays in the text as given.
        return WinCreateWindow(client, WC_BUTTON, "~Add", WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 26,
                               client, HWND_TOP, 103, nullptr, nullptr);
    });
    HWND disabled = thread.run([&] {
        return WinCreateWindow(client, WC_BUTTON, "Off", WS_VISIBLE | WS_DISABLED, 70, 5, 60, 26,
                               client, HWND_TOP, 104, nullptr, nullptr);
    });
    Screen s = display.screen();
    EXPECT_EQ(s.child(client, 103), button);
    EXPECT_EQ(s.find(button)->text, "~Add");
    EXPECT_EQ(s.find(button)->info.kind, WindowKind::Button);
    EXPECT_FALSE(s.find(disabled)->enabled);

    // The click on the disabled button must produce nothing, while the click and the space key
    // each produce one command; a command from the disabled button would show up as 104.
    display.click(disabled);
    display.click(button);
    display.key(button, VK_SPACE);
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m);
        return commands.size() >= 2;
    }));
    // The lock stays held while the vectors are compared, since the window thread could still be
    // appending to them.
    std::lock_guard lock(m);
    EXPECT_EQ(commands, (std::vector<USHORT>{103, 103}));
    EXPECT_EQ(commandSources, (std::vector<USHORT>{CMDSRC_PUSHBUTTON, CMDSRC_PUSHBUTTON}));
}

TEST_F(WithScreen, MappingPointsBetweenWindows) {
    ProbeFn plain = [](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefWindowProc(h, msg, mp1, mp2);
    };
    // The top window is at (100, 50) on the desktop and the child at (10, 20) inside it.
    auto [top, child] = thread.run([&] {
        HWND t = CreateProbe(&plain, HWND_DESKTOP, 0, 0, 200, 200);
        WinSetWindowPos(t, 0, 100, 50, 200, 200, SWP_MOVE);
        HWND c = CreateProbe(&plain, t, 0, 1, 50, 50);
        WinSetWindowPos(c, 0, 10, 20, 50, 50, SWP_MOVE);
        return std::pair{t, c};
    });
    POINTL p[2] = {{0, 0}, {5, 5}};
    // Child point (0, 0) maps to (100 + 10, 50 + 20) = (110, 70), and (5, 5) maps to (115, 75).
    ASSERT_TRUE(WinMapWindowPoints(child, HWND_DESKTOP, p, 2));
    EXPECT_EQ(p[0].x, 110);
    EXPECT_EQ(p[0].y, 70);
    EXPECT_EQ(p[1].x, 115);
    // Only the first point is mapped back: desktop (110, 70) minus the top window's (100, 50)
    // gives (10, 20).
    ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, top, p, 1));
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 20);
    WinDestroyWindow(top);
}

}  // namespace
}  // namespace kelvo::testing
