// The standard controls as models: what the program's messages and the user's input do to their
// state, what the owner hears (only the user's changes, and LN_SELECT), and what the screen shows.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/display/scripted/scripted_display.h"
#include "probe_window.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

using Note = std::pair<USHORT, USHORT>;  // control id, notify code

// Counts reports, so that tests see how often the display heard of a change.
class CountingDisplay : public ScriptedDisplay {
  public:
    // Counts the report for this window before passing it on, so the scripted screen still gets
    // the text; tests read the count before and after an action to see how many reports it caused.
    void windowText(HWND hwnd, const std::string& text) override {
        count(textReports_, hwnd);
        ScriptedDisplay::windowText(hwnd, text);
    }
    // Counted the same way as text reports; AListFilledInOnePassReachesTheScreenOnce expects
    // exactly one such report for 2000 inserts.
    void listItems(HWND hwnd, const std::vector<std::string>& items) override {
        count(itemReports_, hwnd);
        ScriptedDisplay::listItems(hwnd, items);
    }
    int textReports(HWND hwnd) const { return get(textReports_, hwnd); }
    int itemReports(HWND hwnd) const { return get(itemReports_, hwnd); }

  private:
    // Takes the lock because reports come in on the window thread while tests read the counts from
    // their own thread; operator[] starts an unseen window at zero before the increment.
    void count(std::map<HWND, int>& counts, HWND hwnd) {
        std::lock_guard lock(mutex_);
        ++counts[hwnd];
    }
    // Uses find rather than operator[], so a query for a window never reported returns 0 and adds
    // no entry.
    int get(const std::map<HWND, int>& counts, HWND hwnd) const {
        std::lock_guard lock(mutex_);
        auto it = counts.find(hwnd);
        return it == counts.end() ? 0 : it->second;
    }
    // Mutable so the const getters can lock it; it guards both maps.
    mutable std::mutex mutex_;
    std::map<HWND, int> textReports_;
    std::map<HWND, int> itemReports_;
};

// Controls on a window thread, owned by a probe that records what it hears.
class Controls : public ::testing::Test {
  protected:
    // The display is installed before the probe is created, so the owner's first reports already
    // reach this display. The probe is made inside thread.run, so it lives on the window thread
    // that later handles the user's input.
    void SetUp() override {
        SetDisplay(&display);
        owner = thread.run(
            [&] { return CreateProbe(&recorder, HWND_DESKTOP, WS_VISIBLE, 0, 400, 300); });
    }
    // Undoes SetUp in reverse order: the owner is destroyed on its own thread while that thread
    // still runs, and only then is the thread stopped and the display detached.
    void TearDown() override {
        thread.run([&] { WinDestroyWindow(owner); });
        thread.stop();
        SetDisplay(nullptr);
    }

