/*
 * Runs the program from the command line to the exit code, and holds small helpers that other
 * parts share. KelvoMain resets the globals and settings and answers console-only requests without
 * a window. It clears stale staging folders, creates the frame (whose WM_CREATE loads the settings
 * and builds the client), places it, and starts help and the listing thread. It then pumps
 * messages until WM_QUIT, removes temporary files, and tears down in reverse order.
 */
#include "shell/program_entry.h"

#include <iostream>
#include <optional>
#include <string>

#include "catalogue/listing_thread.h"
#include "operations/list_files.h"
#include "platform/core/help_api.h"
#include "platform/core/window_system.h"
#include "platform/services/dos.h"
#include "platform/services/places.h"
#include "platform/services/staging_folders.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "settings/settings_record.h"
#include "shell/app_globals.h"
#include "shell/help_requests.h"
#include "shell/listing_requests.h"
#include "shell/load_text.h"
#include "shell/main_window.h"

namespace kelvo {

namespace {

constexpr ULONG kProgramName = text_id::kProgramName;
constexpr ULONG kFrameResources = kMainFrameResources;

}  // namespace

void UpdateTitle() {
    std::string title = LoadText(kProgramName);
    // With no archive the title is the program name alone; otherwise " - " and the stored name
    // follow it.
    if (std::string archive = AppGlobals.ArchivePath.get(); !archive.empty()) {
        title += " - " + archive;
    }
    WinSetWindowText(AppGlobals.hwndFrame, title.c_str());
}

const char* QueryProgramPath() {
    // Looked up once, on the first call; later calls return the same buffer.
    static const std::string path = QueryExecutablePath();
    return path.c_str();
}

std::string WithoutEnclosingQuotes(std::string_view name) {
    // Only a pair of quotes at both ends is stripped: "\"a b.zip\"" becomes a b.zip, while a lone
    // '"' is kept as it is.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    return std::string(name);
}

std::uint64_t QueryFileSize(std::string_view name) {
    FILESTATUS3 status;
    std::string file = WithoutEnclosingQuotes(name);
    // A missing or unreadable file gives 0, the same as an empty one.
    if (DosQueryPathInfo(file.c_str(), FIL_STANDARD, &status, sizeof status) != NO_ERROR) {
        return 0;
    }
    return status.cbFile;
}

int KelvoMain(int argc, char** argv) {
    // Every run starts from the state of a fresh process.
    ResetAppGlobals();
    ProgramSettings() = SettingsRecord{};
    // Before any window is made: menus, dialogs, strings and images are looked up in them.
    RegisterProgramResources();

    // argv[0] is the program, so the arguments start at argv[1]; with argc 0 the list is empty.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine command = ReadCommandLine(arguments);
    // A value means the request was answered on the console, and no window is made.
    if (std::optional<int> code = AnswerWithoutWindow(command, std::cout, std::cerr)) {
        return *code;
    }
    AppGlobals.szIniDir = command.iniDir;
    AppGlobals.ArchivePath.set(command.archive);
    // Members staged for drags by a run that did not end cleanly.
    const std::string runtime = UserRuntimeDirectory();
    if (!runtime.empty()) {
        RemoveStaleStagingFolders(runtime);
    }

    HAB hab = WinInitialize(0);
    AppGlobals.hab = hab;
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    // Four bytes of window words hold the MainWindowData pointer that DataOf reads from QWL_USER.
    WinRegisterClass(hab, kMainClientClass, MainWndProc, CS_SIZEREDRAW, 4);

    ULONG flags = FCF_STANDARD;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_ANIMATE, &flags, kMainClientClass, nullptr, 0,
                                    0, kFrameResources, &client);
    AppGlobals.hwndFrame = frame;
    AppGlobals.hwndClient = client;

    // Read only after WinCreateStdWindow, because the client's WM_CREATE is what loads the
    // settings.
    const WindowPlace place = ProgramSettings().main;
    WinSetWindowPos(frame, HWND_TOP, place.x, place.y, place.cx, place.cy,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);

    CreateHelp();
    // Returns once the listing window exists, even without an archive: a window closed at once
    // must still be able to close it.
    AppGlobals.hwndListing = StartListingThread(ListingLinks{
        AppGlobals.hwndContainer, AppGlobals.hwndClient, &AppGlobals.listingGeneration});
    StartListing();
    UpdateTitle();

    QMSG qmsg;
    // WinGetMsg returns false on WM_QUIT, which is posted when the main client's WM_CLOSE reaches
    // the default procedure.
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }

    RemoveListFiles();
    if (!runtime.empty()) {
        RemoveOwnStagingFolders(runtime);
    }
    // Destroying the frame sends WM_DESTROY to the client, which releases its data there if
    // WM_CLOSE has not already done so.
    WinDestroyWindow(frame);
    WinDestroyHelpInstance(AppGlobals.hwndHelpInstance);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

}  // namespace kelvo
