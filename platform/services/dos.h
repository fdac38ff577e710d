// The Dos* calls the program uses, on Linux.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/types.h"
#include "platform/services/date_order.h"

namespace kelvo {

constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;

constexpr ULONG FERR_DISABLEHARDERR = 0;
constexpr ULONG FERR_ENABLEHARDERR = 1;

constexpr ULONG FIL_STANDARD = 1;

constexpr ULONG FILE_NORMAL = 0x00;
constexpr ULONG FILE_READONLY = 0x01;
constexpr ULONG FILE_DIRECTORY = 0x10;

struct FILESTATUS3 {
    std::uint64_t cbFile = 0;  // 64-bit: archives and members may exceed 4 GiB
    ULONG attrFile = 0;        // FILE_DIRECTORY, FILE_READONLY
};

void DosSleep(ULONG milliseconds);

// There are no hard-error pop-ups to switch: returns NO_ERROR.
APIRET DosError(ULONG flags);

// Size and attributes of a file or directory (symbolic links followed). Returns NO_ERROR,
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND (a folder on the way is missing),
// ERROR_ACCESS_DENIED, or ERROR_INVALID_PARAMETER for another level or a too small `size`.
APIRET DosQueryPathInfo(const char* path, ULONG level, FILESTATUS3* info, ULONG size);

// The running program's fully qualified file name; empty when it cannot be found.
std::string QueryExecutablePath();

// The fully qualified form of a file name: a relative name is taken from the current directory,
// and "." and ".." are folded by name, as the file dialog does; the file need not exist. An
// empty name stays empty.
std::string QueryFullName(std::string_view name);

// The order of day, month and year in the user's locale (LC_ALL, LC_TIME, LANG); month-day-year
// when unknown.
DateOrder QueryDateOrder();

// The date order that a strftime date format (such as "%d.%m.%Y") writes; month-day-year when
// unknown.
DateOrder DateOrderOfFormat(std::string_view format);

}  // namespace kelvo
