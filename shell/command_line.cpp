/*
 * Reads the program's arguments into a CommandLine: an optional "-i FOLDER" pair, then one word
 * that is "--help", "--version", a local file URI or a file name. A word whose scheme is "file" in
 * any case goes through ReadFileUri, which either percent-decodes its path or refuses it with a
 * message for the user; every other word is a file name as it stands. The name is then made fully
 * qualified. AnswerWithoutWindow turns the result into printed usage, version or refusal with an
 * exit code, or into nothing when the window is to open.
 */
#include "shell/command_line.h"

#include <cctype>
#include <utility>

#include "operations/list_files.h"
#include "platform/services/dos.h"
#include "shell/version.h"

namespace kelvo {

namespace {

constexpr std::string_view kProgram = "kelvo";
constexpr std::string_view kSettingsOption = "-i";
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kFileScheme = "file";
constexpr std::string_view kLocalHost = "localhost";

constexpr std::string_view kUsage =
    "Usage: kelvo [-i FOLDER] [ARCHIVE]\n"
    "       kelvo --help | --version\n"
    "\n"
    "Shows the members of the ZIP archive ARCHIVE in a window, to be sorted, marked,\n"
    "added, extracted and deleted. Without ARCHIVE the window opens empty.\n"
    "\n"
    "  ARCHIVE     the archive to open: a file name, or a local file URI\n"
    "              (file:///path or file://localhost/path)\n"
    "  -i FOLDER   keep the settings in FOLDER/kelvo.ini; only as the first argument\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n";

// Compares byte by byte after std::tolower; the cast to unsigned char keeps bytes above 127 from
// reaching tolower as negative values, which it does not accept.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The scheme of a word that begins like a URI's: letters, digits, "+", "-" and "." after a
// letter, then ":"; empty for any other word.
std::string_view SchemeOf(std::string_view word) {
    // The first character must be a letter. A drive name such as "C:\x.zip" yields the scheme "C",
    // which is not "file", so ReadFileUri leaves it a plain file name.
    if (word.empty() || !std::isalpha(static_cast<unsigned char>(word.front()))) {
        return {};
    }
    for (std::size_t i = 1; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (c == ':') {
            return word.substr(0, i);
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    // A word with no ":" has no scheme.
    return {};
}

// Gives -1 for any character that is not a hexadecimal digit, which PercentDecoded takes as a
// malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

// "%XX" turned into its byte; nothing when an escape is malformed or names the zero byte, which
// no file name can hold.
std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // Both digits must exist. For "/a%4" (size 4) the "%" is at 2, and 2 + 2 >= 4 refuses it.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            return std::nullopt;
        }
        // "%20" gives 2 * 16 + 0 = 32, a blank. Skipping two here and adding the loop's own step
        // moves past both digits.
        result += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return result;
}

// isUri stays true, so ReadCommandLine refuses the word instead of taking it as a file name.
UriReading Refused(std::string problem) {
    return UriReading{true, {}, std::move(problem)};
}

}  // namespace

UriReading ReadFileUri(std::string_view word) {
    const std::string_view scheme = SchemeOf(word);
    const bool isFile = EqualsIgnoringCase(scheme, kFileScheme);
    const std::string_view afterScheme =
        scheme.empty() ? std::string_view{} : word.substr(scheme.size() + 1);
    if (!isFile) {
        return {};  // a file name, even with a colon or "//" in it, as it always was
    }
    const std::string quoted = std::string("\"").append(word).append("\"");
    const std::string local = "a local file URI is file:///path or file://localhost/path, not ";
    // "file:/x" and "file:x" have no authority part and are refused.
    if (!afterScheme.starts_with("//")) {
        return Refused(local + quoted);
    }
    const std::string_view authority = afterScheme.substr(2);
    const std::size_t pathStart = authority.find('/');
    if (pathStart == std::string_view::npos) {
        return Refused(local + quoted);
    }
    const std::string_view host = authority.substr(0, pathStart);
    // Only an empty host or "localhost" in any case names a file on this machine.
    if (!host.empty() && !EqualsIgnoringCase(host, kLocalHost)) {
        return Refused("only local files can be opened, not one on \"" + std::string(host) +
                       "\": " + quoted);
    }
    const std::string_view path = authority.substr(pathStart);
    // A raw "?" or "#" begins a query or fragment, which no file has; in a name they are "%3F"
    // and "%23".
    if (path.find_first_of("?#") != std::string_view::npos) {
        return Refused(local + quoted);
    }
    // The path keeps its leading "/", so the decoded name is absolute.
    std::optional<std::string> name = PercentDecoded(path);
    if (!name) {
        return Refused("a \"%\" in a file URI is followed by two hexadecimal digits (not 00): " +
                       quoted);
    }
    return UriReading{true, std::move(*name), {}};
}

// "-i" counts only as the very first argument and only with a folder after it.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    std::size_t next = 0;
    if (arguments.size() >= 2 && arguments[0] == kSettingsOption) {
        result.iniDir = arguments[1];
        next = 2;
    }
    // No archive word: action stays kRun with an empty archive, and the window opens empty.
    if (next >= arguments.size()) {
        return result;
    }
    const std::string& word = arguments[next];
    // Help and version are recognised in the archive word's place, so "-i dir --help" prints the
    // help.
    if (word == kHelpOption) {
        result.action = CommandAction::kHelp;
        return result;
    }
    if (word == kVersionOption) {
        result.action = CommandAction::kVersion;
        return result;
    }
    std::string name = word;
    if (UriReading uri = ReadFileUri(word); uri.isUri) {
        if (!uri.problem.empty()) {
            result.action = CommandAction::kRefuse;
            result.problem = std::move(uri.problem);
            return result;
        }
        // The decoded name replaces the URI word. Only a word that is not a URI at all keeps its
        // own text.
        name = std::move(uri.fileName);
    }
    // Fully qualified: the title shows where it is, and a name that begins with "-" can never
    // reach an archiver as an option.
    result.archive = QuoteIfBlank(QueryFullName(name));
    return result;
}

std::optional<int> AnswerWithoutWindow(const CommandLine& command, std::ostream& out,
                                       std::ostream& err) {
    // Each answer is flushed at once and gives the exit code the header names: success for help
    // and version, kExitUsage for a refused argument.
    switch (command.action) {
        case CommandAction::kRun:
            return std::nullopt;
        case CommandAction::kHelp:
            out << kUsage << std::flush;
            return kExitSuccess;
        case CommandAction::kVersion:
            out << kProgram << ' ' << ProgramVersion() << '\n' << std::flush;
            return kExitSuccess;
        case CommandAction::kRefuse:
            err << kProgram << ": " << command.problem << '\n'
                << "Try \"kelvo --help\" for more information.\n"
                << std::flush;
            return kExitUsage;
    }
    // Reached only by a value outside the enumerators: it is treated like kRun.
    return std::nullopt;
}

std::string_view ProgramVersion() {
    return KELVO_VERSION;
}

}  // namespace kelvo
