// The help manager against the scripted screen: panels by id, F1 on menu items through the help
// subtable, the Help menu's system commands, extended help of dialogs, and the program's help
// library and tables.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/help_links.h"
#include "platform/core/resource_registry.h"
#include "platform/display/scripted/scripted_display.h"
#include "resources/program_resources.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

std::atomic<ULONG> keysPanel{5600};
std::atomic<HWND> helpInstance{0};

// As the main window's client: it names its keys-help panel.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == HM_QUERY_KEYS_HELP) {
        return MRFROMLONG(keysPanel.load());
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// As the Add and Extract dialogs: help is their extended help.
MRESULT DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_HELP) {
        WinSendMsg(helpInstance.load(), HM_EXT_HELP, nullptr, nullptr);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

HELPINIT ProgramHelpInit() {
    HELPINIT init;
    init.cb = sizeof(HELPINIT);
    init.phtHelpTable = 0xFFFF0000u | 4000;
    init.pszHelpWindowTitle = "Kelvo Help Window";
    init.fShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = "KELVO.HLP";
    return init;
}

std::string TitleOf(USHORT panel) {
    for (const HelpPanelResource& p : FindHelpLibrary("KELVO.HLP")->panels) {
        if (p.id == panel) {
            return std::string(p.title);
        }
    }
    return "(no panel " + std::to_string(panel) + ")";
}

class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterProgramResources();
        keysPanel = 5600;
        SetDisplay(&display);
        frame = thread.run([this] {
            WinRegisterClass(0, "HelpClient", ClientProc, 0, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU;
            HWND f = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "HelpClient", "Kelvo", 0,
                                        0, 4000, &client);
            WinSetWindowPos(f, 0, 50, 50, 500, 300, SWP_MOVE | SWP_SIZE);
            return f;
        });
        menuBar = WinWindowFromID(frame, FID_MENU);
        instance = thread.run([this] {
            HELPINIT init = ProgramHelpInit();
            HWND h = WinCreateHelpInstance(thread.hab(), &init);
            WinAssociateHelpInstance(h, frame);
            return h;
        });
        helpInstance = instance;
    }
    void TearDown() override {
        thread.stop();
        SetDisplay(nullptr);
    }

    // Sends a message on the window thread, as the program does, and returns the result.
    ULONG send(HWND to, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return thread.run([&] { return LONGFROMMR(WinSendMsg(to, msg, mp1, mp2)); });
    }
    int panelsShown() const { return display.screen().helpPanelsShown; }
    // The panel in the help window once `count` panels have been shown in all.
    std::optional<ShownHelp> waitForPanels(int count) {
        std::optional<ShownHelp> help;
        display.waitFor([&](const Screen& s) {
            help = s.help;
            return s.helpPanelsShown >= count;
        });
        return help;
    }
    // The window thread has carried out everything posted to it so far, and what that posted.
    void settle() {
        thread.run([] { return 0; });
        thread.run([] { return 0; });
    }

    ScriptedDisplay display;
    WindowThread thread;
    HWND frame = 0, client = 0, menuBar = 0, instance = 0;
};

TEST_F(HelpTest, DisplayHelpShowsThePanelAndPanelZeroIsUsingHelp) {
    ASSERT_NE(instance, 0u);
    const USHORT panels[] = {5102, 0, 5600, 5012};
    int shown = 0;
    for (USHORT panel : panels) {
        EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID)),
                  0u);
        std::optional<ShownHelp> help = waitForPanels(++shown);
        ASSERT_TRUE(help.has_value());
        EXPECT_EQ(help->instance, instance);
        EXPECT_EQ(help->panel.id, panel);
        EXPECT_EQ(help->panel.title, TitleOf(panel));
        EXPECT_EQ(help->panel.windowTitle, "Kelvo Help Window");
        EXPECT_FALSE(help->panel.text.empty());
    }
    EXPECT_EQ(TitleOf(0), "Using help");
    // A panel the library lacks, or one named by text, shows nothing.
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMSHORT(4242), MPFROMSHORT(HM_RESOURCEID)),
              HMERR_NO_PANEL);
    EXPECT_EQ(send(instance, HM_DISPLAY_HELP, MPFROMP("Open"), MPFROMSHORT(HM_PANELNAME)),
              HMERR_NOT_SUPPORTED);
    EXPECT_EQ(panelsShown(), shown);
    EXPECT_EQ(display.screen().help->panel.id, 5012);
}

