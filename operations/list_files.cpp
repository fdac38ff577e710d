#include "operations/list_files.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/platform.h"
#include "platform/services/places.h"

namespace kelvo {

namespace {

// The process-wide list-file counter, guarded so threads never share a number or wrap twice.
struct Counter {
    std::mutex mutex;
    int value = 0;
};

Counter& ListFileCount() {
    static Counter counter;
    return counter;
}

void RemoveNumbered(const ListFilePlace& place, int last) {
    DosError(FERR_DISABLEHARDERR);
    for (int n = 1; n <= last; ++n) {
        std::error_code ignored;
        std::filesystem::remove(ListFileName(place, n), ignored);
    }
    DosError(FERR_ENABLEHARDERR);
}

// A fresh private file (0600, never written through a link left at its name), opened for
// writing; the place itself is private, so the name still leads to it when the stream opens it.
bool OpenNewFile(ListFile& file) {
    file.stream.clear();
    if (!CreatePrivateFile(file.name)) {
        return false;
    }
    file.stream.open(file.name, std::ios::out | std::ios::in);
    return file.stream.is_open();
}

}  // namespace

std::string QuoteIfBlank(std::string_view text) {
    if (text.find(' ') == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string EscapeMemberPattern(std::string_view name) {
    std::string escaped;
    escaped.reserve(name.size());
    for (const char c : name) {
        if (c == '\\' || c == '*' || c == '?' || c == '[' || c == ']') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

ListFilePlace ProgramListFilePlace() {
    return ListFilePlaceFor(QueryExecutablePath());
}

ListFilePlace ListFilePlaceFor(const std::string& programPath) {
    ListFilePlace place;
    place.stem = ProgramFileStem(programPath) + "-" + std::to_string(CurrentProcessId());
    place.directory = ProgramDirectory(programPath);
    // Others who may write in the program's folder could replace a list file between its
    // writing and its reading.
    if (!IsPrivateWritableDirectory(place.directory)) {
        place.directory = UserRuntimeDirectory();
    }
    return place;
}

std::string ListFileName(const ListFilePlace& place, int number) {
    std::string name = place.directory;
    if (!name.empty() && !name.ends_with('/')) {
        name += '/';
    }
    return name + place.stem + "." + std::to_string(number);
}

int ListFileCounter() {
    Counter& counter = ListFileCount();
    std::lock_guard lock(counter.mutex);
    return counter.value;
}

std::optional<ListFile> CreateListFile(const std::function<bool()>& askRetry) {
    return CreateListFile(ProgramListFilePlace(), askRetry);
}

std::optional<ListFile> CreateListFile(const ListFilePlace& place,
                                       const std::function<bool()>& askRetry) {
    int number = 0;
    {
        Counter& counter = ListFileCount();
        std::lock_guard lock(counter.mutex);
        if (counter.value < kMaxListFileNumber) {
            ++counter.value;
        } else {
            RemoveNumbered(place, counter.value);
            counter.value = 1;
        }
        number = counter.value;
    }
    ListFile file;
    file.name = ListFileName(place, number);
    DosError(FERR_DISABLEHARDERR);
    // A retry opens the same name again: the number is taken once.
    while (!OpenNewFile(file)) {
        if (!askRetry || !askRetry()) {
            DosError(FERR_ENABLEHARDERR);
            return std::nullopt;
        }
    }
    DosError(FERR_ENABLEHARDERR);
    return file;
}

bool WriteListFileNames(std::ostream& out, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name.find('\n') != std::string::npos) {
            return false;
        }
    }
    for (const std::string& name : names) {
        out << name << '\n';
    }
    return static_cast<bool>(out);
}

void RemoveListFiles() {
    RemoveListFiles(ProgramListFilePlace());
}

void RemoveListFiles(const ListFilePlace& place) {
    Counter& counter = ListFileCount();
    std::lock_guard lock(counter.mutex);
    RemoveNumbered(place, counter.value);
}

}  // namespace kelvo
