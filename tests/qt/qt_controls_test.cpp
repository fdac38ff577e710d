// The Qt display's controls, dialogs, message boxes and menus against a program on its own thread:
// the test thread is Qt's GUI thread and acts on the widgets as the user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/builtin_classes.h"
#include "platform/core/dialog_api.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/qt_display.h"
#include "platform/display/qt/widget_text.h"
#include "qt_test_support.h"

namespace kelvo::testing {
namespace {

// Messages the client received: (msg, mp1).
class Journal {
  public:
    // Called from ClientProc on the program thread while the test thread reads the journal, so
    // every access takes the mutex.
    void add(ULONG msg, ULONG mp1) {
        std::lock_guard lock(mutex_);
        received_.emplace_back(msg, mp1);
    }
    // Linear search for an exact (msg, mp1) pair. Duplicates are kept, so this only tells whether
    // at least one such message has arrived since the last clear.
    bool has(ULONG msg, ULONG mp1) const {
        std::lock_guard lock(mutex_);
        return std::find(received_.begin(), received_.end(), std::pair{msg, mp1}) !=
               received_.end();
    }
    // Called in SetUp and in the middle of a test, so that later has() calls see only messages
    // that arrived after this point.
    void clear() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<ULONG, ULONG>> received_;
};

// One journal shared by every test, because ClientProc is a plain function with no per-test state;
// QtControlsTest::SetUp clears it before each test.
Journal journal;
// The client disables this Edit-menu item when the Edit menu opens.
constexpr USHORT kEditMenu = 1120;
// The menu test expects the Edit menu's Delete action to start enabled and then turn disabled once
// the client handles WM_INITMENU for kEditMenu.
constexpr USHORT kDeleteItem = 1123;

// Client window procedure, run on the program thread. It records WM_INITMENU, WM_COMMAND and
// WM_MENUEND with the low short of mp1, so the test thread can check what the core reported.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case kRun:
            RunPostedCode(msg, mp1);
            return nullptr;
        case WM_INITMENU:
            journal.add(msg, SHORT1FROMMP(mp1));
            // For the Edit menu, mp2 carries the menu window. The item is looked up in submenus
            // too (TRUE), and mask and value are both MIA_DISABLED, so only the disabled bit
            // changes and it is set.
            if (SHORT1FROMMP(mp1) == kEditMenu) {
                WinSendMsg(HWNDFROMMP(mp2), MM_SETITEMATTR, MPFROM2SHORT(kDeleteItem, TRUE),
                           MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
            }
            return nullptr;
        case WM_COMMAND:
        case WM_MENUEND:
            journal.add(msg, SHORT1FROMMP(mp1));
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Installs display_ as the display for the whole test; each test creates its program with start().
class QtControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        SetDisplay(&display_);
    }
    // The program is destroyed while display_ is still the installed display; only then is the
    // display removed.
    void TearDown() override {
        program_.reset();
        SetDisplay(nullptr);
    }

    // ASSERT_TRUE inside this void helper returns only from start(), not from the test. The wait
    // first needs a non-zero client handle, then a visible widget for the frame.
    void start(ULONG frameFlags = 0, ULONG resourceId = 0) {
        program_ = std::make_unique<Program>(Program::Frame{
            "QtControlsClient", ClientProc, "Controls", 500, 400, frameFlags, resourceId});
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* frame = program_->client != 0 ? widget(program_->frame) : nullptr;
            return frame != nullptr && frame->isVisible();
        }));
    }

    // Runs `fn` on the program thread and waits for its answer.
    template <class T>
    T ask(std::function<T()> fn) {
        return program_->ask<T>(std::move(fn));
    }

    // Returns nullptr for a handle the display has no widget for; the tests wait on that to see a
    // window appear or go away.
    QWidget* widget(HWND hwnd) const { return display_.widgetFor(hwnd); }
    template <class W>
    W* widgetAs(HWND hwnd) const {
        // qobject_cast yields nullptr both when there is no widget and when the widget is of
        // another class, so a single ASSERT_NE covers both cases.
        return qobject_cast<W*>(widget(hwnd));
    }

    QtDisplay display_;
    std::unique_ptr<Program> program_;
};

