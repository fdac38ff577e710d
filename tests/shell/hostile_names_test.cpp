// Archives whose member names are drawn at random (with fixed seeds) from the characters that
// shells, patterns and option parsers read specially, with non-ASCII letters, long parts, and
// names that differ only in case or only where a pattern character stands. Whatever the names,
// the listing shows exactly the members, an operation touches exactly the marked ones, and no
// name is ever run as a command. KELVO_NAME_ROUNDS raises the number of archives for long runs,
// and KELVO_NAME_SEED draws other names (scripts/fuzz.sh sets both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/extract_support.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {
namespace {

constexpr int kNamesPerArchive = 100;
constexpr int kDefaultRounds = 3;
// The seed of the first archive: fixed, so that a failure here is the same failure next time.
unsigned FirstSeed() {
    const char* text = std::getenv("KELVO_NAME_SEED");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 1601u;
}

int Rounds() {
    const char* text = std::getenv("KELVO_NAME_ROUNDS");
    const int rounds = text != nullptr ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : kDefaultRounds;
}

// The members as unzip names them, in the archive's order.
std::vector<std::string> Members(const std::string& archive) {
    std::vector<std::string> names;
    std::istringstream lines(CommandOutput("LC_ALL=en_US.UTF-8 unzip -Z1 '" + archive + "'"));
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line);
    }
    return names;
}

// Every file named like the canary below `root`.
std::vector<std::string> Canaries(const std::string& root) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == "CANARY" || name == "canary") {
            found.push_back(it->path().string());
        }
    }
    return found;
}

class HostileNamesTest : public ExtractFixture {
  protected:
    // Names spell "touch CANARY" (made where the command would run) and "touch $KELVO_CANARY".
    ScopedEnv canary_{"KELVO_CANARY", (dir / "canary").c_str()};
    ScopedCurrentDir here_{dir.path()};
    std::mt19937 random_{FirstSeed()};

    // The archive the generator makes for `seed`; its members, in order, as unzip names them.
    std::vector<std::string> makeHostileArchive(const std::string& archive, unsigned seed,
                                                bool bytes) {
        const std::string command = std::string("python3 '") + KELVO_HOSTILE_NAMES_SCRIPT + "' '" +
                                    archive + "' " + std::to_string(seed) + " " +
                                    std::to_string(kNamesPerArchive) + (bytes ? " bytes" : "");
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return Members(archive);
    }

    // A random choice of `count` of the names, in no particular order.
    std::vector<std::string> pick(std::vector<std::string> names, std::size_t count) {
        std::shuffle(names.begin(), names.end(), random_);
        names.resize(std::min(count, names.size()));
        return names;
    }

    static std::vector<std::string> Shown(const Screen& screen) {
        return Sorted(ShownNames(screen));
    }

    void extractMarked() {
        const HWND dialog = openDialog();
        ASSERT_NE(dialog, 0u);
        extract(dialog);
        EXPECT_TRUE(noErrorBox());
    }

    void deleteMarked() {
        display.key(AppGlobals.hwndClient, VK_F7);
        HWND question = 0;
        ASSERT_TRUE(Until(display, [&](const Screen& s) {
            return (question = ModalTitled(s, "Attention !")) != 0;
        })) << "no question before deleting";
        display.click(display.screen().child(question, MBID_YES));
    }

    // Opens the viewer on the marked members and checks that each shows its own text.
    void viewMarked(const std::string& archive, const std::map<std::string, std::string>& texts) {
        display.key(AppGlobals.hwndClient, VK_F8);
        HWND frame = 0;
        HWND list = 0;
        HWND text = 0;
        ASSERT_TRUE(Until(display,
                          [&](const Screen& s) {
                              frame = s.frameTitled("View 1 - " + archive);
                              for (HWND child : s.children(s.child(frame, FID_CLIENT))) {
                                  const WindowKind kind = s.find(child)->info.kind;
                                  list = kind == WindowKind::ListBox ? child : list;
                                  text = kind == WindowKind::Mle ? child : text;
                              }
                              // The viewer shows its window before its thread has filled the member
                              // list.
                              return frame != 0 && s.shown(frame) && list != 0 && text != 0 &&
                                     s.find(list)->items.size() == texts.size();
                          }))
            << "no viewer listing " << texts.size() << " members";
        const std::vector<std::string> items = display.screen().find(list)->items;
        ASSERT_EQ(Sorted(items), Sorted([&] {
                      std::vector<std::string> names;
                      for (const auto& [name, content] : texts) {
                          names.push_back(name);
                      }
                      return names;
                  }()));
        for (std::size_t i = items.size(); i-- > 0;) {
            SCOPED_TRACE("viewing [" + items[i] + "]");
            display.selectItem(list, static_cast<LONG>(i));
            EXPECT_TRUE(Until(display,
                              [&](const Screen& s) {
                                  return s.find(text) != nullptr &&
                                         s.find(text)->text == texts.at(items[i]);
                              }))
                << "shown: [" << display.screen().find(text)->text << "]";
        }
        display.close(frame);
        EXPECT_TRUE(Until(display, [&](const Screen& s) { return !s.shown(frame); }));
    }

