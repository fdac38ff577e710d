// The member viewer as a user meets it, against the real unzip: the marked members listed, the
// selected one's text shown whole, two viewers in their slots, the clipboard, and closing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/control_constants.h"
#include "platform/core/window_system.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/viewer_support.h"

namespace kelvo::testing {
namespace {

// Appends numbered CRLF lines until the text reaches at least 100000 bytes, so the last line can
// take it a little past that. It builds the same text on every call, which lets the member's
// content and its expected display each call it separately.
std::string BigText() {
    std::string text;
    for (int i = 0; text.size() < 100000; ++i) {
        text += "line " + std::to_string(i) + " of a member much larger than one block\r\n";
    }
    return text;
}

// Drops a carriage return only where a line feed follows it, so "a\r\nb\r" becomes "a\nb\r". This
// gives the text expected in the viewer for a member written with CRLF endings.
std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

// Each helper takes its own copy of the scripted screen, so a window pointer it finds is only
// valid inside that helper.
class ViewerTest : public ProgramFixture {
  public:
    // Exact match on the row's text, so "a1.txt" never stands in for "a[1].txt"; the first
    // matching row wins and -1 means the name is not listed.
    int rowOf(const std::string& name) const {
        const Screen s = display.screen();
        const auto& rows = ContainerOn(s)->rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].text == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Gives the selected rows in container order, not the order they were marked. The viewer's
    // list is compared against this order.
    std::vector<std::string> markedInOrder() const {
        std::vector<std::string> names;
        const Screen s = display.screen();
        for (const ContainerRow& row : ContainerOn(s)->rows) {
            if (row.selected) {
                names.push_back(row.text);
            }
        }
        return names;
    }

    // An ASSERT here leaves only this helper, not the calling test. A name given twice selects the
    // same row again, so the selected count never reaches names.size() and the wait fails.
    void mark(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << "[" << name << "] is not shown";
            display.selectRow(AppGlobals.hwndContainer, row, 1);
        }
        ASSERT_TRUE(
            Until(display, [&](const Screen&) { return markedInOrder().size() == names.size(); }));
    }

    // Waits for the viewer titled "View N - ARCHIVE" to be shown; 0 when it never is.
    HWND waitForViewer(int slot, const std::string& archive) {
        const std::string title = "View " + std::to_string(slot) + " - " + archive;
        HWND frame = 0;
        // The lambda keeps the last frame found with this title, and that is what gets returned.
        Until(display, [&](const Screen& s) {
            frame = s.frameTitled(title);
            return frame != 0 && s.shown(frame);
        });
        return frame;
    }

    HWND textArea(HWND frame) const {
        const Screen s = display.screen();
        // The first MLE among the client's children, or 0 if there is none.
        return ChildOfKind(s, ClientOf(s, frame), WindowKind::Mle);
    }
    HWND memberList(HWND frame) const {
        const Screen s = display.screen();
        // The first list box among the client's children, or 0 if there is none.
        return ChildOfKind(s, ClientOf(s, frame), WindowKind::ListBox);
    }

    bool waitForText(HWND mle, const std::string& text) {
        // A window that cannot be found yet counts as not matching, and the polling goes on.
        return Until(display, [&](const Screen& s) {
            const ScreenWindow* w = s.find(mle);
            return w != nullptr && w->text == text;
        });
    }