    // Each control is a visible child of the probe and also owned by it, so its WM_CONTROL notes
    // and passed-on WM_CHAR keys land in recorder. The id is how notes tell controls apart, so
    // each test gives each control a distinct one.
    HWND create(PCSZ windowClass, ULONG style, USHORT id, PCSZ text = "") {
        return thread.run([&] {
            return WinCreateWindow(owner, windowClass, text, style | WS_VISIBLE, 0, 0, 100, 20,
                                   owner, HWND_TOP, id, nullptr, nullptr);
        });
    }
    // Everything posted to the thread so far (the user's input) has been handled.
    void drain() {
        thread.run([] {});
    }
    // Returns a copy taken under the lock, so a comparison never races with the recorder appending
    // on the window thread.
    std::vector<Note> notes() {
        std::lock_guard lock(mutex);
        return notes_;
    }
    std::vector<USHORT> keysHeard() {
        std::lock_guard lock(mutex);
        return keys_;
    }
    // Lets a loop case or a later phase of a test see only the notes that follow it.
    void forgetNotes() {
        std::lock_guard lock(mutex);
        notes_.clear();
    }
    // The buffer becomes a std::string up to its first NUL; the texts in these tests are far
    // shorter than 256 bytes.
    std::string text(HWND hwnd) {
        char buffer[256];
        WinQueryWindowText(hwnd, sizeof buffer, buffer);
        return buffer;
    }
    // The snapshot is kept in the member screen so the returned reference stays valid until the
    // next call; find's result is dereferenced unchecked, so hwnd must be on the screen.
    const ScreenWindow& shown(HWND hwnd) {
        screen = display.screen();
        return *screen.find(hwnd);
    }
    // Gives the whole 32-bit result, for answers such as TRUE/FALSE, counts and lengths.
    LONG send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return static_cast<LONG>(LONGFROMMR(WinSendMsg(hwnd, msg, mp1, mp2)));
    }
    // Keeps only the low 16 bits as a signed value, so answers such as LIT_NONE or a
    // BM_QUERYCHECKINDEX of -1 compare as negative numbers.
    SHORT sendShort(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd, msg, mp1, mp2)));
    }

    CountingDisplay display;
    WindowThread thread;
    // Zero until SetUp has created the probe.
    HWND owner = 0;
    // Holds the last snapshot taken by shown.
    Screen screen;
    // Guards notes_ and keys_, which recorder writes on the window thread and the getters read on
    // the test thread.
    std::mutex mutex;
    std::vector<Note> notes_;
    std::vector<USHORT> keys_;  // virtual keys of key-downs that reached the owner
    // Runs as the owner's procedure under the lock. For WM_CONTROL it stores the id from mp1's low
    // word and the notify code from its high word. For WM_CHAR it records only key-downs, taking
    // the virtual key from mp2's high word, and answers TRUE for downs and ups alike. Every other
    // message goes to WinDefWindowProc.
    ProbeFn recorder = [this](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
        std::lock_guard lock(mutex);
        if (msg == WM_CONTROL) {
            notes_.emplace_back(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return nullptr;
        }
        if (msg == WM_CHAR) {
            if ((SHORT1FROMMP(mp1) & KC_KEYUP) == 0) {
                keys_.push_back(SHORT2FROMMP(mp2));
            }
            return MRFROMLONG(TRUE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    };
};

// Builds n equal notes, e.g. Times(5, {20, EN_CHANGE}) for five typed characters; n of zero gives
// an empty vector.
std::vector<Note> Times(int n, Note note) {
    return std::vector<Note>(static_cast<std::size_t>(n), note);
}

// Buttons.

TEST_F(Controls, AUserClickChangesTheAutomaticFormsAndTellsTheOwner) {
    // Style of the button, how many times the user clicks it, and the check state expected
    // afterwards.
    struct Case {
        ULONG style;
        int clicks;
        USHORT state;
    };
    // The manual styles stay at 0 however often they are clicked. BS_AUTOCHECKBOX toggles 0→1→0.
    // BS_AUTO3STATE cycles 0→1→2→0, so two clicks give 2 and three give 0. An auto radio button
    // stays at 1 on its second click.
    const Case cases[] = {
        {BS_CHECKBOX, 1, 0},    {BS_AUTOCHECKBOX, 1, 1},    {BS_AUTOCHECKBOX, 2, 0},
        {BS_3STATE, 1, 0},      {BS_AUTO3STATE, 2, 2},      {BS_AUTO3STATE, 3, 0},
        {BS_RADIOBUTTON, 1, 0}, {BS_AUTORADIOBUTTON, 2, 1},
    };
    // Incremented before each create, so the ids run 101 to 108 and each case's notes name only
    // its own button.
    USHORT id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << ", clicks " << c.clicks);
        forgetNotes();
        // WS_GROUP puts each button in a group of its own, so an auto radio button from an earlier
        // case cannot uncheck this one.
        HWND button = create(WC_BUTTON, c.style | WS_GROUP, ++id);
        for (int i = 0; i < c.clicks; ++i) {
            display.click(button);
        }
        drain();
        // The model's state and the screen's must agree.
        EXPECT_EQ(sendShort(button, BM_QUERYCHECK), c.state);
        EXPECT_EQ(shown(button).checked, c.state);
        // Each click sends one BN_CLICKED, even when the state does not change, as with the manual
        // styles.
        EXPECT_EQ(notes(), Times(c.clicks, {id, BN_CLICKED}));
    }
}

