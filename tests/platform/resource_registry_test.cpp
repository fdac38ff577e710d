// Resources registered by module: each WinLoad* call and each window made from resources answers
// from the tables of the module it names, and a module or id with nothing registered fails as the
// call documents. This program links no program resources: its small tables are its own.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/core/dialog_api.h"
#include "platform/core/help_api.h"
#include "platform/core/resources_api.h"
#include "platform/display/scripted/scripted_display.h"
#include "window_thread.h"

namespace kelvo::testing {
namespace {

// The module handles are plain numbers picked for the test. 99 is never given to
// WinRegisterResources, so any lookup through it has nothing to find.
constexpr HMODULE kSeven = 7;
constexpr HMODULE kEight = 8;
constexpr HMODULE kNeverRegistered = 99;

// Both modules register a string under this one id with different text. A lookup that ignored the
// module could not return "seven" for 7 and "eight" for 8.
constexpr ULONG kText = 1;
// The menu and the accelerator table share this id because makeFrame gives WinCreateStdWindow a
// single resource id for both FCF_MENU and FCF_ACCELTABLE. The help table row is keyed by it too.
constexpr ULONG kFrameResources = 10;
constexpr USHORT kGo = 101;
constexpr ULONG kDialog = 20;
constexpr ULONG kIcon = 30;
constexpr ULONG kHelpTable = 40;
constexpr USHORT kPanel = 501;

constexpr std::array kSevenStrings = {StringResource{kText, "seven"}};
constexpr std::array kEightStrings = {StringResource{kText, "eight"}};
constexpr std::array kItems = {MenuItemResource{kGo, "~Go", MIS_TEXT, 0, {}}};
constexpr std::array kMenus = {MenuResource{kFrameResources, kItems}};
// F5 maps to command kGo. A frame holding this table reports WM_COMMAND with kGo to its client,
// while a frame without it passes on WM_CHAR with VK_F5.
constexpr std::array kKeys = {AcceleratorResource{AF_VIRTUALKEY, static_cast<USHORT>(VK_F5), kGo}};
constexpr std::array kAccelerators = {AcceleratorTableResource{kFrameResources, kKeys}};
constexpr std::array kControls = {
    ControlTemplate{WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON, DID_OK, 4, 4, 40, 12}};
constexpr std::array kDialogs = {
    DialogTemplate{kDialog, "Seven", FS_DLGBORDER, FCF_TITLEBAR, 0, 0, 100, 50, "", kControls}};
constexpr const char* kXpm[] = {"1 1 1 1", "a c #000000", "a"};
constexpr std::array kImages = {ImageResource{kIcon, kXpm}};
constexpr std::array kRows = {HelpTableEntry{kFrameResources, 0, kPanel}};
constexpr std::array kHelpTables = {HelpTableResource{kHelpTable, kRows}};
constexpr std::array kPanels = {HelpPanelResource{kPanel, "Seven", "Help for seven."}};
// The library is registered under this name. The help test expects the path "/somewhere/seven.hlp"
// to find it and "EIGHT.HLP" not to.
constexpr std::array kLibraries = {HelpLibraryResource{"SEVEN.HLP", kPanels}};

// Module 7 has one of everything; module 8 only a string.
ResourceModule SevenTables() {
    ResourceModule tables;
    tables.strings = kSevenStrings;
    tables.menus = kMenus;
    tables.accelerators = kAccelerators;
    tables.dialogs = kDialogs;
    tables.images = kImages;
    tables.helpTables = kHelpTables;
    tables.helpLibraries = kLibraries;
    return tables;
}

// Only strings are set, so the tests expect every menu, dialog, pointer and help table lookup
// through module 8 to fail.
ResourceModule EightTables() {
    ResourceModule tables;
    tables.strings = kEightStrings;
    return tables;
}

// The buffer is filled with 'x' first, so a missing terminator makes strlen run past the text and
// differ from the returned length. For "seven" both must be 5. For an unregistered module or id,
// the call must still write a terminator at buffer[0] and return 0.
std::string LoadString(HMODULE module, ULONG id) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    LONG length = WinLoadString(0, module, id, sizeof buffer, buffer);
    EXPECT_EQ(std::strlen(buffer), static_cast<std::size_t>(length));
    return buffer;
}

// Heard is one message the client procedure recorded: WM_COMMAND with its command id, or a
// key-down WM_CHAR with its virtual key.
struct Heard {
    ULONG msg;
    USHORT id;
};

class ResourceRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both modules are registered before the window thread starts, so every test sees them.
        // ASSERT_TRUE ends the test if either registration is refused.
        ASSERT_TRUE(WinRegisterResources(kSeven, SevenTables()));
        ASSERT_TRUE(WinRegisterResources(kEight, EightTables()));
        SetDisplay(&display);
        // ClientProc is static and gets no fixture pointer, so it reaches heard and m through
        // current. This works only with one fixture alive at a time.
        current = this;
        thread.run([] { return WinRegisterClass(0, "RegistryClient", ClientProc, 0, 0); });
    }
    void TearDown() override {
        // The window thread is stopped first, so no window procedure runs after the display is
        // cleared and the modules are deregistered.
        thread.stop();
        SetDisplay(nullptr);
        WinDeregisterResources(kSeven);
        WinDeregisterResources(kEight);
    }

    static MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        // Key-up WM_CHAR is skipped so that one F5 press yields one entry. The frame test checks
        // that heard.size() is 1.
        if ((msg == WM_COMMAND) || (msg == WM_CHAR && (SHORT1FROMMP(mp1) & KC_KEYUP) == 0)) {
            std::lock_guard lock(current->m);
            // For WM_CHAR the virtual key comes from the second short of mp2. For WM_COMMAND the
            // command id comes from the first short of mp1. Either way it ends up in Heard::id.
            current->heard.push_back({msg, msg == WM_CHAR ? SHORT2FROMMP(mp2) : SHORT1FROMMP(mp1)});
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }

    static MRESULT DialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }

    // The frame's menu and accelerator table are both looked up in module under kFrameResources.
    // The client handle is written through client. Everything runs on the window thread.
    HWND makeFrame(HMODULE module, HWND* client) {
        return thread.run([module, client] {
            ULONG flags = FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU | FCF_ACCELTABLE;
            return WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "RegistryClient", "Frame",
                                      0, module, kFrameResources, client);
        });
    }

    // Returns 0 when the help instance is created, otherwise the ulReturnCode left in HELPINIT.
    // This lets tests tell a missing table (HMERR_LOAD_TABLE) from a library that was not found
    // (HMERR_OPEN_LIB).
    ULONG helpInstanceError(HMODULE tableModule, PCSZ library) {
        return thread.run([&] {
            HELPINIT init;
            init.cb = sizeof(HELPINIT);
            init.phtHelpTable = 0xFFFF0000u | kHelpTable;
            init.hmodHelpTableModule = tableModule;
            init.pszHelpLibraryName = library;
            HWND instance = WinCreateHelpInstance(thread.hab(), &init);
            WinDestroyHelpInstance(instance);
            return instance != 0 ? 0 : init.ulReturnCode;
        });
    }

    static inline ResourceRegistryTest* current = nullptr;
    ScriptedDisplay display;
    WindowThread thread;
    // m guards heard, which ClientProc appends to on the window thread while the test thread reads
    // and clears it.
    std::mutex m;
    std::vector<Heard> heard;
};