TEST(HelpLinksTest, LinkMarkupBecomesItsTextAndALinkToThePanel) {
    struct Case {
        const char* marked;
        std::string text;
        std::vector<HelpLink> links;
    };
    const Case cases[] = {
        {"plain text", "plain text", {}},
        {"See [[5101|New archive]].", "See New archive.", {{4, 11, 5101}}},
        {"[[1|a]], [[22|bc]]", "a, bc", {{0, 1, 1}, {3, 2, 22}}},
        // Not links: kept as written.
        {"[[x|a]] [[|b]] [[7|]] [[8 c]] [[9|d", "[[x|a]] [[|b]] [[7|]] [[8 c]] [[9|d", {}},
        {"a [[ b [[5|c]]", "a [[ b c", {{7, 1, 5}}},
        {"[[5|ü]]x", "üx", {{0, 2, 5}}},  // offsets in bytes
    };
    for (const Case& c : cases) {
        LinkedText linked = TakeHelpLinks(c.marked);
        EXPECT_EQ(linked.text, c.text) << c.marked;
        EXPECT_EQ(linked.links, c.links) << c.marked;
    }
}

TEST_F(HelpTest, APanelsLinksLeadToTheirPanelsInTheSameWindow) {
    ASSERT_EQ(send(instance, HM_HELP_INDEX), 0u);
    std::optional<ShownHelp> help = waitForPanels(1);
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->panel.id, 5401);
    EXPECT_EQ(help->panel.frame, frame);  // the help window opens beside it
    EXPECT_EQ(help->panel.text.find("[["), std::string::npos);
    std::vector<std::string> topics;
    for (const HelpLink& link : help->panel.links) {
        topics.push_back(help->panel.text.substr(link.offset, link.length));
    }
    EXPECT_GE(topics.size(), 20u);
    EXPECT_EQ(topics.front(), "New archive");
    display.followHelpLink("Mark choice");
    help = waitForPanels(2);
    ASSERT_TRUE(help.has_value());
    EXPECT_EQ(help->panel.id, 5312);
    EXPECT_EQ(help->instance, instance);
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemShowsItsPanelFromTheSubtable) {
    struct Case {
        bool popup;  // the container's pop-up menu, owned by the client
        USHORT item;
        USHORT panel;
    };
    const Case cases[] = {
        {false, 1134, 5304},         // Unmark choice has a panel of its own here
        {false, 1110, 5100},         // a submenu of the menu bar
        {false, 1322, 5320},         // every view shares one panel
        {false, 1333, 5330},         // every sort order shares one panel
        {false, SC_HELPKEYS, 5403},  // a system command's item
        {false, 1145, 5405},         // the last entry
        {true, 1112, 5102},          // a pop-up menu finds the frame's subtable through its owner
        {true, 1311, 5001},          // an item without a panel: the window's extended help
    };
    HWND popup = thread.run([this] { return WinLoadMenu(client, 0, 1310); });
    ASSERT_NE(popup, 0u);
    int shown = 0;
    for (const Case& c : cases) {
        display.menuHelp(c.popup ? popup : menuBar, c.item);
        std::optional<ShownHelp> help = waitForPanels(++shown);
        ASSERT_TRUE(help.has_value()) << c.item;
        EXPECT_EQ(help->panel.id, c.panel) << c.item;
        EXPECT_EQ(help->panel.title, TitleOf(c.panel)) << c.item;
    }
}

TEST_F(HelpTest, TheHelpMenusSystemCommandsShowIndexGeneralAndKeysHelp) {
    struct Case {
        USHORT command;
        ULONG clientKeysPanel;
        USHORT panel;
    };
    const Case cases[] = {
        {SC_HELPINDEX, 5600, 5401},
        {SC_HELPEXTENDED, 5600, 5001},
        {SC_HELPKEYS, 5600, 5600},  // the client's answer to HM_QUERY_KEYS_HELP
        {SC_HELPKEYS, 5012, 5012},
    };
    int shown = 0;
    for (const Case& c : cases) {
        keysPanel = c.clientKeysPanel;
        display.chooseMenuItem(menuBar, c.command);
        std::optional<ShownHelp> help = waitForPanels(++shown);
        ASSERT_TRUE(help.has_value()) << c.command;
        EXPECT_EQ(help->panel.id, c.panel) << c.command;
    }
    // A client without a keys-help panel gets none.
    keysPanel = 0;
    send(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_HELPKEYS), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_EQ(panelsShown(), shown);
}

