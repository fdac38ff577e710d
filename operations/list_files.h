// List files carry names (or the comment text) to an archiver through its standard input, so
// long lists never have to fit on a command line; and the quoting of names on command lines.
#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// `text` in double quotes when it holds a blank (" "), else unchanged. Only the blank counts, and
// quotes already present are not looked at: quote each text once.
std::string QuoteIfBlank(std::string_view text);

// A name taken from the archive's records, made safe for tools that read member names as
// patterns: a backslash before each `\`, `*`, `?`, `[` and `]`. Text the user typed as a pattern
// is passed as typed instead.
std::string EscapeMemberPattern(std::string_view name);

// Where list files go and how they are named: <directory>/<stem>.<number>.
struct ListFilePlace {
    std::string directory;
    std::string stem;
};

// The program's folder when only this user may write in it, else the user's private runtime
// folder; the stem is the program's file name without its suffix and, after a "-", the process's
// id: two instances of the program in one folder never write or remove each other's list files
// (one's delete would otherwise read the other's names). The first form asks for the running
// program's name.
ListFilePlace ProgramListFilePlace();
ListFilePlace ListFilePlaceFor(const std::string& programPath);

std::string ListFileName(const ListFilePlace& place, int number);

// Numbers run 1 to this during a run; the next creation first removes them all and starts at 1.
inline constexpr int kMaxListFileNumber = 999;

// The number of the list file made last (0 before the first); process-wide.
int ListFileCounter();

struct ListFile {
    std::string name;
    std::ofstream stream;  // open for writing, emptied; close it before the command starts
};

// Takes the next number and opens that file for writing: a new file, mode 0600, whatever had
// its name (a link too) replaced. While it cannot be opened, asks
// `askRetry` (true: the same name again); nothing when the user gave up. Safe on any thread.
std::optional<ListFile> CreateListFile(const std::function<bool()>& askRetry);
std::optional<ListFile> CreateListFile(const ListFilePlace& place,
                                       const std::function<bool()>& askRetry);

// Writes one name per line, unquoted, as the archiver reads names from its standard input. A
// name holding a line break could not be read back as one name: then nothing is written and the
// result is false. Otherwise the result is whether the stream took everything.
bool WriteListFileNames(std::ostream& out, const std::vector<std::string>& names);

// Removes the list files 1 to the counter; failures (missing file, file in use) are ignored and
// the counter stays as it is.
void RemoveListFiles();
void RemoveListFiles(const ListFilePlace& place);

}  // namespace kelvo