// A tilde mnemonic becomes Qt's &, a literal & is doubled, blanks before a tab are dropped, and a
// trailing tab goes entirely; for example "Save & ~Quit" becomes "Save && &Quit".
TEST(MenuActionTextTest, MnemonicsAndKeyNamesAsQtShowsThem) {
    struct Case {
        const char* text;
        QString shown;
    } cases[] = {
        {"~Open... \tF3", "&Open...\tF3"},
        {"Edit ~Comment...", "Edit &Comment..."},
        {"Save & ~Quit", "Save && &Quit"},
        {"~Delete\t", "&Delete"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuActionText(c.text), c.shown) << c.text;
    }
}

// ---- Dialog 2200.

constexpr USHORT kFilesField = 2105;
// Guards dialogControls and lastFilesText, which AddDialogProc writes on the program thread and
// the test reads on the GUI thread.
std::mutex dialogMutex;
std::map<USHORT, HWND> dialogControls;  // filled when the dialog starts
std::string lastFilesText;              // set after the dialog procedure has acted on it

// Returns 0 until WM_INITDLG has recorded the id; AddDialogTest::SetUp waits on DID_OK becoming
// non-zero.
HWND DialogControl(USHORT id) {
    std::lock_guard lock(dialogMutex);
    auto it = dialogControls.find(id);
    return it != dialogControls.end() ? it->second : 0;
}

MRESULT AddDialogProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Records the handles of the controls the tests look up, then disables OK so that it starts
    // off.
    if (msg == WM_INITDLG) {
        std::lock_guard lock(dialogMutex);
        for (USHORT id : {USHORT(DID_OK), kFilesField, USHORT(2103), USHORT(2107), USHORT(2108),
                          USHORT(2202)}) {
            dialogControls[id] = WinWindowFromID(dialog, id);
        }
        WinEnableWindow(WinWindowFromID(dialog, DID_OK), FALSE);
        return nullptr;
    }
    // Enables OK only when the files field holds a character other than a space; "  " leaves it
    // off, "  a*" turns it on. The text is stored after the enable call, so a test that sees the
    // new text knows the procedure has already acted on it.
    if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kFilesField && SHORT2FROMMP(mp1) == EN_CHANGE) {
        char text[256] = "";
        WinQueryWindowText(WinWindowFromID(dialog, kFilesField), sizeof text, text);
        std::string s(text);
        bool nonBlank = s.find_first_not_of(' ') != std::string::npos;
        WinEnableWindow(WinWindowFromID(dialog, DID_OK), nonBlank);
        std::lock_guard lock(dialogMutex);
        lastFilesText = s;
        return nullptr;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

// Opens dialog 2200 on the program thread and keeps it running, modal, while each test acts on its
// widgets from the GUI thread.
class AddDialogTest : public QtControlsTest {
  protected:
    void SetUp() override {
        QtControlsTest::SetUp();
        {
            // Starts lastFilesText at "-", a value no test types, so a matching text can only come
            // from the dialog procedure.
            std::lock_guard lock(dialogMutex);
            dialogControls.clear();
            lastFilesText = "-";
        }
        start();
        HWND owner = program_->frame;
        // Load, process and destroy run in order on the program thread. result is set only once
        // WinProcessDlg returns, and the window is destroyed after that.
        program_->post([this, owner] {
            HWND d = WinLoadDlg(HWND_DESKTOP, owner, AddDialogProc, 0, 2200, nullptr);
            dialog = d;
            result = WinProcessDlg(d);
            WinDestroyWindow(d);
        });
        // Waiting for DID_OK in the map as well guarantees that WM_INITDLG has filled
        // dialogControls before any test looks up a control.
        ASSERT_TRUE(WaitUntil([this] {
            QWidget* w = dialog != 0 ? widget(dialog) : nullptr;
            return w != nullptr && w->isVisible() && DialogControl(DID_OK) != 0;
        }));
    }

    // Atomic because the posted code writes both values on the program thread while the test reads
    // them.
    std::atomic<HWND> dialog{0};
    std::atomic<ULONG> result{0};
};

TEST_F(AddDialogTest, ControlsAreQtWidgetsWhereTheTemplatePutsThem) {
    QWidget* frame = widget(dialog);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::Dialog));
    EXPECT_EQ(frame->windowTitle(), "Add files");

    // px and py turn dialog units into pixels: x by unit.cx/4 and y by unit.cy/8, multiplying
    // first so integer division truncates only once. For example, if unit.cx is 8, x 43 becomes 86
    // px.
    SIZEL unit = DialogUnitSize("");
    auto px = [&](LONG x) { return int(x * unit.cx / 4); };
    auto py = [&](LONG y) { return int(y * unit.cy / 8); };
    const int frameCy = py(203);
    // Template y counts from the frame's bottom edge and Qt's from its top, so the top is frameCy
    // - py(y) - py(cy). OK at y 4, cy 14 has its top at frameCy - py(4) - py(14).
    auto rect = [&](LONG x, LONG y, LONG cx, LONG cy) {
        return QRect(px(x), frameCy - py(y) - py(cy), px(cx), py(cy));
    };
    // The height is awaited rather than read at once, since the frame may still be resized after
    // it first shows.
    EXPECT_TRUE(WaitUntil([&] { return frame->height() == frameCy; }));
    struct Case {
        USHORT id;
        const char* type;
        QRect geometry;
    } cases[] = {
        {kFilesField, "QLineEdit", rect(43, 186, 127, 8).adjusted(-3, -3, 3, 3)},  // ES_MARGIN
        {2103, "QRadioButton", rect(14, 160, 28, 10)},
        {2202, "QCheckBox", rect(14, 147, 130, 10)},
        {DID_OK, "QPushButton", rect(7, 4, 61, 14)},
    };
    for (const Case& c : cases) {
        QWidget* w = widget(DialogControl(c.id));
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_STREQ(w->metaObject()->className(), c.type) << c.id;
        EXPECT_EQ(w->parentWidget(), frame) << c.id;
        EXPECT_EQ(w->geometry(), c.geometry) << c.id;
    }
    // Still disabled, as WM_INITDLG left it, because nothing has been typed yet.
    EXPECT_FALSE(widget(DialogControl(DID_OK))->isEnabled());

    // Group boxes frame their controls from below.
    QStringList titles;
    // Qt stacks children in list order, later ones on top, so a group box listed before the radio
    // button is drawn beneath it.
    const QObjectList& children = frame->children();
    auto radio = children.indexOf(widget(DialogControl(2103)));
    for (QGroupBox* box : frame->findChildren<QGroupBox*>()) {
        titles << box->title();
        EXPECT_LT(children.indexOf(box), radio) << box->title().toStdString();
    }
    EXPECT_EQ(titles.size(), 4);
    EXPECT_TRUE(titles.contains("Action"));
}