TEST_F(HelpTest, ADialogWithAHelpTableRowGetsItsExtendedHelp) {
    struct Case {
        ULONG dialog;
        const char* title;
        USHORT panel;
    };
    const Case cases[] = {{2200, "Add files", 5201}, {2100, "Extract files", 5202}};
    int shown = 0;
    for (const Case& c : cases) {
        auto result = std::async(std::launch::async, [&] {
            return thread.run(
                [&] { return WinDlgBox(HWND_DESKTOP, client, DialogProc, 0, c.dialog, nullptr); });
        });
        HWND dialog = 0;
        ASSERT_TRUE(display.waitFor([&](const Screen& s) {
            dialog = s.modalWindow();
            return dialog != 0 && s.find(dialog)->text == c.title;
        }));
        display.key(dialog, VK_F1);
        std::optional<ShownHelp> help = waitForPanels(++shown);
        ASSERT_TRUE(help.has_value()) << c.title;
        EXPECT_EQ(help->panel.id, c.panel) << c.title;
        display.key(dialog, VK_ESC);
        EXPECT_EQ(result.get(), DID_CANCEL);
    }
    // With no dialog running, extended help is the main window's.
    EXPECT_EQ(send(instance, HM_EXT_HELP), 0u);
    EXPECT_EQ(waitForPanels(++shown)->panel.id, 5001);
}

TEST_F(HelpTest, AWindowFindsTheInstanceOfTheFrameAboveItThroughOwnersAndParents) {
    const HWND other = thread.run([] {
        ULONG flags = FCF_TITLEBAR;
        HWND unused = 0;
        return WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "HelpClient", "Other", 0, 0, 0, &unused);
    });
    const HWND owned = thread.run([this] {
        // As a dialog: a child of the desktop whose owner is the client.
        return WinCreateWindow(HWND_DESKTOP, WC_STATIC, "", 0, 0, 0, 0, 0, client, HWND_TOP, 1,
                               nullptr, nullptr);
    });
    const HWND child = thread.run([this] {
        return WinCreateWindow(client, WC_STATIC, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 2, nullptr,
                               nullptr);
    });
    EXPECT_EQ(WinQueryHelpInstance(frame), instance);
    EXPECT_EQ(WinQueryHelpInstance(client), instance);
    EXPECT_EQ(WinQueryHelpInstance(owned), instance);
    EXPECT_EQ(WinQueryHelpInstance(child), instance);
    EXPECT_EQ(WinQueryHelpInstance(other), 0u) << "a frame without an association";
    EXPECT_EQ(WinQueryHelpInstance(0), 0u);
}