TEST_F(ResourceRegistryTest, StringsComeFromTheModuleNamedAndUnknownOnesAreEmpty) {
    struct Case {
        HMODULE module;
        ULONG id;
        const char* text;
    };
    // Any id or module with nothing registered, NULLHANDLE included, must give an empty string,
    // never text taken from another module.
    for (const Case& c :
         {Case{kSeven, kText, "seven"}, Case{kEight, kText, "eight"}, Case{kSeven, kText + 1, ""},
          Case{NULLHANDLE, kText, ""}, Case{kNeverRegistered, kText, ""}}) {
        EXPECT_EQ(LoadString(c.module, c.id), c.text) << c.module << " " << c.id;
    }
}

TEST_F(ResourceRegistryTest, ADialogLoadsOnlyFromTheModuleThatHoldsItsTemplate) {
    HWND dialog = thread.run(
        [] { return WinLoadDlg(HWND_DESKTOP, 0, DialogProc, kSeven, kDialog, nullptr); });
    ASSERT_NE(dialog, 0u);
    Screen s = display.screen();
    // The display's screen snapshot must hold the dialog window, titled from module 7's template.
    ASSERT_NE(s.find(dialog), nullptr);
    EXPECT_EQ(s.find(dialog)->text, "Seven");
    thread.run([dialog] { return WinDestroyWindow(dialog); });

    // Module 8 has no dialogs and the other two handles have no tables at all. WinLoadDlg must
    // give 0 and WinDlgBox must give DID_ERROR for each of them.
    for (HMODULE module : {kEight, NULLHANDLE, kNeverRegistered}) {
        EXPECT_EQ(thread.run([module] {
            return WinLoadDlg(HWND_DESKTOP, 0, DialogProc, module, kDialog, nullptr);
        }),
                  0u)
            << module;
        EXPECT_EQ(thread.run([module] {
            return WinDlgBox(HWND_DESKTOP, 0, DialogProc, module, kDialog, nullptr);
        }),
                  DID_ERROR)
            << module;
    }
}