TEST_F(AddDialogTest, TypingReachesTheDialogWhichEnablesAddAndEscapeCancels) {
    auto* edit = widgetAs<QLineEdit>(DialogControl(kFilesField));
    auto* add = widgetAs<QPushButton>(DialogControl(DID_OK));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(add, nullptr);
    // Reads the text the dialog procedure last stored, under the same mutex it writes with.
    auto filesText = [] {
        std::lock_guard lock(dialogMutex);
        return lastFilesText;
    };

    // Blanks only: the dialog has acted on them and Add stays off.
    QTest::keyClicks(edit, "  ");
    // The dialog procedure has handled the blanks; processEvents then lets any pending enable
    // change reach the widget before the check that Add is still off.
    ASSERT_TRUE(WaitUntil([&] { return filesText() == "  "; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(add->isEnabled());

    QTest::keyClicks(edit, "a*");
    EXPECT_TRUE(WaitUntil([&] { return add->isEnabled(); }));
    EXPECT_TRUE(WaitUntil([&] { return filesText() == "  a*"; }));
    EXPECT_EQ(edit->text(), "  a*");  // the core's echoes did not undo the typing

    // Escape cancels the dialog: WinProcessDlg returns DID_CANCEL, and the later WinDestroyWindow
    // removes the widget.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return result.load() == DID_CANCEL; }));
    EXPECT_TRUE(WaitUntil([&] { return widget(dialog) == nullptr; }));
}

// After each click exactly the clicked button of 2103, 2107 and 2108 is checked. Clicking 2108
// twice checks that clicking an already checked button leaves it checked.
TEST_F(AddDialogTest, AutoRadioButtonsShowTheCoresGroup) {
    struct Case {
        USHORT clicked;
    } cases[] = {{2107}, {2108}, {2108}, {2103}};
    const USHORT group[] = {2103, 2107, 2108};
    for (const Case& c : cases) {
        auto* radio = widgetAs<QRadioButton>(DialogControl(c.clicked));
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([&] {
            for (USHORT id : group) {
                if (widgetAs<QRadioButton>(DialogControl(id))->isChecked() != (id == c.clicked)) {
                    return false;
                }
            }
            return true;
        })) << "clicked "
            << c.clicked;
    }

    // A check box shows what the core reports after each click.
    auto* check = widgetAs<QCheckBox>(DialogControl(2202));
    ASSERT_NE(check, nullptr);
    // Each click flips the check box, first on and then off, and the widget has to show the state
    // the core holds.
    for (bool expected : {true, false}) {
        check->click();
        EXPECT_TRUE(WaitUntil([&] { return check->isChecked() == expected; }));
    }
}

// ---- Menus.

QAction* ActionNamed(QWidget* menu, const QString& text) {
    // Compares the full action text, including & marks and the tab with its key name; returns
    // nullptr when no action matches.
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

TEST_F(QtControlsTest, MenuBarShowsTheResourceAndReportsChoicesAndOpenings) {
    // Resource 4000 supplies both the menu bar and the accelerator table.
    start(FCF_MENU | FCF_ACCELTABLE, 4000);
    QMenuBar* bar = nullptr;
    // Waits until all four top-level menus have arrived from the program thread.
    ASSERT_TRUE(WaitUntil([&] {
        bar = widget(program_->frame)->findChild<QMenuBar*>();
        return bar != nullptr && bar->actions().size() == 4;
    }));
    QStringList top;
    for (QAction* action : bar->actions()) {
        top << action->text();
    }
    EXPECT_EQ(top, QStringList({"&File", "&Edit", "&Options", "&Help"}));
    // The bar spans the frame's full 500 px width at the top and is SV_CYMENU high.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 500, display_.systemValue(SV_CYMENU)));

    QMenu* file = bar->actions()[0]->menu();
    QMenu* edit = bar->actions()[1]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    QAction* open = ActionNamed(file, "&Open...\tF3");
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->shortcut().isEmpty());  // the core's accelerator table has the keys
    // The fifth File action is a separator taken from the resource.
    EXPECT_TRUE(file->actions()[4]->isSeparator());

    // Triggering the action on the GUI thread must reach the client as WM_COMMAND 1112.
    open->trigger();
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_COMMAND, 1112); }));

    QAction* erase = ActionNamed(edit, "&Delete\tF7");
    ASSERT_NE(erase, nullptr);
    EXPECT_TRUE(erase->isEnabled());
    // Opening the Edit menu makes the core send WM_INITMENU; the client then disables Delete, and
    // the Qt action must follow. The menu is hidden afterwards so it does not stay open.
    edit->popup(QPoint(100, 100));
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_INITMENU, kEditMenu); }));
    EXPECT_TRUE(WaitUntil([&] { return !erase->isEnabled(); }));
    edit->hide();
}

