// Sending and posting across threads, the order of retrieval, and dead handles.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// Two message numbers above WM_USER, so they cannot collide with system messages; each probe below
// acts on one or both and treats everything else as ordinary traffic.
constexpr ULONG kAsk = WM_USER + 1;
constexpr ULONG kAnswer = WM_USER + 2;

// The probe lives on B and receives kAsk first from the test's own queue-less thread, then from
// thread A; both answers must be doubled (21 gives 42, 5 gives 10), and the doubling must have run
// on B's thread.
TEST(CrossThreadSend, ReturnsTheReceiversResultComputedOnItsThread) {
    WindowThread b;
    std::thread::id ranOn;
    ProbeFn fn = [&](HWND, ULONG msg, MPARAM mp1, MPARAM) -> MRESULT {
        if (msg != kAsk) {
            return nullptr;
        }
        ranOn = std::this_thread::get_id();
        return MRFROMLONG(LONGFROMMP(mp1) * 2);
    };
    HWND hwnd = b.run([&] { return CreateProbe(&fn); });
    std::thread::id bThread = b.run([] { return std::this_thread::get_id(); });

    // From a thread without a queue and from one with a queue.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, kAsk, MPFROMLONG(21), nullptr)), 42u);
    // A owns a queue, unlike the main thread, so this covers the second kind of sender.
    WindowThread a;
    EXPECT_EQ(a.run([&] { return LONGFROMMR(WinSendMsg(hwnd, kAsk, MPFROMLONG(5), nullptr)); }),
              10u);
    EXPECT_EQ(ranOn, bThread);
    // Destroyed on B, its owner, while fn is still alive.
    b.run([&] { WinDestroyWindow(hwnd); });
}

// A sends to B, and B's handler sends back to A while A is still blocked in its own send; the
// answer 8 (A's 7 plus B's 1) can only arrive if a blocked sender handles sends made to its
// windows.
TEST(CrossThreadSend, NestedSendBackToTheSenderCompletes) {
    WindowThread a, b;
    HWND aWindow = 0;
    ProbeFn aFn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        return msg == kAnswer ? MRFROMLONG(7) : nullptr;
    };
    ProbeFn bFn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg != kAsk) {
            return nullptr;
        }
        // B asks A while A waits for B.
        return MRFROMLONG(LONGFROMMR(WinSendMsg(aWindow, kAnswer, nullptr, nullptr)) + 1);
    };
    aWindow = a.run([&] { return CreateProbe(&aFn); });
    HWND bWindow = b.run([&] { return CreateProbe(&bFn); });
    EXPECT_EQ(a.run([&] { return LONGFROMMR(WinSendMsg(bWindow, kAsk, nullptr, nullptr)); }), 8u);
    // Both directions at once, many times: neither side may deadlock.
    std::atomic<int> done{0};
    // t1 makes A send to B, and t2 makes B send to A, 200 times each and at the same time, so
    // sends in both directions overlap in every order.
    std::thread t1([&] {
        for (int i = 0; i < 200; ++i) {
            a.run([&] { return WinSendMsg(bWindow, kAsk, nullptr, nullptr); });
        }
        ++done;
    });
    std::thread t2([&] {
        for (int i = 0; i < 200; ++i) {
            b.run([&] { return WinSendMsg(aWindow, kAnswer, nullptr, nullptr); });
        }
        ++done;
    });
    t1.join();
    t2.join();
    // A deadlock would hang at the joins rather than fail here; reaching 2 shows that both loops
    // ran to the end.
    EXPECT_EQ(done.load(), 2);
    a.run([&] { WinDestroyWindow(aWindow); });
    b.run([&] { WinDestroyWindow(bWindow); });
}