    bool viewOffered() const {
        const Screen s = display.screen();  // the window found lives in this copy
        const ScreenWindow* button =
            s.find(AppGlobals.hwndToolButton[button_id::kView - button_id::kFirst]);
        return button != nullptr && button->enabled;
    }
};

// Names a shell, a pattern or an option parser would misread, each beside a member that such a
// misreading would show instead.
TEST_F(ViewerTest, ListsTheMarkedMembersAndShowsEachOnesWholeText) {
    // Member name to stored content. Each name is one a shell glob, a pattern or an option parser
    // could take for a decoy below.
    const std::map<std::string, std::string> targets = {
        {"crlf.txt", "one\r\ntwo\r\n"},
        {"big.txt", BigText()},
        {"with blank.txt", "content of with blank"},
        {"a[1].txt", "content of a[1]"},
        {"star*.txt", "content of star*"},
        {"-x", "content of -x"},
        {"Größe.txt", "content of Größe"},
        {"dos.txt", "M\x81hle\r\n"},
    };
    // What the viewer should display for each member: CR before LF removed, and dos.txt's byte
    // turned into its UTF-8 form.
    const std::map<std::string, std::string> shown = {
        {"crlf.txt", "one\ntwo\n"},
        {"big.txt", WithoutCarriageReturns(BigText())},
        {"with blank.txt", "content of with blank"},
        {"a[1].txt", "content of a[1]"},
        {"star*.txt", "content of star*"},
        {"-x", "content of -x"},
        {"Größe.txt", "content of Größe"},
        {"dos.txt", "M\xC3\xBChle\n"},  // code page 437's u-umlaut
    };
    std::map<std::string, std::string> files = targets;
    // Decoys are added to the archive but never marked. If a name is misread, the viewer shows
    // "decoy ..." and the text comparison fails.
    for (const char* decoy : {"a1.txt", "starX.txt", "x", "with"}) {
        files[decoy] = std::string("decoy ") + decoy;
    }
    const std::string archive = makeArchive("names.zip", files);
    KelvoRun run(display, {"-i", settings, archive});
    // The listing has to include the decoys, so the wait counts every file in the archive.
    ASSERT_TRUE(run.waitForListing(files.size()));
    std::vector<std::string> names;
    // These names come in map key order. Only the membership matters here, because the expected
    // order is read back from the container.
    for (const auto& [name, text] : targets) {
        names.push_back(name);
    }
    mark(names);
    const std::vector<std::string> order = markedInOrder();

    // With members marked, F8 opens viewer slot 1.
    display.key(AppGlobals.hwndClient, VK_F8);
    const HWND frame = waitForViewer(1, archive);
    ASSERT_NE(frame, 0u);
    const HWND list = memberList(frame);
    const HWND mle = textArea(frame);
    ASSERT_NE(list, 0u);
    ASSERT_NE(mle, 0u);
    EXPECT_TRUE(display.screen().find(mle)->readOnly);
    // The first member is shown at once, once the list is filled.
    EXPECT_TRUE(waitForText(mle, shown.at(order[0]))) << order[0];
    // The viewer lists exactly the marked members, in the container's order.
    EXPECT_EQ(display.screen().find(list)->items, order);

    // Goes from last to first, so every selection moves away from the member already shown.
    // Starting at order[0] would pass without anything changing. The "i-- > 0" form stops at 0
    // without the unsigned index wrapping.
    for (std::size_t i = order.size(); i-- > 0;) {
        SCOPED_TRACE(order[i]);
        display.selectItem(list, static_cast<LONG>(i));
        EXPECT_TRUE(waitForText(mle, shown.at(order[i])))
            << "shown: [" << display.screen().find(mle)->text.substr(0, 200) << "]";
    }
}

TEST_F(ViewerTest, TwoViewersTakeTheirSlotsAndSlotOneIsReusedWhileSlotTwoStays) {
    // Each slot gets its own place and fonts, saved before the run starts, so the test can tell
    // which slot a viewer took.
    SettingsRecord record;
    record.view1 = WindowPlace{10, 300, 400, 200};
    record.view2 = WindowPlace{420, 310, 410, 210};
    record.viewer1TextFont = "9.System Monospaced";
    record.viewer1ListboxFont = "7.Courier";
    record.viewer2TextFont = "12.Courier";
    record.viewer2ListboxFont = "11.Helv";
    ASSERT_TRUE(SaveSettings(record, SettingsFilePath(settings), SaveGroups::all(), nullptr));
    const std::string archive = makeArchive("two.zip", {{"a.txt", "A"}, {"b.txt", "B"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));
    mark({"a.txt"});
    // The View button is offered only once something is marked. The test waits for it before
    // pressing F8.
    EXPECT_TRUE(Until(display, [&](const Screen&) { return viewOffered(); }));

    struct Slot {
        int number;
        WindowPlace place;
        std::string textFont, listFont;
    };
    const Slot slots[] = {{1, record.view1, "9.System Monospaced", "7.Courier"},
                          {2, record.view2, "12.Courier", "11.Helv"}};
    HWND frames[2] = {};
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.number);
        // With a.txt still marked, the first F8 opens slot 1 and the second opens slot 2, and both
        // show "A".
        display.key(AppGlobals.hwndClient, VK_F8);
        frames[slot.number - 1] = waitForViewer(slot.number, archive);
        ASSERT_NE(frames[slot.number - 1], 0u);
        const Screen s = display.screen();
        const ScreenWindow* f = s.find(frames[slot.number - 1]);
        EXPECT_EQ((WindowPlace{f->x, f->y, f->cx, f->cy}), slot.place);
        EXPECT_EQ(FontOf(s.find(textArea(frames[slot.number - 1]))), slot.textFont);
        EXPECT_EQ(FontOf(s.find(memberList(frames[slot.number - 1]))), slot.listFont);
        EXPECT_TRUE(waitForText(textArea(frames[slot.number - 1]), "A"));
    }
    EXPECT_EQ(AppGlobals.cViewers.load(), 2);
    // With two viewers open, View is no longer offered.
    EXPECT_TRUE(Until(display, [&](const Screen&) { return !viewOffered(); }));
    // With both open: F8 opens nothing, Enter on a record beeps.
    const int beeps = display.screen().beeps;
    // F8 here opens nothing. Enter on b.txt is expected to add exactly one beep, and the viewer
    // count stays at 2.
    display.key(AppGlobals.hwndClient, VK_F8);
    display.enterRow(AppGlobals.hwndContainer, rowOf("b.txt"));
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return s.beeps == beeps + 1; }));
    EXPECT_EQ(AppGlobals.cViewers.load(), 2);

    // Closing slot 1 frees it: View is offered again and the count drops to 1.
    display.close(frames[0]);
    EXPECT_TRUE(Until(display, [&](const Screen& s) { return !s.shown(frames[0]); }));
    EXPECT_TRUE(Until(display, [&](const Screen&) { return viewOffered(); }));
    EXPECT_EQ(AppGlobals.cViewers.load(), 1);
    // Enter on a record opens the next one, in slot 1 again, beside slot 2.
    display.enterRow(AppGlobals.hwndContainer, rowOf("a.txt"));
    // The reopened viewer takes slot 1's saved place and text font, and slot 2's frame stays
    // shown.
    const HWND again = waitForViewer(1, archive);
    ASSERT_NE(again, 0u);
    const Screen s = display.screen();
    const ScreenWindow* f = s.find(again);
    EXPECT_EQ((WindowPlace{f->x, f->y, f->cx, f->cy}), record.view1);
    EXPECT_EQ(FontOf(s.find(textArea(again))), "9.System Monospaced");
    EXPECT_TRUE(s.shown(frames[1]));
    EXPECT_EQ(AppGlobals.cViewers.load(), 2);
}