TEST_F(QtControlsTest, PopupMenuOpensWhereAskedAndReportsItsEnd) {
    start();
    HWND client = program_->client;
    // Shared so the posted code, which runs later on the program thread, can load the menu once
    // and reuse it on the second call.
    auto loaded = std::make_shared<HWND>(0);  // touched on the program thread only
    // Posts WinPopupMenu at desktop point (200, 300) and waits for Qt's active popup. EXPECT
    // rather than ASSERT lets it return nullptr, which the caller then asserts.
    auto popup = [&] {
        program_->post([client, loaded] {
            if (*loaded == 0) {
                *loaded = WinLoadMenu(client, 0, 1310);
            }
            WinPopupMenu(HWND_DESKTOP, client, *loaded, 200, 300, 0, PU_KEYBOARD);
        });
        QMenu* shown = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return shown != nullptr;
        }));
        return shown;
    };

    QMenu* menu = popup();
    ASSERT_NE(menu, nullptr);
    // On a screen 1080 rows high the expected top row is 1080 - 1 - 300 = 779.
    int screenCy = QGuiApplication::primaryScreen()->geometry().height();
    // Desktop point y 300 (from the bottom) is screen row screenCy - 1 - 300, as the pointer's.
    EXPECT_EQ(menu->pos(), QPoint(200, screenCy - 1 - 300));
    QAction* settings = ActionNamed(menu, "&Settings...");
    ASSERT_NE(settings, nullptr);
    // Choosing Settings must send WM_COMMAND 1115 and close the menu.
    settings->trigger();
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_COMMAND, 1115); }));
    EXPECT_TRUE(WaitUntil([&] { return !menu->isVisible(); }));

    // Closed without a choice: the owner hears that the menu ended, and of no command.
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_MENUEND, 1310); }));
    // Clearing here means the WM_MENUEND and the missing WM_COMMAND checked below come only from
    // the second, unchosen pop-up.
    journal.clear();
    menu = popup();
    ASSERT_NE(menu, nullptr);
    menu->hide();
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_MENUEND, 1310); }));
    EXPECT_FALSE(journal.has(WM_COMMAND, 1115));
}