// Group a is a1, a2, box and a3; b1 carries WS_GROUP, so it starts group b with b2.
TEST_F(Controls, AnAutoRadioButtonUnchecksOnlyTheOthersOfItsGroup) {
    HWND a1 = create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 1);
    HWND a2 = create(WC_BUTTON, BS_AUTORADIOBUTTON, 2);
    HWND box = create(WC_BUTTON, BS_AUTOCHECKBOX, 3);  // in the group, but no radio button
    HWND a3 = create(WC_BUTTON, BS_AUTORADIOBUTTON, 4);
    HWND b1 = create(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 5);
    HWND b2 = create(WC_BUTTON, BS_AUTORADIOBUTTON, 6);
    // a1 and b1 are radio buttons in different groups, so the program can check both at once.
    for (HWND checked : {a1, box, b1}) {
        send(checked, BM_SETCHECK, MPFROMSHORT(1));
    }
    EXPECT_TRUE(notes().empty()) << "the program's BM_SETCHECK is no user change";

    // Clicking a3 unchecks a1 but leaves box, which is no radio button, and b1, which is in the
    // other group.
    display.click(a3);
    drain();
    EXPECT_EQ(sendShort(a1, BM_QUERYCHECK), 0);
    EXPECT_EQ(sendShort(a2, BM_QUERYCHECK), 0);
    EXPECT_EQ(sendShort(a3, BM_QUERYCHECK), 1);
    EXPECT_EQ(sendShort(box, BM_QUERYCHECK), 1);
    EXPECT_EQ(sendShort(b1, BM_QUERYCHECK), 1);
    EXPECT_EQ(shown(a1).checked, 0);
    EXPECT_EQ(shown(a3).checked, 1);
    EXPECT_EQ(notes(), (std::vector<Note>{{4, BN_CLICKED}}));

    // Asked of any member, the index counts only the group's radio buttons: a1=0, a2=1, a3=2. Were
    // box counted, a3 would be 3.
    EXPECT_EQ(sendShort(a1, BM_QUERYCHECKINDEX), 2);
    EXPECT_EQ(sendShort(b2, BM_QUERYCHECKINDEX), 0);
    send(b1, BM_SETCHECK, MPFROMSHORT(0));
    // With b1 cleared, group b has no checked radio button, so the answer is -1.
    EXPECT_EQ(sendShort(b2, BM_QUERYCHECKINDEX), -1);
}

// Neither the user's click nor the program's BM_CLICK changes the state or sends a note.
TEST_F(Controls, ADisabledButtonIgnoresClicks) {
    HWND box = create(WC_BUTTON, BS_AUTOCHECKBOX | WS_DISABLED, 7);
    display.click(box);
    send(box, BM_CLICK);
    drain();
    EXPECT_EQ(sendShort(box, BM_QUERYCHECK), 0);
    EXPECT_TRUE(notes().empty());
}

// Space is used by the button itself and never reaches the owner. Enter and Esc are passed on as
// WM_CHAR in the order typed.
TEST_F(Controls, SpaceClicksACheckBoxAndOtherKeysGoToTheOwner) {
    HWND box = create(WC_BUTTON, BS_AUTOCHECKBOX, 8);
    display.key(box, VK_SPACE);
    display.key(box, VK_ENTER);
    display.key(box, VK_ESC);
    drain();
    EXPECT_EQ(sendShort(box, BM_QUERYCHECK), 1);
    EXPECT_EQ(notes(), (std::vector<Note>{{8, BN_CLICKED}}));
    EXPECT_EQ(keysHeard(), (std::vector<USHORT>{VK_ENTER, VK_ESC}));
}

// Statics.

TEST_F(Controls, AnIconStaticKeepsAndShowsItsHandle) {
    HWND icon = create(WC_STATIC, SS_ICON, 9);
    // SM_SETHANDLE answers TRUE; the value is kept for SM_QUERYHANDLE and also reported to the
    // screen.
    EXPECT_EQ(send(icon, SM_SETHANDLE, MPFROMLONG(0x1234)), TRUE);
    EXPECT_EQ(send(icon, SM_QUERYHANDLE), 0x1234);
    EXPECT_EQ(shown(icon).handle, 0x1234u);
    // A text static shows the text given at creation.
    HWND label = create(WC_STATIC, SS_TEXT, 10, "Archive:");
    EXPECT_EQ(text(label), "Archive:");
}

// Entry fields.

TEST_F(Controls, TypingStopsAtTheTextLimit) {
    HWND field = create(WC_ENTRYFIELD, 0, 20);
    // This is the limit before any EM_SETTEXTLIMIT.
    EXPECT_EQ(shown(field).textLimit, 32) << "the default limit";
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(5));
    // Eight characters against a limit of 5: the first five are taken, each with its own
    // EN_CHANGE, and the last three are refused without a note.
    display.type(field, "abcdefgh");
    drain();
    EXPECT_EQ(text(field), "abcde");
    EXPECT_EQ(shown(field).text, "abcde");
    EXPECT_EQ(shown(field).textLimit, 5);
    EXPECT_EQ(notes(), Times(5, {20, EN_CHANGE}));
}