TEST_F(ViewerTest, ClipboardButtonCopiesTheSelectedText) {
    const std::string archive = makeArchive("clip.zip", {{"crlf.txt", "one\r\ntwo\r\n"}});
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    mark({"crlf.txt"});
    display.key(AppGlobals.hwndClient, VK_F8);
    const HWND frame = waitForViewer(1, archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    ASSERT_TRUE(waitForText(mle, "one\ntwo\n"));
    // The clipboard is seeded first, so the final check can only pass on text the button copied.
    CurrentDisplay().setClipboardText("before");
    // In "one\ntwo\n", offsets 2 to 7 with the end excluded cover "e\ntwo". The copy keeps the LF
    // with no CR put back.
    WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(7));
    const Screen s = display.screen();
    display.click(s.child(ClientOf(s, frame), viewer_id::kClipboard));
    EXPECT_TRUE(Until(display, [](const Screen&) {
        return CurrentDisplay().clipboardText() == "e\ntwo";
    })) << CurrentDisplay().clipboardText();
}

// unzip cannot show an encrypted member without its password: its message is the text, and it
// never waits for a password to be typed.
TEST_F(ViewerTest, AMemberThatCannotBeReadShowsUnzipsMessage) {
    // The extra argument is an option for building the archive, so s.txt is stored under a
    // password.
    const std::string archive = makeArchive("secret.zip", {{"s.txt", "secret"}}, "-P pw");
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(1));
    mark({"s.txt"});
    display.key(AppGlobals.hwndClient, VK_F8);
    const HWND frame = waitForViewer(1, archive);
    ASSERT_NE(frame, 0u);
    const HWND mle = textArea(frame);
    EXPECT_TRUE(Until(display, [&](const Screen& s) {
        return s.find(mle)->text.find("skipping: s.txt") != std::string::npos;
    })) << display.screen().find(mle)->text;
    // The member's plain text must never reach the viewer.
    EXPECT_EQ(display.screen().find(mle)->text.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::testing