// A loaded pop-up menu stays a child of its owner's window: disabling the owner (as every modal
// window does) reaches the menu and its submenus, which must stay whole and usable.
TEST_F(QtControlsTest, PopupMenuSurvivesItsOwnerBeingDisabledAndEnabled) {
    start();
    HWND client = program_->client;
    HWND frame = program_->frame;
    // Atomic because the program thread stores the handle while the wait reads it on the GUI
    // thread.
    auto loaded = std::make_shared<std::atomic<HWND>>(0);
    program_->post([client, loaded] { *loaded = WinLoadMenu(client, 0, 1310); });
    ASSERT_TRUE(WaitUntil([&] { return loaded->load() != 0 && widget(*loaded) != nullptr; }));
    // Disables and then re-enables the frame on the program thread, waiting each time for the
    // frame widget's enabled state to follow.
    for (BOOL enable : {FALSE, TRUE}) {
        program_->post([frame, enable] { WinEnableWindow(frame, enable); });
        EXPECT_TRUE(WaitUntil([&] { return widget(frame)->isEnabled() == (enable != FALSE); }));
    }
    program_->post([client, loaded] {
        WinPopupMenu(HWND_DESKTOP, client, *loaded, 200, 300, 0, PU_KEYBOARD);
    });
    QMenu* menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    QAction* close = ActionNamed(menu, "&Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isEnabled());
    // A real mouse click at the centre of Close, rather than trigger(), so the menu must still
    // accept input after the disable and enable round.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(close).center());
    EXPECT_TRUE(WaitUntil([] { return journal.has(WM_COMMAND, 1113); }));
}

// ---- Message boxes, asked on a thread of the program's without a queue.

TEST_F(QtControlsTest, MessageBoxAsksWithQtAndReturnsTheCoresAnswer) {
    start();
    struct Case {
        const char* text;
        ULONG style;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
        // Acts on the box from the GUI thread; expected is the MBID value WinMessageBox must
        // return.
        std::function<void(QMessageBox*)> answer;
        ULONG expected;
    } cases[] = {
        {"Delete?",
         MB_YESNO | MB_ICONQUESTION,
         QMessageBox::Question,
         {"Yes", "No"},
         "Yes",
         [](QMessageBox* box) {
             for (QAbstractButton* b : box->buttons()) {
                 if (b->text() == "No") {
                     b->click();
                 }
             }
         },
         MBID_NO},
        {"Delete?",
         MB_OKCANCEL | MB_ERROR | MB_DEFBUTTON2,
         QMessageBox::Critical,
         {"OK", "Cancel"},
         "Cancel",
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
         MBID_CANCEL},
        // Enter answers the preselected button; the text keeps its lines and is never markup.
        {"<b>Delete</b> the whole\n  archive?",
         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
         QMessageBox::Question,
         {"Yes", "No"},
         "No",
         [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); },
         MBID_NO},
    };
    for (const Case& c : cases) {
        std::atomic<ULONG> result{0};
        // WinMessageBox is called from a plain std::thread that is neither the program thread nor
        // the GUI thread. The lambda captures c and result by reference, and the thread is joined
        // before the loop moves on.
        std::thread asking(
            [&] { result = WinMessageBox(HWND_DESKTOP, 0, c.text, "Attention !", 0, c.style); });
        QMessageBox* box = nullptr;
        // Scans every top-level widget for a visible QMessageBox; if several are visible, the last
        // one found is used.
        EXPECT_TRUE(WaitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* b = qobject_cast<QMessageBox*>(w); b != nullptr && b->isVisible()) {
                    box = b;
                }
            }
            return box != nullptr;
        }));
        if (box != nullptr) {
            EXPECT_EQ(box->text(), c.text);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->windowTitle(), "Attention !");
            EXPECT_EQ(box->icon(), c.icon);
            QStringList texts;
            for (QAbstractButton* b : box->buttons()) {
                texts << b->text();
            }
            // Button order is not compared: both lists are sorted before the check.
            texts.sort();
            QStringList expected = c.buttons;
            expected.sort();
            EXPECT_EQ(texts, expected);
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->defaultButton()->text(), c.defaultButton);
            // The QPointer turns null when the box is deleted, so the wait below checks that the
            // box is destroyed once it has been answered.
            QPointer<QMessageBox> watched(box);
            c.answer(box);
            EXPECT_TRUE(WaitUntil([&] { return result.load() == c.expected; }));
            EXPECT_TRUE(WaitUntil([&] { return watched.isNull(); }));
        }
        // Waits for any answer before join, in case the box was never found above.
        EXPECT_TRUE(WaitUntil([&] { return result.load() != 0; }));
        asking.join();
    }
}

