// The spin button as a model: limits and value set by the program (silently), stepped or typed
// by the user (told as SPBN_CHANGE), typed text refused unless it is a whole number within the
// limits, and the value read back as a number or as text.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/advanced_control_constants.h"
#include "platform/core/builtin_classes.h"
#include "platform/core/spin_button_constants.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// Id given to the spin button every test here drives; it equals the id of the spin button on the
// 2730 settings page, whose style the fixture also uses.
constexpr USHORT kId = 2736;

// All windows are created and destroyed on one window thread. Messages are sent from the test
// thread, and scripted input goes through the display. The owner's recorder runs on the window
// thread and fills changes_, so changes_ is only touched under mutex.
class SpinButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplay(&display);
        // The owner is a visible probe window on the desktop. It receives the spin buttons'
        // WM_CONTROL notifications because create makes it both parent and owner.
        owner = thread.run(
            [&] { return CreateProbe(&recorder, HWND_DESKTOP, WS_VISIBLE, 0, 400, 300); });
        spin = create(SPBS_MASTER | SPBS_ALLCHARACTERS, kId);
        ASSERT_NE(spin, 0u);
        // Limits are passed as upper, then lower, so the spin button starts with the range 0 to
        // 99.
        ASSERT_EQ(send(spin, SPBM_SETLIMITS, MPFROMLONG(99), MPFROMLONG(0)), TRUE);
    }
    void TearDown() override {
        thread.run([&] { WinDestroyWindow(owner); });
        // The display is unset only after the thread has stopped, so no code left on that thread
        // can reach it.
        thread.stop();
        SetDisplay(nullptr);
    }

    HWND create(ULONG style, USHORT id) {
        return thread.run([&] {
            return WinCreateWindow(owner, WC_SPINBUTTON, "", WS_VISIBLE | WS_TABSTOP | style, 0, 0,
                                   50, 20, owner, HWND_TOP, id, nullptr, nullptr);
        });
    }
    static ULONG send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        // The reply is read as a LONG and handed back unsigned, so it compares directly with TRUE
        // and FALSE.
        return LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2));
    }
    static LONG value(HWND hwnd) {
        // The seed is a value no test expects, so a query that writes nothing fails the
        // comparison. A size of 0 with SPBQ_DONOTUPDATE reads the held number without taking text
        // from the field.
        LONG v = -12345;
        EXPECT_EQ(send(hwnd, SPBM_QUERYVALUE, MPFROMP(&v), MPFROM2SHORT(0, SPBQ_DONOTUPDATE)),
                  TRUE);
        return v;
    }
    static std::string text(HWND hwnd, USHORT size) {
        // The buffer is prefilled with '?' and read back up to the first NUL, so the result is
        // exactly what the control terminated within size bytes.
        std::string buffer(size, '?');
        send(hwnd, SPBM_QUERYVALUE, MPFROMP(buffer.data()), MPFROM2SHORT(size, SPBQ_UPDATEIFVALID));
        return buffer.c_str();
    }
    SpinButtonView shown(HWND hwnd) {
        const Screen s = display.screen();
        // Reads the spin button's view from a snapshot of what the display last drew.
        return s.find(hwnd)->spin;
    }
    std::vector<LONG> changes() {
        // The lock is needed because the recorder appends from the window thread. Returning a copy
        // lets the caller compare without holding the lock.
        std::lock_guard lock(mutex);
        return changes_;
    }
    void drain() {
        // Serves as a barrier after scripted input: it returns only once the window thread has run
        // this empty task.
        thread.run([] {});
    }

    ScriptedDisplay display;
    WindowThread thread;
    HWND owner = 0;
    HWND spin = 0;
    std::mutex mutex;
    std::vector<LONG> changes_;  // the value told with each SPBN_CHANGE
    ProbeFn recorder = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // The high half of mp1 is the notification code and mp2 is the spin button's handle. The
        // value is read at once, so each entry is the value right after that change.
        if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == SPBN_CHANGE) {
            std::lock_guard lock(mutex);
            changes_.push_back(value(HWNDFROMMP(mp2)));
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
};

