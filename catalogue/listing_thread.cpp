#include "catalogue/listing_thread.h"

#include <memory>
#include <optional>
#include <string>

#include "catalogue/listing_messages.h"
#include "catalogue/parse_listing.h"
#include "platform/core/window_system.h"
#include "platform/services/path_kind.h"
#include "platform/services/threads.h"
#include "platform/services/tool_pipe.h"

namespace kelvo {

namespace {

constexpr PCSZ kListingClass = "Kelvo_Update";

FileTypeIconTable icons;

// A listing on its way to the listing window: the command's output and what was asked.
struct ListingOutput {
    ToolPipe* pipe = nullptr;  // closed by whoever takes the message
    ULONG number = 0;
    CnrSort sort = CnrSort::kNone;
    std::string refusal;             // instead of a command's output
    std::string archive;             // as asked for
    std::optional<FileStamp> stamp;  // the archive's file just before the command started
};

// The file named by an archive in command-line form (in double quotes when it holds a blank).
std::string FileOf(const std::string& archive) {
    if (archive.size() >= 2 && archive.front() == '"' && archive.back() == '"') {
        return archive.substr(1, archive.size() - 2);
    }
    return archive;
}

std::unique_ptr<ListingOutput> TakeOutput(MPARAM mp1) {
    return std::unique_ptr<ListingOutput>(static_cast<ListingOutput*>(PVOIDFROMMP(mp1)));
}

const ListingLinks& LinksOf(HWND hwnd) {
    return *static_cast<const ListingLinks*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// Shared by the starter, who waits, and the listing thread, who tells it that its window exists
// (or could not be made).
struct Start {
    EventSemaphore ready;
    HWND window = 0;  // written before `ready` is posted, read after it
};

void ListingThread(ListingLinks links, std::shared_ptr<Start> start) {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kListingClass, ListingWndProc, 0, sizeof(PVOID));
    HWND hwnd = WinCreateWindow(HWND_OBJECT, kListingClass, "", 0, 0, 0, 0, 0, HWND_OBJECT,
                                HWND_TOP, 0, &links, nullptr);
    start->window = hwnd;
    start->ready.Post();
    start.reset();
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(hwnd);
    // Listings asked for but not read any more: their commands are stopped and reaped.
    while (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) {
        if (qmsg.hwnd == hwnd && qmsg.msg == UM_LISTOUTPUT) {
            if (ToolPipe* pipe = TakeOutput(qmsg.mp1)->pipe) {
                ToolStop(pipe);
            }
        }
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

}  // namespace

const FileTypeIconTable& FileTypeIcons() {
    return icons;
}

HWND StartListingThread(const ListingLinks& links) {
    auto start = std::make_shared<Start>();
    StartThread([links, start] { ListingThread(links, start); });
    start->ready.Wait();
    return start->window;
}

bool StartListingCommand(HWND listingWindow, const ListingRequest& request) {
    if (request.archive.empty()) {
        return false;
    }
    ToolPipe* pipe = nullptr;
    const std::optional<FileStamp> stamp = QueryFileStamp(FileOf(request.archive));
    if (request.refusal.empty()) {
        // The archive is already in command-line form: quoted when it holds a blank.
        const std::string command = "unzip -qv " + request.archive + " 2>&1";
        pipe = ToolOpen(command.c_str(), "rt");
        if (pipe == nullptr) {
            return false;
        }
    }
    auto output = std::make_unique<ListingOutput>(
        ListingOutput{pipe, request.number, request.sort, request.refusal, request.archive, stamp});
    if (!WinPostMsg(listingWindow, UM_LISTOUTPUT, MPFROMP(output.get()), nullptr)) {
        if (pipe != nullptr) {
            ToolClose(pipe);  // no listing window to read it
        }
        return false;
    }
    output.release();  // the listing window's now
    return true;
}

MRESULT ListingWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            // The links live on the listing thread's stack as long as the window.
            WinSetWindowPtr(hwnd, QWL_USER, PVOIDFROMMP(mp1));
            for (std::size_t i = 0; i < kFileTypeIconIds.size(); ++i) {
                icons.handles[i] = WinLoadPointer(HWND_DESKTOP, 0, kFileTypeIconIds[i]);
            }
            return nullptr;
        case UM_LISTOUTPUT: {
            const std::unique_ptr<ListingOutput> output = TakeOutput(mp1);
            if (output->pipe == nullptr) {
                RefuseListing(LinksOf(hwnd), output->number, output->refusal);
            } else {
                const std::string file = FileOf(output->archive);
                const auto unchanged = [&] { return QueryFileStamp(file) == output->stamp; };
                if (!ParseListing(output->pipe, LinksOf(hwnd), output->number, output->sort,
                                  unchanged)) {
                    // The archive changed while it was read: read it again as it is now.
                    StartListingCommand(
                        hwnd, ListingRequest{output->archive, output->number, output->sort, ""});
                }
            }
            return nullptr;
        }
        case WM_CLOSE:
            for (HPOINTER& pointer : icons.handles) {
                WinDestroyPointer(pointer);
                pointer = 0;
            }
            WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace kelvo