TEST_F(Controls, TheProgramsTextGivesNoChangeNotification) {
    HWND field = create(WC_ENTRYFIELD, 0, 21);
    // Unlike typing, the program's text gives no note and leaves EM_QUERYCHANGED at FALSE.
    EXPECT_TRUE(WinSetWindowText(field, "hello"));
    EXPECT_EQ(shown(field).text, "hello");
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(send(field, EM_QUERYCHANGED), FALSE);

    // The cursor follows the end of a text the program set.
    display.type(field, "!");
    drain();
    EXPECT_EQ(text(field), "hello!");
    EXPECT_EQ(notes(), (std::vector<Note>{{21, EN_CHANGE}}));
    EXPECT_EQ(send(field, EM_QUERYCHANGED), TRUE);
    EXPECT_EQ(send(field, EM_QUERYCHANGED), FALSE) << "the query resets the flag";
}

TEST_F(Controls, ATextLongerThanANewLimitIsKeptButCannotGrow) {
    HWND field = create(WC_ENTRYFIELD, 0, 22, "abcdefgh");
    // The 8-character text stays even though the limit is now 4.
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(4));
    EXPECT_EQ(text(field), "abcdefgh");
    // The typed x is refused because the text is over the limit; the backspace shrinks it to
    // "abcdefg", and only that gives a note.
    display.type(field, "x");
    display.key(field, VK_BACKSPACE);
    drain();
    EXPECT_EQ(text(field), "abcdefg");
    EXPECT_EQ(notes(), (std::vector<Note>{{22, EN_CHANGE}}));
}

TEST_F(Controls, TheUsersWholeTextIsCutToTheLimit) {
    HWND field = create(WC_ENTRYFIELD, 0, 23);
    send(field, EM_SETTEXTLIMIT, MPFROMSHORT(6));
    // Replacing the whole text is one change: the 11 characters are cut to the limit's 6, giving
    // "archiv", and one EN_CHANGE is sent, not one per character.
    display.editText(field, "archive.zip");
    drain();
    EXPECT_EQ(text(field), "archiv");
    EXPECT_EQ(shown(field).text, "archiv");
    EXPECT_EQ(notes(), (std::vector<Note>{{23, EN_CHANGE}}));
}

TEST_F(Controls, AReadOnlyFieldRefusesTypingButCopies) {
    HWND field = create(WC_ENTRYFIELD, 0, 24, "fixed");
    // EM_SETREADONLY answers the previous state, which was FALSE.
    EXPECT_EQ(send(field, EM_SETREADONLY, MPFROMSHORT(TRUE)), FALSE);
    EXPECT_EQ(send(field, EM_QUERYREADONLY), TRUE);
    EXPECT_TRUE(shown(field).readOnly);
    // Typing, backspace and whole-text replacement are all refused, and none of them sends a note.
    display.type(field, "x");
    display.key(field, VK_BACKSPACE);
    display.editText(field, "other");
    drain();
    // The selection covers offsets 0 up to 3, so copy takes "fix"; cut answers FALSE and leaves
    // the text as it was.
    send(field, EM_SETSEL, MPFROM2SHORT(0, 3));
    EXPECT_EQ(send(field, EM_CUT), FALSE);
    EXPECT_EQ(send(field, EM_COPY), TRUE);
    EXPECT_EQ(text(field), "fixed");
    EXPECT_EQ(display.clipboardText(), "fix");
    EXPECT_TRUE(notes().empty());
}

TEST_F(Controls, CutAndPasteMoveTheSelectionThroughTheClipboard) {
    HWND field = create(WC_ENTRYFIELD, 0, 25, "hello world");
    // Offsets 0 to 6 select "hello " with its space; EM_QUERYSEL answers the same two shorts
    // packed into one value.
    send(field, EM_SETSEL, MPFROM2SHORT(0, 6));
    EXPECT_EQ(send(field, EM_QUERYSEL), static_cast<LONG>(LONGFROMMP(MPFROM2SHORT(0, 6))));
    EXPECT_EQ(send(field, EM_CUT), TRUE);
    EXPECT_EQ(text(field), "world");
    EXPECT_EQ(display.clipboardText(), "hello ");
    // After the cut, "world" has 5 characters, so offset 5 is its end and the paste appends there.
    send(field, EM_SETSEL, MPFROM2SHORT(5, 5));
    EXPECT_EQ(send(field, EM_PASTE), TRUE);
    EXPECT_EQ(text(field), "worldhello ");
    EXPECT_EQ(shown(field).text, "worldhello ");
    // Typing goes where the program put the cursor, not to the end.
    send(field, EM_SETSEL, MPFROM2SHORT(0, 0));
    display.type(field, ">");
    drain();
    EXPECT_EQ(text(field), ">worldhello ");
}