// ---- List box and multi-line field content.

TEST_F(QtControlsTest, ListBoxAndMleContentRoundTrips) {
    start();
    HWND client = program_->client;
    auto list = std::make_shared<std::atomic<HWND>>(0);
    auto mle = std::make_shared<std::atomic<HWND>>(0);
    // Creates list box 301 with three items appended at the end, then MLE 302 with two lines. The
    // handles are published last, so a non-zero mle means both controls exist and hold their
    // content.
    program_->post([client, list, mle] {
        HWND l = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 10, 150, 150, 150, client,
                                 HWND_TOP, 301, nullptr, nullptr);
        for (const char* item : {"alpha", "beta", "gamma"}) {
            WinSendMsg(l, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                       MPFROMP(const_cast<char*>(item)));
        }
        HWND m = WinCreateWindow(client, WC_MLE, "", WS_VISIBLE | MLS_BORDER | MLS_VSCROLL, 200,
                                 150, 250, 150, client, HWND_TOP, 302, nullptr, nullptr);
        WinSetWindowText(m, "line one\nline two");
        *list = l;
        *mle = m;
    });
    ASSERT_TRUE(WaitUntil([&] { return *mle != 0 && widget(*mle) != nullptr; }));

    auto* listWidget = widgetAs<QListWidget>(*list);
    ASSERT_NE(listWidget, nullptr);
    // The items may reach the widget after it appears, so the count is awaited.
    ASSERT_TRUE(WaitUntil([&] { return listWidget->count() == 3; }));
    EXPECT_EQ(listWidget->item(1)->text(), "beta");
    // Selects rows 2 and then 0 in Qt; each time the core is asked on the program thread for its
    // first selected index until it matches. The SHORT cast keeps a negative answer negative
    // instead of turning it into a large row number.
    for (int row : {2, 0}) {
        listWidget->setCurrentRow(row);
        HWND l = *list;
        EXPECT_TRUE(WaitUntil([&] {
            return ask<LONG>([l] {
                       return static_cast<SHORT>(SHORT1FROMMR(
                           WinSendMsg(l, LM_QUERYSELECTION,
                                      MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
                   }) == row;
        })) << row;
    }

    auto* editor = widgetAs<QPlainTextEdit>(*mle);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return editor->toPlainText() == "line one\nline two"; }));
    // Focus and a cursor at the end make the typed " ok" extend the last line.
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " ok");
    HWND m = *mle;
    // Polls the core's text on the program thread until the typing has arrived; the buffer holds
    // 128 bytes.
    EXPECT_TRUE(WaitUntil([&] {
        return ask<std::string>([m] {
                   char text[128] = "";
                   WinQueryWindowText(m, sizeof text, text);
                   return std::string(text);
               }) == "line one\nline two ok";
    }));
    // The Qt editor must still show the typed text after the core's copy has been updated.
    EXPECT_EQ(editor->toPlainText(), "line one\nline two ok");
}

// ---- The clipboard, from the program's thread and the GUI thread.

TEST_F(QtControlsTest, ClipboardIsTheDesktopsFromAnyThread) {
    start();
    QtDisplay* display = &display_;
    // Sets the clipboard from the program thread. The next check does not wait, so the text must
    // already be on Qt's clipboard by the time ask returns.
    ask<bool>([display] {
        display->setClipboardText("from the program");
        return true;
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "from the program");
    QGuiApplication::clipboard()->setText("from the desktop");
    // Text set through Qt must be read back the same way on the program thread and on the GUI
    // thread.
    EXPECT_EQ(ask<std::string>([display] { return display->clipboardText(); }), "from the desktop");
    EXPECT_EQ(display_.clipboardText(), "from the desktop");
}

}  // namespace
}  // namespace kelvo::testing