// Three threads: A blocks in a send to B, B's handler waits for C, and C sends to A, so the test
// passes only if A answers C while A is blocked.
TEST(CrossThreadSend, ABlockedSenderCarriesOutMessagesSentToItsOwnWindows) {
    WindowThread a, b, c;
    std::atomic<bool> cGotAnswer{false};
    ProbeFn aFn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        return msg == kAnswer ? MRFROMLONG(99) : nullptr;
    };
    HWND aWindow = a.run([&] { return CreateProbe(&aFn); });
    // B's handler returns only after a third thread's send to A has been answered, which can
    // happen only while A is blocked in its send to B.
    ProbeFn bFn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg != kAsk) {
            return nullptr;
        }
        // B's reply, 1 or 0, carries to the main thread whether C's send to A was answered before
        // Eventually gave up.
        bool answered = Eventually([&] { return cGotAnswer.load(); });
        return MRFROMLONG(answered ? 1 : 0);
    };
    HWND bWindow = b.run([&] { return CreateProbe(&bFn); });
    std::thread fromC([&] {
        c.run([&] {
            // A predicate that is never true turns Eventually into a 20 ms pause, giving A time to
            // enter its send to B before C sends to A.
            Eventually([&] { return false; }, std::chrono::milliseconds(20));
            ULONG answer = LONGFROMMR(WinSendMsg(aWindow, kAnswer, nullptr, nullptr));
            // 99 is aFn's reply to kAnswer, so true here means A's own procedure ran.
            cGotAnswer = answer == 99;
            return 0;
        });
    });
    // The 1 comes from B's handler, which shows that C's answer arrived while A was still inside
    // this very send.
    EXPECT_EQ(a.run([&] { return LONGFROMMR(WinSendMsg(bWindow, kAsk, nullptr, nullptr)); }), 1u);
    fromC.join();
    a.run([&] { WinDestroyWindow(aWindow); });
    b.run([&] { WinDestroyWindow(bWindow); });
}

TEST(CrossThreadSend, ToAQueueThatClosesReturnsZeroInsteadOfHanging) {
    WindowThread b;
    std::atomic<bool> entered{false};
    // Fetched up front so that the handler can destroy its own thread's queue from inside a
    // message.
    HMQ queue = b.queue();
    ProbeFn fn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg == kAnswer) {
            return MRFROMLONG(5);
        }
        if (msg == kAsk) {
            // Close the queue while another thread's message still waits in it.
            entered = true;
            // The handler waits until the QS_SENDMSG bit reports a sent message pending, which is
            // the waiter's kAnswer, and only then closes the queue under it.
            Eventually([] { return (WinQueryQueueStatus(HWND_DESKTOP) & QS_SENDMSG) != 0; });
            WinDestroyMsgQueue(queue);
        }
        return nullptr;
    };
    HWND hwnd = b.run([&] { return CreateProbe(&fn); });
    // The first send blocks until the handler returns, so it runs on a thread of its own.
    std::thread first([&] { WinSendMsg(hwnd, kAsk, nullptr, nullptr); });
    // Makes sure kAsk is already being handled, so kAnswer must queue behind it instead of being
    // answered at once.
    ASSERT_TRUE(Eventually([&] { return entered.load(); }));
    std::atomic<bool> returned{false};
    MRESULT second = MRFROMLONG(1);
    std::thread waiter([&] {
        second = WinSendMsg(hwnd, kAnswer, nullptr, nullptr);
        returned = true;
    });
    // This is the core check: the waiting sender returns instead of hanging once its target queue
    // is gone.
    EXPECT_TRUE(Eventually([&] { return returned.load(); }));
    first.join();
    waiter.join();
    EXPECT_EQ(second, nullptr);
    // Closing the queue also ended the window, so later sends to its handle return nullptr.
    EXPECT_FALSE(WinIsWindow(0, hwnd));
    EXPECT_EQ(WinSendMsg(hwnd, kAnswer, nullptr, nullptr), nullptr);
}

TEST(PostedMessages, ArriveInPostingOrderFromEachThread) {
    WindowThread b;
    std::mutex m;
    std::vector<std::pair<ULONG, ULONG>> seen;  // (poster, number)
    ProbeFn fn = [&](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == kAsk) {
            // Locked because the main thread reads seen inside Eventually while B appends to it.
            std::lock_guard lock(m);
            seen.emplace_back(LONGFROMMP(mp1), LONGFROMMP(mp2));
        }
        return nullptr;
    };
    HWND hwnd = b.run([&] { return CreateProbe(&fn); });
    constexpr ULONG kCount = 2000;
    std::vector<std::thread> posters;
    for (ULONG p = 0; p < 3; ++p) {
        // p is captured by value because the loop variable changes before the thread runs.
        posters.emplace_back([&, p] {
            for (ULONG i = 0; i < kCount; ++i) {
                ASSERT_TRUE(WinPostMsg(hwnd, kAsk, MPFROMLONG(p), MPFROMLONG(i)));
            }
        });
    }
    for (auto& t : posters) {
        t.join();
    }
    // All 3 × 2000 = 6000 posts must arrive before the order is checked.
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m);
        return seen.size() == 3 * kCount;
    }));
    // next[p] is the number expected next from poster p; messages from different posters may
    // interleave freely, but each poster's numbers must read 0, 1, 2 and so on.
    std::vector<ULONG> next(3, 0);
    for (auto [poster, number] : seen) {
        ASSERT_EQ(number, next[poster]) << "poster " << poster;
        ++next[poster];
    }
    b.run([&] { WinDestroyWindow(hwnd); });
}