// Enter and Esc are passed to the owner and insert nothing into the field.
TEST_F(Controls, EnterAndEscInAFieldReachTheOwner) {
    HWND field = create(WC_ENTRYFIELD, 0, 26);
    display.key(field, VK_NEWLINE);
    display.key(field, VK_ESC);
    drain();
    EXPECT_EQ(keysHeard(), (std::vector<USHORT>{VK_NEWLINE, VK_ESC}));
    EXPECT_EQ(text(field), "");
}

// List boxes.

std::vector<std::string> Items(HWND list) {
    // Asks for the count and then each item's text through a 64-byte buffer; the items in these
    // tests are far shorter.
    std::vector<std::string> items;
    auto count =
        static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    for (SHORT i = 0; i < count; ++i) {
        char buffer[64];
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof buffer),
                   MPFROMP(buffer));
        items.emplace_back(buffer);
    }
    return items;
}

// A control's procedure subclassed onto a window of another control finds none of its own data
// there: it answers nothing and leaves the other control's state alone.
TEST_F(Controls, AProcedureOnAnotherControlsWindowFindsNoDataOfItsOwn) {
    // The class whose procedure is borrowed, and a query that only that class's own data could
    // answer.
    struct Case {
        PCSZ procedureOf;
        ULONG query;  // a query of that procedure's own control
    };
    const Case cases[] = {{WC_BUTTON, BM_QUERYCHECK},
                          {WC_ENTRYFIELD, EM_QUERYCHANGED},
                          {WC_STATIC, SM_QUERYHANDLE},
                          {WC_MLE, MLM_QUERYCHANGED}};
    USHORT id = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedureOf);
        // Each case gets a new list with items "a" and "b" and a new donor, with ids rising from
        // 91.
        HWND list = create(WC_LISTBOX, 0, ++id);
        for (const char* item : {"a", "b"}) {
            sendShort(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                      MPFROMP(item));
        }
        HWND donor = create(c.procedureOf, 0, ++id);
        // WinSubclassWindow returns the procedure it replaces, so swapping in WinDefWindowProc and
        // straight back reads the donor's procedure and leaves the donor as it was.
        PFNWP borrowed = thread.run([&] {
            PFNWP proc = WinSubclassWindow(donor, WinDefWindowProc);
            WinSubclassWindow(donor, proc);
            return proc;
        });
        // The list's own procedure is kept so it can be put back before its items are checked.
        PFNWP own = thread.run([&] { return WinSubclassWindow(list, borrowed); });
        // The borrowed procedure finds no data of its own on the list, so the query answers 0.
        EXPECT_EQ(send(list, c.query), 0);
        thread.run([&] { WinSubclassWindow(list, own); });
        EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
    }
}

TEST_F(Controls, ItemsGoWhereTheInsertionSays) {
    // The insertion position, the items expected after inserting "b", "C" and "a" in that order,
    // and the index each insert returns.
    struct Case {
        SHORT where;
        std::vector<std::string> items;  // after inserting "b", "C", "a" in that order
        std::vector<LONG> indexes;
    };
    // Index 0 puts each new item first, so each insert returns 0 and the list ends as a, C, b.
    // Sorted inserts ignore case: ascending puts "C" after "b" at 1 and "a" at 0. Descending puts
    // "C" at 0 before "b", then "a" at 2.
    const Case cases[] = {
        {LIT_END, {"b", "C", "a"}, {0, 1, 2}},
        {0, {"a", "C", "b"}, {0, 0, 0}},
        {LIT_SORTASCENDING, {"a", "b", "C"}, {0, 1, 0}},
        {LIT_SORTDESCENDING, {"C", "b", "a"}, {0, 0, 2}},
    };
    USHORT id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HWND list = create(WC_LISTBOX, 0, ++id);
        std::vector<LONG> indexes;
        for (const char* item : {"b", "C", "a"}) {
            indexes.push_back(sendShort(list, LM_INSERTITEM,
                                        MPFROMSHORT(static_cast<USHORT>(c.where)), MPFROMP(item)));
        }
        EXPECT_EQ(indexes, c.indexes);
        EXPECT_EQ(Items(list), c.items);
        // The screen is checked with waitFor rather than shown, so a list report that arrives
        // later still counts.
        EXPECT_TRUE(
            display.waitFor([&](const Screen& s) { return s.find(list)->items == c.items; }));
    }
}

