// The command line's conventions: help, version, local file URIs, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/resource_types.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "shell/command_line.h"

namespace kelvo {
namespace {

using enum CommandAction;

// One command line and the outcome ReadCommandLine must give it; every field is compared for every
// case, so an empty iniDir or archive means the result must be empty there too.
struct Case {
    std::vector<std::string> arguments;
    CommandAction action;
    std::string iniDir;
    std::string archive;       // with "HERE" for the current folder
    std::string problemHolds;  // kRefuse: a piece of the message
};

// Only the first "HERE" is replaced by the current folder, so run from /work "HERE/a.zip" becomes
// "/work/a.zip"; absolute expectations such as "/tmp/a.zip" and empty ones pass through unchanged.
std::string WithHere(std::string text) {
    const std::string here = std::filesystem::current_path().string();
    if (const std::size_t at = text.find("HERE"); at != std::string::npos) {
        text.replace(at, 4, here);
    }
    return text;
}

TEST(CommandLineConventionsTest, EachCommandLineHasItsOutcome) {
    // The plain-name cases expect the joined path without quotes, while the URI cases show that a
    // path with a blank comes back quoted, so the whole table holds only when the current folder
    // has no blank.
    ASSERT_EQ(std::filesystem::current_path().string().find(' '), std::string::npos);
    const Case cases[] = {
        // Help and version, where the archive's name would stand; further words are ignored.
        {{"--help"}, kHelp, "", "", ""},
        {{"--version"}, kVersion, "", "", ""},
        {{"--help", "a.zip"}, kHelp, "", "", ""},
        {{"--version", "--help"}, kVersion, "", "", ""},
        {{"-i", "/cfg", "--version"}, kVersion, "/cfg", "", ""},
        {{"-i", "/cfg", "--help"}, kHelp, "/cfg", "", ""},
        // Not exactly an option: names, as before.
        {{"-i"}, kRun, "", "HERE/-i", ""},
        {{"--HELP"}, kRun, "", "HERE/--HELP", ""},
        {{"-help"}, kRun, "", "HERE/-help", ""},
        {{"--versions"}, kRun, "", "HERE/--versions", ""},
        {{"-h"}, kRun, "", "HERE/-h", ""},
        {{"a.zip", "--help"}, kRun, "", "HERE/a.zip", ""},
        {{"--help", "x"}, kHelp, "", "", ""},
        {{"-i", "--help"}, kRun, "--help", "", ""},
        // Local file URIs: decoded, and quoted when they hold a blank.
        {{"file:///tmp/a.zip"}, kRun, "", "/tmp/a.zip", ""},
        {{"file://localhost/tmp/a.zip"}, kRun, "", "/tmp/a.zip", ""},
        {{"FILE://LocalHost/tmp/a.zip"}, kRun, "", "/tmp/a.zip", ""},
        {{"file:///tmp/My%20Files.zip"}, kRun, "", "\"/tmp/My Files.zip\"", ""},
        {{"file:///tmp/%C3%A4%c3%b6.zip"}, kRun, "", "/tmp/\xC3\xA4\xC3\xB6.zip", ""},
        {{"file:///tmp/100%25%3F%23.zip"}, kRun, "", "/tmp/100%?#.zip", ""},
        {{"file:///tmp/x/../a.zip"}, kRun, "", "/tmp/a.zip", ""},
        {{"-i", "/cfg", "file:///a%20b/c.zip"}, kRun, "/cfg", "\"/a b/c.zip\"", ""},
        // A colon alone does not make a URI.
        {{"a:b.zip"}, kRun, "", "HERE/a:b.zip", ""},
        {{"1http://x"}, kRun, "", "HERE/1http:/x", ""},
        // Only file URIs are read as URIs: any other word names a file, as it always did.
        {{"http://example.org/a.zip"}, kRun, "", "HERE/http:/example.org/a.zip", ""},
        {{"sftp://host/a.zip"}, kRun, "", "HERE/sftp:/host/a.zip", ""},
        {{"-i", "/cfg", "ftp://h/a.zip"}, kRun, "/cfg", "HERE/ftp:/h/a.zip", ""},
        // A file URI that names no local file, or is malformed, is refused with the reason.
        {{"file://server/tmp/a.zip"}, kRefuse, "", "", "not one on \"server\""},
        {{"file:/tmp/a.zip"}, kRefuse, "", "", "file:///path or file://localhost/path"},
        {{"file:a.zip"}, kRefuse, "", "", "file:///path or file://localhost/path"},
        {{"file://localhost"}, kRefuse, "", "", "file:///path or file://localhost/path"},
        {{"file:///tmp/a.zip?x=1"}, kRefuse, "", "", "file:///path or file://localhost/path"},
        {{"file:///tmp/a.zip#top"}, kRefuse, "", "", "file:///path or file://localhost/path"},
        {{"file:///tmp/a%2.zip"}, kRefuse, "", "", "two hexadecimal digits"},
        {{"file:///tmp/a%zz.zip"}, kRefuse, "", "", "two hexadecimal digits"},
        {{"file:///tmp/a.zip%"}, kRefuse, "", "", "two hexadecimal digits"},
        {{"file:///tmp/a.zip%4"}, kRefuse, "", "", "two hexadecimal digits"},
        {{"file:///tmp/a%00.zip"}, kRefuse, "", "", "two hexadecimal digits"},
    };
    // Help and version are checked on every field too: they must leave the archive empty and still
    // report an iniDir given before them.
    for (const Case& c : cases) {
        const CommandLine line = ReadCommandLine(c.arguments);
        // The printed argument list goes with each failure, so the failing row of the table can be
        // told apart.
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.iniDir, c.iniDir) << shown;
        // The expectation, not the result, goes through WithHere, so the table does not depend on
        // where the tests run.
        EXPECT_EQ(line.archive, WithHere(c.archive)) << shown;
        if (c.action == kRefuse) {
            EXPECT_NE(line.problem.find(c.problemHolds), std::string::npos)
                << shown << " gave: " << line.problem;
            // The message names the word it refuses.
            EXPECT_NE(line.problem.find(c.arguments.back()), std::string::npos) << shown;
        } else {
            // Any accepted line, help and version included, carries no problem text.
            EXPECT_EQ(line.problem, "") << shown;
        }
    }
}

// One command line and what AnswerWithoutWindow returns and prints for it; std::nullopt means the
// console gives no answer, as for a plain run, a settings folder or a local file URI.
struct AnswerCase {
    std::vector<std::string> arguments;
    std::optional<int> code;
    std::string outHolds;  // empty: nothing on standard output
    std::string errHolds;  // empty: nothing on standard error
};

TEST(CommandLineConventionsTest, OnlyAWindowlessRunIsAnsweredOnTheConsole) {
    // Built from ProgramVersion with its line end, so starts_with checks that the whole version
    // line was printed and not only its start.
    const std::string version = "kelvo " + std::string(ProgramVersion()) + "\n";
    const AnswerCase cases[] = {
        {{}, std::nullopt, "", ""},
        {{"a.zip"}, std::nullopt, "", ""},
        {{"-i", "/cfg"}, std::nullopt, "", ""},
        {{"file:///tmp/a.zip"}, std::nullopt, "", ""},
        {{"--help"}, kExitSuccess, "Usage: kelvo [-i FOLDER] [ARCHIVE]\n", ""},
        {{"--version"}, kExitSuccess, version, ""},
        {{"file://h/a.zip"}, kExitUsage, "", "kelvo: only local files can be opened"},
    };
    for (const AnswerCase& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        const std::string shown = ::testing::PrintToString(c.arguments);
        // ReadCommandLine's result is passed straight in, so both are tested together: a file URI
        // on another host becomes kExitUsage with the message on err and nothing on out.
        EXPECT_EQ(AnswerWithoutWindow(ReadCommandLine(c.arguments), out, err), c.code) << shown;
        if (c.outHolds.empty()) {
            EXPECT_EQ(out.str(), "") << shown;
        } else {
            // Only the start is compared; the rest of the help text is checked by
            // HelpNamesEveryOption.
            EXPECT_TRUE(out.str().starts_with(c.outHolds)) << shown << " printed: " << out.str();
        }
        if (c.errHolds.empty()) {
            EXPECT_EQ(err.str(), "") << shown;
        } else {
            EXPECT_TRUE(err.str().starts_with(c.errHolds)) << shown << " printed: " << err.str();
        }
    }
}

TEST(CommandLineConventionsTest, HelpNamesEveryOption) {
    std::ostringstream out;
    std::ostringstream err;
    AnswerWithoutWindow(ReadCommandLine({"--help"}), out, err);
    for (const char* option : {"-i FOLDER", "--help", "--version", "file:///", "ARCHIVE"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(out.str().back(), '\n');
}

// The console and the product information must not tell two versions.
TEST(CommandLineConventionsTest, TheVersionIsTheOneTheProductInformationShows) {
    // The product information dialog is found by id among the program's dialog templates; the
    // ASSERT stops the test before the iterator is dereferenced when it is missing.
    const auto dialogs = ProgramDialogs();
    const auto info = std::find_if(dialogs.begin(), dialogs.end(), [](const DialogTemplate& d) {
        return d.id == dialog_id::kProductInfo;
    });
    ASSERT_NE(info, dialogs.end());
    const std::string expected = "Version " + std::string(ProgramVersion());
    const auto& controls = info->controls;
    // One of its controls must read exactly "Version " followed by the same ProgramVersion the
    // --version answer prints.
    EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [&](const ControlTemplate& c) {
        return c.text == expected;
    })) << expected;
}

}  // namespace
}  // namespace kelvo