    // One archive of the generator's, from its listing to its viewer. With `bytes`, some names
    // are bytes that are not UTF-8.
    void checkArchive(unsigned seed, bool bytes) {
        const std::string archive = dir / ("names-" + std::to_string(seed) + ".zip");
        const std::vector<std::string> members = makeHostileArchive(archive, seed, bytes);
        ASSERT_EQ(members.size(), static_cast<std::size_t>(kNamesPerArchive));
        // Member i holds "member i of SEED\n".
        std::map<std::string, std::string> content;
        for (std::size_t i = 0; i < members.size(); ++i) {
            content[members[i]] =
                "member " + std::to_string(i) + " of " + std::to_string(seed) + "\n";
        }
        ASSERT_EQ(content.size(), members.size()) << "the generator repeated a name";
        const std::string target = dir / ("out-" + std::to_string(seed));
        SaveExtractSettings(settings, target,
                            ExtractWord(false, false, false, true, false, true).word);

        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(members.size()))
            << "rows: " << ContainerOn(display.screen())->rows.size();
        EXPECT_EQ(Shown(display.screen()), Sorted(members));

        const std::vector<std::string> extracted = pick(members, members.size() / 3);
        markOnly(extracted);
        extractMarked();
        std::map<std::string, std::string> expectedFiles;
        for (const std::string& name : extracted) {
            expectedFiles[name] = content.at(name);
        }
        EXPECT_EQ(Tree(target), expectedFiles);

        // zip matches a DOS member's stored code page 437 bytes, unzip lists them converted: zip
        // does not find such a member by its listed name and says so. Those are left out here.
        std::vector<std::string> deletable;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!(bytes && i % 5 == 4 && i % 2 == 0)) {
                deletable.push_back(members[i]);
            }
        }
        const std::vector<std::string> deleted = pick(deletable, members.size() / 4);
        markOnly(deleted);
        deleteMarked();
        std::vector<std::string> rest;
        for (const std::string& name : members) {
            if (std::find(deleted.begin(), deleted.end(), name) == deleted.end()) {
                rest.push_back(name);
            }
        }
        ASSERT_TRUE(run.waitForListing(rest.size())) << "the list was not shown again";
        EXPECT_EQ(takeErrorBox(), "");
        EXPECT_EQ(Sorted(Members(archive)), Sorted(rest));
        EXPECT_EQ(Shown(display.screen()), Sorted(rest));

        std::map<std::string, std::string> viewed;
        for (const std::string& name : pick(rest, 3)) {
            viewed[name] = content.at(name);
        }
        std::vector<std::string> toView;
        for (const auto& [name, text] : viewed) {
            toView.push_back(name);
        }
        markOnly(toView);
        viewMarked(archive, viewed);

        EXPECT_EQ(Canaries(dir.path()), std::vector<std::string>{});
    }
};

TEST_F(HostileNamesTest, ListExtractDeleteAndViewTouchExactlyTheChosenMembers) {
    const int rounds = Rounds();
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        const unsigned seed = FirstSeed() + static_cast<unsigned>(round);
        SCOPED_TRACE("seed " + std::to_string(seed));
        checkArchive(seed, false);
    }
}

TEST_F(HostileNamesTest, NamesThatAreNotUtf8AreTouchedExactlyAsChosen) {
    checkArchive(FirstSeed() + 1000, true);
}

// A name ending in ";" and digits looks like a version number to unzip, which would write "notes"
// for the member "notes;1", over the file of the member "notes".
TEST_F(HostileNamesTest, ExtractedFilesKeepATrailingSemicolonAndNumber) {
    const std::map<std::string, std::string> files = {
        {"notes", "plain"}, {"notes;1", "one"}, {"b;", "semicolon"}, {"c;2;3", "two versions"}};
    const std::string archive = makeArchive("versions.zip", files);
    const std::string target = dir / "out";
    SaveExtractSettings(settings, target, ExtractWord(false, false, false, true, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(files.size()));
    markOnly({"notes;1", "b;", "c;2;3"});
    extractMarked();
    EXPECT_EQ(Tree(target),
              (std::map<std::string, std::string>{
                  {"notes;1", "one"}, {"b;", "semicolon"}, {"c;2;3", "two versions"}}));
}

}  // namespace
}  // namespace kelvo::testing