TEST_F(Controls, LnSelectFollowsTheProgramsAndTheUsersSelection) {
    HWND list = create(WC_LISTBOX, 0, 40);
    for (const char* item : {"one", "two", "three"}) {
        send(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item));
    }
    // No item is selected before the program or the user selects one.
    EXPECT_EQ(sendShort(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))),
              LIT_NONE);
    EXPECT_EQ(send(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE)), TRUE);
    EXPECT_EQ(notes(), (std::vector<Note>{{40, LN_SELECT}}));
    EXPECT_EQ(sendShort(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 1);
    EXPECT_TRUE(display.waitFor([&](const Screen& s) { return s.find(list)->selection == 1; }));

    forgetNotes();
    // The user's selection sends LN_SELECT, and Enter on the list sends LN_ENTER, in that order.
    display.selectItem(list, 2);
    display.key(list, VK_ENTER);
    drain();
    EXPECT_EQ(sendShort(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 2);
    EXPECT_EQ(notes(), (std::vector<Note>{{40, LN_SELECT}, {40, LN_ENTER}}));
}

TEST_F(Controls, DeletingItemsKeepsTheSelectionOnItsItem) {
    HWND list = create(WC_LISTBOX, 0, 41);
    for (const char* item : {"a", "b", "c", "d"}) {
        send(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(item));
    }
    // Item "c" is selected at index 2.
    send(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
    // Deleting answers the number of items left, 3. The selection moves down with its item, from 2
    // to 1.
    EXPECT_EQ(send(list, LM_DELETEITEM, MPFROMSHORT(0)), 3);
    EXPECT_EQ(sendShort(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))), 1);
    // Index 1 is now the selected "c" itself, so deleting it leaves no selection.
    send(list, LM_DELETEITEM, MPFROMSHORT(1));
    EXPECT_EQ(sendShort(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST))),
              LIT_NONE);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"b", "d"}));
    EXPECT_TRUE(display.waitFor([&](const Screen& s) {
        const ScreenWindow* w = s.find(list);
        return w->items == std::vector<std::string>{"b", "d"} && w->selection == LIT_NONE;
    }));
    // Replaces "d" with "e"; the length query then answers 1.
    send(list, LM_SETITEMTEXT, MPFROMSHORT(1), MPFROMP("e"));
    EXPECT_EQ(sendShort(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(1)), 1);
    send(list, LM_DELETEALL);
    EXPECT_EQ(send(list, LM_QUERYITEMCOUNT), 0);
}

TEST_F(Controls, ItemTextIsCutToTheBufferAndTerminated) {
    HWND list = create(WC_LISTBOX, 0, 42);
    send(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("archive.zip"));
    // The buffer size passed with LM_QUERYITEMTEXT, and the text expected in the buffer.
    struct Case {
        USHORT size;
        std::string text;
    };
    // The size counts the terminator. Size 4 gives "arc" plus NUL, 12 fits all 11 characters plus
    // NUL, and 1 leaves room for the NUL alone. The answer is the number of characters copied.
    for (const Case& c :
         {Case{4, "arc"}, Case{12, "archive.zip"}, Case{40, "archive.zip"}, Case{1, ""}}) {
        SCOPED_TRACE(c.size);
        char buffer[48];
        // Filling the buffer with 'x' makes sure the NUL the test finds was written by the list.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(send(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, c.size), MPFROMP(buffer)),
                  static_cast<LONG>(c.text.size()));
        EXPECT_EQ(std::string(buffer), c.text);
    }
    EXPECT_EQ(sendShort(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0)), 11);
}

TEST_F(Controls, AListFilledInOnePassReachesTheScreenOnce) {
    HWND list = create(WC_LISTBOX, 0, 43);
    // All 2000 inserts run in one task on the window thread, and the list reports its items to the
    // display only once.
    thread.run([&] {
        for (int i = 0; i < 2000; ++i) {
            std::string item = "member " + std::to_string(i);
            WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                       MPFROMP(item.c_str()));
        }
    });
    drain();
    EXPECT_EQ(shown(list).items.size(), 2000u);
    EXPECT_EQ(display.itemReports(list), 1);
}