TEST(DeadHandles, SendPostAndQueriesOnADestroyedWindowDoNothing) {
    WindowThread b;
    std::atomic<int> calls{0};
    ProbeFn fn = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        if (msg == kAsk) {
            ++calls;
            return MRFROMLONG(1);
        }
        return nullptr;
    };
    HWND hwnd = b.run([&] { return CreateProbe(&fn); });
    // Destroyed on its owner thread; every call after this one uses the stale handle from the main
    // thread.
    b.run([&] { return WinDestroyWindow(hwnd); });
    EXPECT_FALSE(WinIsWindow(0, hwnd));
    EXPECT_EQ(WinSendMsg(hwnd, kAsk, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinPostMsg(hwnd, kAsk, nullptr, nullptr));
    EXPECT_FALSE(WinSetWindowText(hwnd, "x"));
    EXPECT_FALSE(WinDestroyWindow(hwnd));
    // Same-thread sends too, and the slot's next window gets a new handle.
    std::vector<HWND> later = b.run([&] {
        std::vector<HWND> created;
        for (int i = 0; i < 50; ++i) {
            // The new windows may reuse the destroyed window's slot, but they must get handles
            // different from hwnd, so the stale handle cannot reach them.
            HWND h = CreateProbe(&fn);
            created.push_back(h);
            WinDestroyWindow(h);
            // A same-thread send to a window just destroyed must not reach fn.
            WinSendMsg(h, kAsk, nullptr, nullptr);
        }
        return created;
    });
    for (HWND h : later) {
        EXPECT_NE(h, hwnd);
    }
    EXPECT_EQ(calls.load(), 0);
}

TEST(Retrieval, PaintComesAfterPostedMessagesAndOncePerBurst) {
    WindowThread b;
    std::mutex m;
    std::vector<ULONG> order;
    ProbeFn fn = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (msg == WM_PAINT || msg == kAsk || msg == WM_TIMER) {
            std::lock_guard lock(m);
            order.push_back(msg == kAsk ? LONGFROMMP(mp1) : msg);
        }
        if (msg == WM_TIMER) {
            // Stopping timer 1 on its first tick keeps WM_TIMER to one entry.
            WinStopTimer(0, hwnd, 1);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
    HWND hwnd = b.run([&] {
        HWND h = CreateProbe(&fn, HWND_OBJECT, 0, 0, 10, 10);
        WinStartTimer(0, h, 1, 1);
        // Three invalidations are interleaved with two posts; the expected order puts both posts
        // first, then a single WM_PAINT, then WM_TIMER.
        WinInvalidateRect(h, nullptr, FALSE);
        WinPostMsg(h, kAsk, MPFROMLONG(1), nullptr);
        WinInvalidateRect(h, nullptr, FALSE);
        WinPostMsg(h, kAsk, MPFROMLONG(2), nullptr);
        WinInvalidateRect(h, nullptr, FALSE);
        // Let the timer fall due before the loop looks again.
        Eventually([] { return false; }, std::chrono::milliseconds(5));
        return h;
    });
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m);
        return order.size() >= 4;
    }));
    {
        std::lock_guard lock(m);
        EXPECT_EQ(order, (std::vector<ULONG>{1, 2, WM_PAINT, WM_TIMER}));
    }
    // A new invalidation is a new burst.
    b.run([&] { return WinInvalidateRect(hwnd, nullptr, FALSE); });
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m);
        return order.size() == 5;
    }));
    b.run([&] { return WinDestroyWindow(hwnd); });
}

// The whole loop runs on a thread of its own, because this test sets up its own anchor block and
// queue in place of a WindowThread.
TEST(Retrieval, GetMsgIsFalseOnQuitAndCloseEndsTheLoopByDefault) {
    HAB hab = 0;
    std::vector<ULONG> seen;
    std::thread t([&] {
        hab = WinInitialize(0);
        HMQ hmq = WinCreateMsgQueue(hab, 0);
        ProbeFn fn = [&](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
            if (msg == kAsk) {
                seen.push_back(msg);
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        };
        HWND hwnd = CreateProbe(&fn);
        // kAsk is posted ahead of WM_CLOSE; the default procedure's reply to WM_CLOSE is expected
        // to end the loop.
        WinPostMsg(hwnd, kAsk, nullptr, nullptr);
        WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab, &qmsg);
        }
        seen.push_back(qmsg.msg);
        WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    });
    t.join();
    EXPECT_EQ(seen, (std::vector<ULONG>{kAsk, WM_QUIT}));
}

}  // namespace
}  // namespace kelvo::testing
