/*
 * Linux forms of the Dos* calls and related queries: sleeping, a hard-error switch with nothing to
 * switch, file status read with stat and turned into Dos error codes, full file names, the running
 * executable's path, and the locale's date order. DosQueryPathInfo relies on ErrorFromErrno to
 * tell a missing file from a missing folder. QueryDateOrder reads the locale's date format and
 * hands it to DateOrderOfFormat, which finds the order of the first day, month and year
 * conversions.
 */
#include "platform/services/dos.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kelvo {

namespace {

// Maps the errno of a failed stat to a Dos code. For "/a/b/c" missing, the parent "/a/b" is
// checked: if it is a folder, only the file is missing; otherwise a folder on the way is.
APIRET ErrorFromErrno(int error, const char* path) {
    switch (error) {
        case ENOENT: {
            // Missing file or a missing folder on the way: the folder decides.
            std::string folder(path);
            const auto slash = folder.find_last_of('/');
            // A name without a slash lies in the current directory, so only the file itself can be
            // missing.
            if (slash == std::string::npos) {
                return ERROR_FILE_NOT_FOUND;
            }
            // For "/x" the slash is at 0, so the folder kept is "/" rather than an empty name.
            folder.resize(slash == 0 ? 1 : slash);
            struct stat st {};
            return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                           : ERROR_PATH_NOT_FOUND;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        // Any other errno, such as EACCES, reads as access denied.
        default:
            return ERROR_ACCESS_DENIED;
    }
}

}  // namespace

void DosSleep(ULONG milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

APIRET DosError(ULONG) {
    return NO_ERROR;
}

APIRET DosQueryPathInfo(const char* path, ULONG level, FILESTATUS3* info, ULONG size) {
    if (path == nullptr || info == nullptr || level != FIL_STANDARD || size < sizeof(FILESTATUS3)) {
        return ERROR_INVALID_PARAMETER;
    }
    // An empty name is reported as a missing file without calling stat.
    if (*path == '\0') {
        return ERROR_FILE_NOT_FOUND;
    }
    struct stat st {};
    if (::stat(path, &st) != 0) {
        return ErrorFromErrno(errno, path);
    }
    // Only regular files report a size; folders and devices report 0.
    info->cbFile = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    info->attrFile = FILE_NORMAL;
    if (S_ISDIR(st.st_mode)) {
        info->attrFile |= FILE_DIRECTORY;
    }
    // FILE_READONLY is set only when write access is refused with EACCES; any other failure of
    // access leaves it clear.
    if (::access(path, W_OK) != 0 && errno == EACCES) {
        info->attrFile |= FILE_READONLY;
    }
    return NO_ERROR;
}

std::string QueryFullName(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    std::filesystem::path path{std::string(name)};
    if (path.is_relative()) {
        // The error_code overload keeps current_path from throwing; on failure the path stays
        // relative and gets the "./" prefix below.
        std::error_code error;
        path = std::filesystem::current_path(error) / path;
    }
    // Folds "." and ".." by name without touching the disk, e.g. "/a/./b/../c" becomes "/a/c".
    std::string full = path.lexically_normal().string();
    if (full.front() != '/') {
        full.insert(0, "./");  // no current directory: still never a word that begins with "-"
    }
    return full;
}

std::string QueryExecutablePath() {
    std::vector<char> buffer(256);
    while (true) {
        // readlink does not add a terminator, and a result that fills the buffer may be cut, so
        // only a shorter result is trusted.
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        buffer.resize(buffer.size() * 2);  // the name may have been cut: try a larger buffer
    }
}

// Example "%d.%m.%Y": day at 0, month at 3, year at 6, so day < month < year gives DayMonthYear.
DateOrder DateOrderOfFormat(std::string_view format) {
    // Position of the first day, month and year conversion; npos while not seen.
    constexpr auto none = std::string_view::npos;
    std::size_t day = none, month = none, year = none;
    auto note = [](std::size_t& slot, std::size_t at) {
        if (slot == none) {
            slot = at;
        }
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        const std::size_t at = i++;
        // Flags, width and the E/O modifiers come between '%' and the conversion.
        while (i < format.size() &&
               (std::string_view("-_0^#").find(format[i]) != none ||
                (format[i] >= '0' && format[i] <= '9') || format[i] == 'E' || format[i] == 'O')) {
            ++i;
        }
        // A '%' with no conversion after it ends the scan.
        if (i >= format.size()) {
            break;
        }
        switch (format[i]) {
            case 'd':
            case 'e':
                note(day, at);
                break;
            case 'm':
            case 'b':
            case 'B':
            case 'h':
                note(month, at);
                break;
            case 'y':
            case 'Y':
            case 'C':
            case 'G':
            case 'g':
                note(year, at);
                break;
            // Offsets 0, 1 and 2 from the one position give the three fields of the composite
            // their order within it.
            case 'D':  // %m/%d/%y
                note(month, at);
                note(day, at + 1);
                note(year, at + 2);
                break;
            case 'F':  // %Y-%m-%d
                note(year, at);
                note(month, at + 1);
                note(day, at + 2);
                break;
            default:
                break;
        }
    }
    // A format lacking any of the three fields gives the default.
    if (day == none || month == none || year == none) {
        return DateOrder::MonthDayYear;
    }
    if (year < month && month < day) {
        return DateOrder::YearMonthDay;
    }
    if (day < month && month < year) {
        return DateOrder::DayMonthYear;
    }
    // Other orders, such as month-year-day, fall back to the default too.
    return DateOrder::MonthDayYear;
}

DateOrder QueryDateOrder() {
    // The user's own locale, read from the environment here: the program never calls setlocale.
    locale_t user = newlocale(LC_TIME_MASK, "", locale_t{});
    if (user == locale_t{}) {
        return DateOrder::MonthDayYear;
    }
    const DateOrder order = DateOrderOfFormat(nl_langinfo_l(D_FMT, user));
    // DateOrderOfFormat is done with the text from nl_langinfo_l before the locale it came from is
    // freed.
    freelocale(user);
    return order;
}

}  // namespace kelvo