TEST_F(HelpTest, DismissedOrDestroyedHelpTakesTheWindowAwayAndAGoneInstanceShowsNothing) {
    send(instance, HM_DISPLAY_HELP, MPFROMSHORT(5102), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_TRUE(waitForPanels(1).has_value());
    EXPECT_EQ(send(instance, HM_DISMISS_WINDOW), 0u);
    EXPECT_FALSE(display.screen().help.has_value());
    send(instance, HM_DISPLAY_HELP, MPFROMSHORT(5103), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_EQ(waitForPanels(2)->panel.id, 5103);

    EXPECT_TRUE(thread.run([this] { return WinDestroyHelpInstance(instance); }));
    EXPECT_FALSE(display.screen().help.has_value());
    // Neither the old handle nor handle 0 shows anything; the frame's help commands do nothing.
    for (HWND gone : {instance, HWND{0}}) {
        EXPECT_EQ(send(gone, HM_DISPLAY_HELP, MPFROMSHORT(5102), MPFROMSHORT(HM_RESOURCEID)), 0u);
        EXPECT_EQ(send(gone, HM_EXT_HELP), 0u);
    }
    send(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_HELPINDEX), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    display.menuHelp(menuBar, 1134);
    settle();
    EXPECT_EQ(panelsShown(), 2);
    EXPECT_FALSE(thread.run([this] { return WinDestroyHelpInstance(instance); }));
}

TEST_F(HelpTest, AnInstanceNeedsItsRecordALibraryATableAndAQueue) {
    struct Case {
        const char* what;
        ULONG cb;
        const char* library;
        ULONG table;
        ULONG returnCode;  // 0: an instance is made
    };
    const Case cases[] = {
        {"the program's", sizeof(HELPINIT), "KELVO.HLP", 0xFFFF0000u | 4000, 0},
        {"a path in any case", sizeof(HELPINIT), "/usr/share/kelvo/kelvo.hlp", 0xFFFF0000u | 4000,
         0},
        {"no table", sizeof(HELPINIT), "KELVO.HLP", 0, 0},
        {"a short record", 8, "KELVO.HLP", 0xFFFF0000u | 4000, HMERR_INVALID_INIT},
        {"another library", sizeof(HELPINIT), "OTHER.HLP", 0xFFFF0000u | 4000, HMERR_OPEN_LIB},
        {"no library", sizeof(HELPINIT), nullptr, 0xFFFF0000u | 4000, HMERR_OPEN_LIB},
        {"an unknown table", sizeof(HELPINIT), "KELVO.HLP", 0xFFFF0000u | 4001, HMERR_LOAD_TABLE},
    };
    for (const Case& c : cases) {
        HELPINIT init = ProgramHelpInit();
        init.cb = c.cb;
        init.pszHelpLibraryName = c.library;
        init.phtHelpTable = c.table;
        init.ulReturnCode = 77;
        HWND made = thread.run([&] { return WinCreateHelpInstance(thread.hab(), &init); });
        EXPECT_EQ(made != 0, c.returnCode == 0) << c.what;
        EXPECT_EQ(init.ulReturnCode, c.returnCode) << c.what;
        if (made != 0) {
            EXPECT_TRUE(thread.run([&] { return WinDestroyHelpInstance(made); })) << c.what;
        }
    }
    // A thread without a queue cannot have one.
    HELPINIT init = ProgramHelpInit();
    HWND made =
        std::async(std::launch::async, [&] { return WinCreateHelpInstance(0, &init); }).get();
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(init.ulReturnCode, HMERR_NO_QUEUE);
}

// Every menu item id in a menu resource, submenus included.
void CollectItems(std::span<const MenuItemResource> items, std::set<USHORT>& ids) {
    for (const MenuItemResource& item : items) {
        if ((item.style & MIS_SEPARATOR) == 0) {
            ids.insert(item.id);
        }
        CollectItems(item.submenu, ids);
    }
}

TEST(HelpLibraryTest, EveryPanelTheProgramNamesIsInTheLibrary) {
    RegisterProgramResources();
    const HelpLibraryResource* library = FindHelpLibrary("KELVO.HLP");
    ASSERT_NE(library, nullptr);
    std::set<USHORT> inLibrary;
    std::set<USHORT> linked;
    for (const HelpPanelResource& panel : library->panels) {
        inLibrary.insert(panel.id);
        EXPECT_FALSE(panel.title.empty()) << panel.id;
        EXPECT_GT(panel.text.size(), 40u) << panel.id;  // a few sentences, not a placeholder
        LinkedText text = TakeHelpLinks(panel.text);
        EXPECT_EQ(text.text.find("[["), std::string::npos) << panel.id;  // no broken link
        for (const HelpLink& link : text.links) {
            linked.insert(static_cast<USHORT>(link.panel));
        }
    }
    for (USHORT panel : linked) {
        EXPECT_EQ(inLibrary.count(panel), 1u) << "a link leads to panel " << panel;
    }
    // The panels the program asks for itself ...
    std::set<USHORT> named = {0,    5001, 5012, 5100, 5101, 5102, 5103, 5104, 5105, 5200, 5201,
                              5202, 5203, 5204, 5205, 5300, 5304, 5310, 5311, 5312, 5313, 5314,
                              5320, 5330, 5400, 5401, 5402, 5403, 5404, 5405, 5500, 5600};
    // ... and those of the help table and its subtable, whose items are the main menu's.
    const HelpTableResource* table = FindHelpTable(NULLHANDLE, 4000);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 4u);
    for (const HelpTableEntry& row : table->entries) {
        named.insert(row.extendedPanel);
    }
    const HelpSubtableResource* subtable = FindHelpSubtable(NULLHANDLE, 4000);
    ASSERT_NE(subtable, nullptr);
    std::set<USHORT> menuItems;
    CollectItems(FindMenuResource(NULLHANDLE, 4000)->items, menuItems);
    for (const HelpSubtableEntry& entry : subtable->entries) {
        named.insert(entry.panel);
        EXPECT_EQ(menuItems.count(entry.item), 1u) << entry.item;
    }
    EXPECT_EQ(subtable->entries.size(), menuItems.size());  // every item has its panel
    for (USHORT panel : named) {
        EXPECT_EQ(inLibrary.count(panel), 1u) << "panel " << panel;
    }
}

}  // namespace
}  // namespace kelvo::testing