// A frame's menu bar and accelerator keys come from the module it was made with; a module
// without them gives a frame without a menu whose keys stay keys.
TEST_F(ResourceRegistryTest, AFrameTakesItsMenuAndKeysFromItsModule) {
    struct Case {
        HMODULE module;
        bool hasResources;
    };
    for (const Case& c : {Case{kSeven, true}, Case{kEight, false}, Case{kNeverRegistered, false}}) {
        HWND client = 0;
        HWND frame = makeFrame(c.module, &client);
        ASSERT_NE(frame, 0u) << c.module;
        // FID_MENU exists only when the module held a menu under kFrameResources.
        HWND menuBar = WinWindowFromID(frame, FID_MENU);
        EXPECT_EQ(menuBar != 0, c.hasResources) << c.module;
        if (menuBar != 0) {
            Screen screen = display.screen();
            const MenuItem* go = screen.menuItem(menuBar, kGo);
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(go->text, "~Go");
        }
        // The key goes to the client. With module 7's accelerator table it must arrive as
        // WM_COMMAND kGo; without the table it must arrive as WM_CHAR VK_F5.
        display.key(client, VK_F5);
        // display.key returns before the window thread handles the key, so the test waits until
        // something is heard.
        ASSERT_TRUE(Eventually([&] {
            std::lock_guard lock(m);
            return !heard.empty();
        }));
        std::lock_guard lock(m);
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].msg, c.hasResources ? WM_COMMAND : WM_CHAR) << c.module;
        EXPECT_EQ(heard[0].id, c.hasResources ? kGo : VK_F5) << c.module;
        // heard is cleared so that the next case's size check starts from empty.
        heard.clear();
        thread.run([frame] { return WinDestroyWindow(frame); });
    }
    // A pop-up menu is loaded by module too.
    HWND client = 0;
    HWND frame = makeFrame(kSeven, &client);
    EXPECT_NE(thread.run([client] { return WinLoadMenu(client, kSeven, kFrameResources); }), 0u);
    // Module 8 has no menus, so loading the same id through it fails even though a frame exists.
    EXPECT_EQ(thread.run([client] { return WinLoadMenu(client, kEight, kFrameResources); }), 0u);
    thread.run([frame] { return WinDestroyWindow(frame); });
}

TEST_F(ResourceRegistryTest, PointersAndHelpTablesAreFoundByModule) {
    HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, kSeven, kIcon);
    ASSERT_NE(pointer, 0u);
    // The pointer remembers both the id and the module it was loaded from.
    EXPECT_EQ(QueryPointerResourceId(pointer), kIcon);
    EXPECT_EQ(QueryPointerResourceModule(pointer), kSeven);
    WinDestroyPointer(pointer);
    for (HMODULE module : {kEight, NULLHANDLE, kNeverRegistered}) {
        EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, module, kIcon), 0u) << module;
    }
    // A registered module with an unregistered id fails as well.
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, kSeven, kIcon + 1), 0u);

    // The library is a file named by its name; its help table belongs to the module named.
    EXPECT_EQ(helpInstanceError(kSeven, "/somewhere/seven.hlp"), 0u);
    // The library name is right, but module 8 and module 99 hold no help table, so creation fails
    // on the table.
    EXPECT_EQ(helpInstanceError(kEight, "SEVEN.HLP"), HMERR_LOAD_TABLE);
    EXPECT_EQ(helpInstanceError(kNeverRegistered, "SEVEN.HLP"), HMERR_LOAD_TABLE);
    // The table is found in module 7, but no library is registered under EIGHT.HLP.
    EXPECT_EQ(helpInstanceError(kSeven, "EIGHT.HLP"), HMERR_OPEN_LIB);
}

TEST_F(ResourceRegistryTest, RegisteringAgainReplacesAndDeregisteringForgets) {
    // Registering module 8 again with module 7's tables replaces its string "eight" with "seven"
    // and gives it a pointer.
    ASSERT_TRUE(WinRegisterResources(kEight, SevenTables()));
    EXPECT_EQ(LoadString(kEight, kText), "seven");
    HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, kEight, kIcon);
    EXPECT_NE(pointer, 0u);
    WinDestroyPointer(pointer);
    EXPECT_TRUE(WinDeregisterResources(kEight));
    EXPECT_EQ(LoadString(kEight, kText), "");
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, kEight, kIcon), 0u);
    // The second deregistration finds nothing left and returns FALSE, as does a module that was
    // never registered.
    EXPECT_FALSE(WinDeregisterResources(kEight));
    EXPECT_FALSE(WinDeregisterResources(kNeverRegistered));
}

// Readers on several threads while another module is registered again and again: each reader
// sees its module's text every time (and ThreadSanitizer sees no race).
TEST_F(ResourceRegistryTest, ReadersOnManyThreadsSeeTheirModuleWhileAnotherChanges) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&wrong] {
            for (int i = 0; i < 2000; ++i) {
                char buffer[16];
                // 5 is the length of "seven". Any other length or text counts as wrong.
                if (WinLoadString(0, kSeven, kText, sizeof buffer, buffer) != 5 ||
                    std::string(buffer) != "seven") {
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Module 8 is swapped between both table sets while the readers use only module 7, so
        // replacing one module must not disturb lookups in another.
        WinRegisterResources(kEight, i % 2 == 0 ? SevenTables() : EightTables());
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kelvo::testing