TEST_F(SpinButtonTest, TheProgramSetsLimitsAndValuesSilentlyInsideTheLimits) {
    struct Case {
        LONG asked;
        LONG kept;
    };
    // 120 and -3 lie outside 0..99 and are clamped to 99 and 0. The view compares lower limit,
    // upper limit and value.
    const Case cases[] = {{42, 42}, {0, 0}, {99, 99}, {120, 99}, {-3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(static_cast<ULONG>(c.asked))), TRUE);
        EXPECT_EQ(value(spin), c.kept) << c.asked;
        EXPECT_EQ(shown(spin), (SpinButtonView{0, 99, c.kept})) << c.asked;
    }
    // New limits take the value inside them; crossed limits are refused.
    send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(50));
    // Setting limits 3 and 1 while the value is 50 moves the value down to the new upper limit, 3.
    EXPECT_EQ(send(spin, SPBM_SETLIMITS, MPFROMLONG(3), MPFROMLONG(1)), TRUE);
    EXPECT_EQ(value(spin), 3);
    EXPECT_EQ(send(spin, SPBM_SETLIMITS, MPFROMLONG(1), MPFROMLONG(3)), FALSE);
    LONG upper = 0, lower = 0;
    send(spin, SPBM_QUERYLIMITS, MPFROMP(&upper), MPFROMP(&lower));
    EXPECT_EQ(upper, 3);
    EXPECT_EQ(lower, 1);
    drain();
    // Every value so far was set by the program, so no SPBN_CHANGE may have been sent.
    EXPECT_TRUE(changes().empty());
}

TEST_F(SpinButtonTest, TheValueReadsAsTextCutToTheBuffer) {
    send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(57));
    // A 4-byte buffer holds 57 and its NUL. 2 bytes leave room for one digit, and 1 byte only for
    // the terminator.
    EXPECT_EQ(text(spin, 4), "57");
    EXPECT_EQ(text(spin, 2), "5");
    EXPECT_EQ(text(spin, 1), "");
    EXPECT_EQ(send(spin, SPBM_QUERYVALUE, nullptr, MPFROM2SHORT(0, 0)), static_cast<ULONG>(FALSE));
}

TEST_F(SpinButtonTest, TypedTextIsTakenOnlyAsAWholeNumberWithinTheLimits) {
    send(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(20));
    struct Case {
        const char* typed;
        LONG kept;  // the value afterwards
    };
    // The cases run in order, each starting from the previous value. A refused text such as 100,
    // 12abc or 3.5 leaves the value unchanged. 99999999999 overflows a LONG and is refused too.
    const Case cases[] = {
        {"7", 7},   {"007", 7}, {" 42 ", 42}, {"+5", 5},
        {"99", 99}, {"0", 0},   {"100", 0},   {"-1", 0},
        {"abc", 0}, {"", 0},    {"12abc", 0}, {"1 2", 0},
        {"3.5", 0}, {"64", 64}, {"128", 64},  {"99999999999", 64},
    };
    std::vector<LONG> told;
    LONG before = 20;
    for (const Case& c : cases) {
        display.editText(spin, c.typed);
        drain();
        EXPECT_EQ(value(spin), c.kept) << '"' << c.typed << '"';
        EXPECT_EQ(shown(spin).value, c.kept) << '"' << c.typed << '"';
        // A notification is expected only when the value actually changes, so typing 007 while the
        // value is 7 sends nothing.
        if (c.kept != before) {
            told.push_back(c.kept);
        }
        before = c.kept;
    }
    EXPECT_EQ(changes(), told);
}

TEST_F(SpinButtonTest, ArrowsStepWithinTheLimitsAndAReadOnlyFieldTakesNoTypedText) {
    // A second spin button with its own id and the range 1 to 3. Only it gets input, so every
    // notification in this test comes from it.
    const HWND level = create(SPBS_MASTER | SPBS_READONLY | SPBS_JUSTCENTER, 2205);
    send(level, SPBM_SETLIMITS, MPFROMLONG(3), MPFROMLONG(1));
    send(level, SPBM_SETCURRENTVALUE, MPFROMLONG(2));
    display.key(level, VK_UP);     // 3
    display.key(level, VK_UP);     // stays at the upper limit
    display.editText(level, "1");  // refused: read-only
    drain();
    EXPECT_EQ(value(level), 3);
    display.key(level, VK_DOWN);  // 2
    display.spinTo(level, 1);     // the screen's arrow
    display.spinTo(level, 9);     // beyond: the upper limit
    drain();
    EXPECT_EQ(value(level), 3);
    EXPECT_EQ(shown(level), (SpinButtonView{1, 3, 3}));
    // Up to 3, down to 2, the arrow to 1, and the clamp back to 3. The VK_UP at the limit and the
    // refused text send nothing.
    EXPECT_EQ(changes(), (std::vector<LONG>{3, 2, 1, 3}));
}

}  // namespace
}  // namespace kelvo::testing