// Multi-line entry fields.

TEST_F(Controls, ImportsAtAnAdvancingPointKeepTheBlocksInOrder) {
    HWND mle = create(WC_MLE, 0, 50);
    // MLFIE_NOTRANS keeps line ends as given, so "\r\n" survives the import.
    send(mle, MLM_FORMAT, MPFROMLONG(MLFIE_NOTRANS));
    char buffer[16];
    send(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    LONG point = 0;
    for (std::string block : {"one\n", "two\r\n", "three"}) {
        // Each block is copied into the import buffer first, because MLM_IMPORT reads the buffer
        // set by MLM_SETIMPORTEXPORT.
        std::memcpy(buffer, block.data(), block.size());
        // MLM_IMPORT answers the byte count taken, and point advances past the block: 4, then
        // 4+5=9, then 9+5=14.
        EXPECT_EQ(send(mle, MLM_IMPORT, MPFROMP(&point), MPFROMLONG(block.size())),
                  static_cast<LONG>(block.size()));
    }
    EXPECT_EQ(text(mle), "one\ntwo\r\nthree");
    EXPECT_EQ(point, 14);
    EXPECT_EQ(send(mle, MLM_QUERYTEXTLENGTH), 14);
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), FALSE) << "an import is the program's change";
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(shown(mle).text, "one\ntwo\r\nthree");
}

TEST_F(Controls, ExportCopiesFromThePointAndAdvancesIt) {
    HWND mle = create(WC_MLE, 0, 51, "hello world");
    char buffer[4] = {};
    // The export size is 3 while the buffer has 4 bytes, so buffer[3] stays the NUL that ends each
    // copied string.
    send(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(3));
    struct Case {
        ULONG count;
        std::string copied;
        LONG pointAfter;
    };
    // Offset 6 is the start of "world".
    LONG point = 6;
    // With 100 requested, the size-3 buffer limits the copy to "wor" and the point reaches 9; 1
    // gives "l" at 10. The next 100 gets only "d", the last character, at 11. At the end 5 copies
    // nothing and the point stays at 11.
    for (const Case& c :
         {Case{100, "wor", 9}, Case{1, "l", 10}, Case{100, "d", 11}, Case{5, "", 11}}) {
        SCOPED_TRACE(c.copied);
        // count is passed by pointer, so a fresh copy is made for each case.
        ULONG count = c.count;
        std::memset(buffer, 0, sizeof buffer);
        EXPECT_EQ(send(mle, MLM_EXPORT, MPFROMP(&point), MPFROMP(&count)),
                  static_cast<LONG>(c.copied.size()));
        EXPECT_EQ(std::string(buffer), c.copied);
        EXPECT_EQ(point, c.pointAfter);
    }
}

TEST_F(Controls, TypingSetsTheChangedFlagUntilTheProgramClearsIt) {
    HWND mle = create(WC_MLE, 0, 52);
    // Two characters and a newline make three user changes, so three MLN_CHANGE notes.
    display.type(mle, "ab");
    display.key(mle, VK_NEWLINE);
    drain();
    EXPECT_EQ(text(mle), "ab\n");
    EXPECT_EQ(notes(), Times(3, {52, MLN_CHANGE}));
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), TRUE);
    // Unlike an entry field, a query here leaves the flag set until MLM_SETCHANGED clears it.
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), TRUE) << "a query leaves the flag";
    // MLM_SETCHANGED answers the previous flag, TRUE here.
    EXPECT_EQ(send(mle, MLM_SETCHANGED, MPFROMLONG(FALSE)), TRUE);
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), FALSE);

    // The program's own edits leave it clear and the owner uninformed.
    forgetNotes();
    WinSetWindowText(mle, "new text");
    // Deleting 4 characters from offset 0 removes "new "; the insert then lands at offset 0,
    // giving "more text".
    send(mle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(4));
    send(mle, MLM_INSERT, MPFROMP("more "));
    EXPECT_EQ(text(mle), "more text");
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), FALSE);
    EXPECT_TRUE(notes().empty());

    // Replacing the whole text counts as one user change and one note.
    display.editText(mle, "replaced");
    drain();
    EXPECT_EQ(text(mle), "replaced");
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), TRUE);
    EXPECT_EQ(notes(), (std::vector<Note>{{52, MLN_CHANGE}}));
}

TEST_F(Controls, CopyThenPasteGoesThroughTheClipboard) {
    HWND mle = create(WC_MLE, 0, 53, "abc");
    // Offsets 0 to 2 select "ab".
    send(mle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(2));
    EXPECT_EQ(send(mle, MLM_COPY), TRUE);
    EXPECT_EQ(display.clipboardText(), "ab");
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), FALSE) << "copying changes nothing";
    send(mle, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(3));
    EXPECT_EQ(send(mle, MLM_PASTE), TRUE);
    EXPECT_EQ(text(mle), "abcab");
    EXPECT_EQ(shown(mle).text, "abcab");
    // The paste at offset 3 moves the cursor past the two pasted characters, to 5; the paste also
    // sets the changed flag.
    EXPECT_EQ(send(mle, MLM_QUERYSEL, MPFROMLONG(3)), 5) << "the cursor follows the paste";
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), TRUE);

    // Offsets 1 to 3 of "abcab" are "bc", so clearing them leaves "aab".
    send(mle, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(3));
    EXPECT_EQ(send(mle, MLM_CLEAR), TRUE);
    EXPECT_EQ(text(mle), "aab");
}

TEST_F(Controls, WithRefreshDisabledTheScreenHearsOfTheTextOnceAtTheEnd) {
    // The style is read-only, yet the program's imports below still fill the text.
    HWND mle = create(WC_MLE, MLS_READONLY, 54);
    send(mle, MLM_DISABLEREFRESH);
    char buffer[8];
    send(mle, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    LONG point = 0;
    // Five 8-byte blocks, with no terminator copied, make 40 bytes of text.
    for (int block = 0; block < 5; ++block) {
        std::memcpy(buffer, "block..\n", 8);
        send(mle, MLM_IMPORT, MPFROMP(&point), MPFROMLONG(8));
    }
    drain();
    int before = display.textReports(mle);
    // While refresh is disabled, the screen still shows the empty text.
    EXPECT_EQ(shown(mle).text, "");
    // Enabling refresh sends the whole 40-byte text in a single report.
    send(mle, MLM_ENABLEREFRESH);
    EXPECT_EQ(shown(mle).text.size(), 40u);
    EXPECT_EQ(display.textReports(mle), before + 1);
}

TEST_F(Controls, AReadOnlyMleRefusesTypingButCopies) {
    HWND mle = create(WC_MLE, 0, 55, "comment");
    // MLM_SETREADONLY answers the previous state, FALSE.
    EXPECT_EQ(send(mle, MLM_SETREADONLY, MPFROMLONG(TRUE)), FALSE);
    EXPECT_EQ(send(mle, MLM_QUERYREADONLY), TRUE);
    EXPECT_TRUE(shown(mle).readOnly);
    // The typed character and the delete key are refused without notes.
    display.type(mle, "x");
    display.key(mle, VK_DELETE);
    drain();
    send(mle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(3));
    // Cut and paste both answer FALSE while read-only; copy still takes "com" from offsets 0 to 3.
    EXPECT_EQ(send(mle, MLM_CUT), FALSE);
    EXPECT_EQ(send(mle, MLM_PASTE), FALSE);
    EXPECT_EQ(send(mle, MLM_COPY), TRUE);
    EXPECT_EQ(display.clipboardText(), "com");
    EXPECT_EQ(text(mle), "comment");
    EXPECT_EQ(send(mle, MLM_QUERYCHANGED), FALSE);
    EXPECT_TRUE(notes().empty());
}

TEST_F(Controls, Utf8PassesThroughAndKeysStepOverWholeCharacters) {
    HWND mle = create(WC_MLE, 0, 56);
    // Seven bytes make five characters, two of them two bytes each.
    display.type(mle,
                 "gr\xC3\xBC\xC3\x9F"
                 "e");  // "grüße" as UTF-8 bytes
    // The two backspaces remove "e" and then both bytes of the last two-byte character. VK_LEFT
    // steps over both bytes of the first one, and VK_DELETE removes it whole, leaving "gr".
    display.key(mle, VK_BACKSPACE);
    display.key(mle, VK_BACKSPACE);
    display.key(mle, VK_LEFT);
    display.key(mle, VK_DELETE);
    drain();
    EXPECT_EQ(text(mle), "gr");
    // Of everything typed into the field, only Esc is passed to the owner.
    display.key(mle, VK_ESC);
    drain();
    EXPECT_EQ(keysHeard(), (std::vector<USHORT>{VK_ESC}));
}

}  // namespace
}  // namespace kelvo::testing
