// Archives a stranger could hand over, opened as a user opens them: each ends in a clear message
// (an error box, the window back to no archive) or in exactly the members `unzip -Z1` names,
// and never in a hang, a crash or a member that is not there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "operations/list_files.h"
#include "platform/core/control_constants.h"
#include "platform/core/file_dialog_api.h"
#include "tests/shell/extract_support.h"
#include "tests/shell/kelvo_run.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/command_output.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNotAZip = "End-of-central-directory signature not found";
constexpr const char* kCannotOpen = "cannot find or open";
constexpr const char* kNotAFile = "is a folder, a device or a named pipe";

// The members as `unzip -Z1` names them, sorted; its complaints on the error output left out.
std::vector<std::string> Z1Names(const std::string& archive) {
    std::vector<std::string> names;
    std::istringstream lines(
        CommandOutput("LC_ALL=en_US.UTF-8 unzip -Z1 '" + archive + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        names.push_back(line);
    }
    if (names == std::vector<std::string>{"Empty zipfile."}) {
        return {};  // its word for an archive without members
    }
    return Sorted(names);
}

std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the end record and the central directory of an archive without a comment start.
struct Layout {
    std::size_t directory = 0;
    std::size_t end = 0;
};
Layout LayoutOf(const std::string& bytes) {
    const std::size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
    EXPECT_NE(end, std::string::npos);
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(bytes[i] & 0xff); };
    const std::size_t directory =
        byte(end + 16) | byte(end + 17) << 8 | byte(end + 18) << 16 | byte(end + 19) << 24;
    return {directory, end};
}

// The directory under the build where big archives are made once and kept.
std::string CacheFolder() {
    const std::string folder = KELVO_TEST_CACHE;
    fs::create_directories(folder);
    return folder;
}

class HostileArchivesTest : public ExtractFixture {
  public:
    std::string title() const { return display.screen().find(AppGlobals.hwndFrame)->text; }

    // A good archive of six members (stored, so cuts land where they are aimed), its bytes.
    std::string good() {
        std::map<std::string, std::string> files{{"a.txt", "hello\n"}};
        std::mt19937 random(7);
        for (int i = 1; i <= 5; ++i) {
            std::string bytes(3000, '\0');
            for (char& c : bytes) {
                c = static_cast<char>(random());
            }
            files["m" + std::to_string(i) + ".bin"] = bytes;
        }
        return Bytes(makeArchive("good-" + std::to_string(++goods_) + ".zip", files, "-0"));
    }

    // F3 and the archive chosen in the open dialog.
    void openThroughDialog(const std::string& archive) {
        display.key(AppGlobals.hwndClient, VK_F3);
        ASSERT_TRUE(Until(display, [](const Screen& s) { return s.fileDialog() != nullptr; }))
            << "no open dialog";
        display.answerFileDialog({archive});
    }

    // Answers the error box, waits until it is gone, and returns its text; empty when none came.
    std::string nextErrorBox() {
        HWND box = 0;
        Until(
            display, [&](const Screen& s) { return (box = ModalTitled(s, "Error !")) != 0; }, 5s);
        if (box == 0) {
            return "";
        }
        const Screen s = display.screen();
        const std::string text = s.staticText(box);
        display.click(s.child(box, MBID_OK));
        EXPECT_TRUE(Until(display, [&](const Screen& n) {
            const ScreenWindow* w = n.find(box);
            return w == nullptr || !w->visible;
        }));
        return text;
    }

  private:
    int goods_ = 0;
};

enum class Ends { Message, List };

struct HostileCase {
    const char* name;
    // Makes the archive in the folder; returns the name to open.
    std::function<std::string(HostileArchivesTest&, const std::string& folder)> make;
    Ends ends;
    // For a message, what its box holds; for a list, what a box shown with it holds (nullptr:
    // no box).
    const char* boxHolds;
    // Undoes what the case left that could hold a program up (a pipe's waiting reader).
    std::function<void(const std::string& archive)> after = [](const std::string&) {};
};

std::string CutAt(HostileArchivesTest& t, const std::string& folder, const char* name,
                  const std::function<std::size_t(const std::string&)>& where) {
    const std::string bytes = t.good();
    const std::string archive = folder + "/" + name;
    WriteBytes(archive, bytes.substr(0, where(bytes)));
    return archive;
}

std::string Damaged(HostileArchivesTest& t, const std::string& folder, const char* name,
                    const std::function<void(std::string&)>& damage) {
    std::string bytes = t.good();
    damage(bytes);
    const std::string archive = folder + "/" + name;
    WriteBytes(archive, bytes);
    return archive;
}

// A pipe that the archiver would wait on for ever: a writer that opens and closes it lets
// a reader that got as far as opening it go.
void ReleasePipe(const std::string& pipe) {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
    }
}

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"missing", [](auto&, const std::string& f) { return f + "/missing.zip"; }, Ends::Message,
         kCannotOpen},
        {"empty file",
         [](auto&, const std::string& f) {
             WriteBytes(f + "/empty.zip", "");
             return f + "/empty.zip";
         },
         Ends::Message, kNotAZip},
        {"no members",
         [](HostileArchivesTest& t, const std::string& f) {
             // zip makes the 22-byte end record alone once its only member is deleted.
             const std::string archive =
                 t.makeArchive(fs::path(f).filename().string() + "/none.zip", {{"only.txt", "x"}});
             EXPECT_EQ(std::system(("zip -q -d '" + archive + "' only.txt").c_str()), 0);
             EXPECT_EQ(fs::file_size(archive), 22u);
             const std::string moved = f + "/no members.zip";
             fs::rename(archive, moved);
             return moved;
         },
         Ends::List, nullptr},
        {"text",
         [](auto&, const std::string& f) {
             WriteBytes(f + "/text.zip", "Dear reader,\nthis is no archive.\n");
             return f + "/text.zip";
         },
         Ends::Message, kNotAZip},
        {"random bytes",
         [](auto&, const std::string& f) {
             std::string bytes(5000, '\0');
             std::mt19937 random(11);
             for (char& c : bytes) {
                 c = static_cast<char>(random());
             }
             WriteBytes(f + "/random.zip", bytes);
             return f + "/random.zip";
         },
         Ends::Message, kNotAZip},
        {"cut inside the first local header",
         [](auto& t, const std::string& f) {
             return CutAt(t, f, "cut-local.zip", [](const std::string&) { return 10; });
         },
         Ends::Message, kNotAZip},
        {"cut inside the data",
         [](auto& t, const std::string& f) {
             return CutAt(t, f, "cut-data.zip",
                          [](const std::string& b) { return LayoutOf(b).directory / 2; });
         },
         Ends::Message, kNotAZip},
        {"cut inside the central directory",
         [](auto& t, const std::string& f) {
             return CutAt(t, f, "cut-directory.zip",
                          [](const std::string& b) { return LayoutOf(b).directory + 60; });
         },
         Ends::Message, kNotAZip},
        {"cut inside the end record",
         [](auto& t, const std::string& f) {
             return CutAt(t, f, "cut-end.zip",
                          [](const std::string& b) { return LayoutOf(b).end + 10; });
         },
         Ends::Message, kNotAZip},
        {"central directory's first signature flipped",
         [](auto& t, const std::string& f) {
             return Damaged(t, f, "flipped-start.zip",
                            [](std::string& b) { b[LayoutOf(b).directory] ^= '\xff'; });
         },
         Ends::Message, "start of central directory not found"},
        {"central directory's second signature flipped",
         [](auto& t, const std::string& f) {
             return Damaged(t, f, "flipped-second.zip", [](std::string& b) {
                 const std::size_t first = LayoutOf(b).directory;
                 const auto word = [&](std::size_t i) {
                     return static_cast<std::size_t>(b[i] & 0xff) |
                            static_cast<std::size_t>(b[i + 1] & 0xff) << 8;
                 };
                 b[first + 46 + word(first + 28) + word(first + 30) + word(first + 32)] ^= '\xff';
             });
         },
         Ends::List, "expected central file header signature not found"},
        {"split into parts, the last one opened",
         [](HostileArchivesTest& t, const std::string& f) {
             std::string big(200000, '\0');
             std::mt19937 random(3);
             for (char& c : big) {
                 c = static_cast<char>(random());
             }
             const std::string archive =
                 t.makeArchive(fs::path(f).filename().string() + "/split.zip",
                               {{"big.bin", big}, {"s.txt", "s"}}, "-s 64k");
             EXPECT_TRUE(fs::exists(f + "/split.z01"));
             return archive;
         },
         Ends::List, nullptr},
        {"a folder",
         [](auto&, const std::string& f) {
             fs::create_directories(f + "/folder.zip");
             return f + "/folder.zip";
         },
         Ends::Message, kNotAFile},
        {"/dev/null", [](auto&, const std::string&) { return std::string("/dev/null"); },
         Ends::Message, kNotAFile},
        {"/dev/zero", [](auto&, const std::string&) { return std::string("/dev/zero"); },
         Ends::Message, kNotAFile},
        {"a named pipe",
         [](auto&, const std::string& f) {
             EXPECT_EQ(::mkfifo((f + "/pipe.zip").c_str(), 0600), 0);
             return f + "/pipe.zip";
         },
         Ends::Message, kNotAFile, ReleasePipe},
        // Root reads whatever the modes say: what a user cannot reach is made so by the path.
        {"a link to nothing",
         [](auto&, const std::string& f) {
             fs::create_symlink(f + "/nowhere.zip", f + "/link.zip");
             return f + "/link.zip";
         },
         Ends::Message, kCannotOpen},
        {"a folder on the way that is a file",
         [](auto&, const std::string& f) {
             WriteBytes(f + "/plain", "x");
             return f + "/plain/inner.zip";
         },
         Ends::Message, kCannotOpen},
    };
    return cases;
}

TEST_F(HostileArchivesTest, EachEndsInAClearMessageOrExactlyUnzipsMembers) {
    for (const bool throughDialog : {false, true}) {
        for (const HostileCase& c : Cases()) {
            // Open leads to the same listing as the command line: a few cases show it.
            const std::set<std::string> throughOpen{
                "missing",  "no members",  "text", "central directory's second signature flipped",
                "a folder", "a named pipe"};
            if (throughDialog && !throughOpen.contains(c.name)) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + (throughDialog ? ", through Open" : ", named"));
            const std::string folder = dir / (std::string(throughDialog ? "open-" : "named-") +
                                              std::to_string(&c - Cases().data()));
            fs::create_directories(folder);
            const std::string archive = c.make(*this, folder);
            {
                std::optional<KelvoRun> run;
                if (throughDialog) {
                    run.emplace(display, std::vector<std::string>{"-i", settings});
                    openThroughDialog(archive);
                } else {
                    run.emplace(display, std::vector<std::string>{"-i", settings, archive});
                }
                if (c.ends == Ends::Message) {
                    const std::string box = takeErrorBox();
                    EXPECT_NE(box.find(c.boxHolds), std::string::npos) << "[" << box << "]";
                    EXPECT_TRUE(Until(display, [&](const Screen& s) {
                        return title() == "Kelvo" && ContainerOn(s)->rows.empty() &&
                               StatusLineText(s).empty();
                    })) << title();
                } else {
                    const std::vector<std::string> expected = Z1Names(archive);
                    if (c.boxHolds != nullptr) {
                        const std::string box = takeErrorBox();
                        EXPECT_NE(box.find(c.boxHolds), std::string::npos) << "[" << box << "]";
                    }
                    const std::string count = std::to_string(expected.size()) + " files(s).";
                    EXPECT_TRUE(Until(display,
                                      [&](const Screen& s) {
                                          return Sorted(ShownNames(s)) == expected &&
                                                 (expected.empty() ||
                                                  StatusLineText(s).ends_with(count));
                                      }))
                        << ::testing::PrintToString(ShownNames(display.screen())) << " "
                        << StatusLineText(display.screen());
                    // The listing thread ends only once the listing's report has been taken:
                    // a box about it would hold it up.
                    WinPostMsg(AppGlobals.hwndListing, WM_CLOSE, nullptr, nullptr);
                    EXPECT_TRUE(Until(display, [](const Screen&) { return RunningThreads() == 0; }))
                        << "a message box holds the listing up";
                    EXPECT_EQ(title(), "Kelvo - " + QuoteIfBlank(archive));
                    EXPECT_EQ(Sorted(ShownNames(display.screen())), expected);
                }
                c.after(archive);
                if (HasFailure()) {
                    takeErrorBox();  // a late box would hold the program's end up
                }
            }
        }
    }
}

TEST_F(HostileArchivesTest, AMemberOverFourGibibytesShowsItsWholeLength) {
    // A sparse archive: the 4.5 GiB of zero bytes are a hole, so it takes almost no disk.
    const std::string archive = dir / "zip64.zip";
    if (std::system(("python3 '" KELVO_ZIP64_SCRIPT "' '" + archive + "'").c_str()) != 0) {
        GTEST_SKIP() << "no room for the archive";
    }
    ASSERT_EQ(Z1Names(archive), (std::vector<std::string>{"after.txt", "huge.bin"}));
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(2));
    const Screen s = display.screen();
    for (const ContainerRow& row : ContainerOn(s)->rows) {
        SCOPED_TRACE(row.text);
        const std::string length = row.text == "huge.bin" ? "4831838208" : "18";
        EXPECT_EQ(row.cells[4], length);
        EXPECT_EQ(row.cells[6], length);
    }
    EXPECT_EQ(StatusLineText(s), std::to_string(fs::file_size(archive)) +
                                     " bytes archive size; 4831838226 bytes in 2 files(s).");

    // The member after it is found beyond 4 GiB.
    markOnly({"after.txt"});
    const HWND dialog = openDialog();
    setText(dialog, extract_id::kTarget, dir / "out");
    choose(dialog, extract_id::kMarked);
    extract(dialog);
    EXPECT_TRUE(noErrorBox());
    EXPECT_EQ(Tree(dir / "out"),
              (std::map<std::string, std::string>{{"after.txt", "after the big one\n"}}));
}

// The archive goes from under a listed window: the archiver's words, and nothing made at its name.
TEST_F(HostileArchivesTest, AnArchiveDeletedAfterItWasListedGivesTheArchiversWords) {
    struct Case {
        const char* name;
        std::function<void(HostileArchivesTest&)> act;
        const char* boxHolds;
    };
    const Case cases[] = {
        {"extract",
         [](HostileArchivesTest& t) {
             const HWND dialog = t.openDialog();
             t.setText(dialog, extract_id::kTarget, t.dir / "out");
             t.choose(dialog, extract_id::kMarked);
             t.click(dialog, DID_OK);
         },
         kCannotOpen},
        {"delete",
         [](HostileArchivesTest& t) {
             t.display.key(AppGlobals.hwndClient, VK_F7);
             HWND box = 0;
             ASSERT_TRUE(Until(t.display, [&](const Screen& s) {
                 return (box = ModalTitled(s, "Attention !")) != 0;
             }));
             t.display.click(t.display.screen().child(box, MBID_YES));
         },
         "zip error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive =
            makeArchive(std::string(c.name) + ".zip", {{"a.txt", "a"}, {"b.txt", "b"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(run.waitForListing(2));
        markOnly({"a.txt"});
        fs::remove(archive);
        c.act(*this);
        const std::string box = nextErrorBox();
        EXPECT_NE(box.find(c.boxHolds), std::string::npos) << "[" << box << "]";
        // Whatever follows (the list asked for again) says so too, and then the window is empty.
        for (std::string more = nextErrorBox(); !more.empty(); more = nextErrorBox()) {
            EXPECT_NE(more.find(kCannotOpen), std::string::npos) << "[" << more << "]";
        }
        EXPECT_FALSE(fs::exists(archive));
        EXPECT_FALSE(fs::exists(dir / "out/a.txt"));
    }
}

// 100,000 members, made once and kept under the build.
std::string HundredThousandMembers() {
    const std::string archive = CacheFolder() + "/hundred-thousand.zip";
    if (!fs::exists(archive)) {
        const std::string part = archive + ".part";
        const std::string script =
            "import zipfile\n"
            "with zipfile.ZipFile('" +
            part +
            "', 'w') as z:\n"
            "    for i in range(100000):\n"
            "        z.writestr('d%02d/member-%06d.txt' % (i % 50, i), '')\n";
        if (std::system(("python3 -c \"" + script + "\"").c_str()) != 0) {
            return "";
        }
        fs::rename(part, archive);
    }
    return archive;
}

TEST_F(HostileArchivesTest, AnArchiveReplacedOrDeletedWhileListedShowsTheOldListOrAMessage) {
    std::error_code error;
    if (fs::space(CacheFolder(), error).available < 200u * 1024 * 1024 && !error) {
        GTEST_SKIP() << "too little disk for an archive of 100,000 members";
    }
    const std::string big = HundredThousandMembers();
    if (big.empty()) {
        GTEST_SKIP() << "the archive of 100,000 members could not be made";
    }
    const std::vector<std::string> oldNames = Z1Names(big);
    ASSERT_EQ(oldNames.size(), 100000u);

    // The archiver as it is, except that its listing stops after its first lines until the gate
    // file exists: the archive is open and half read when it is replaced.
    const std::string bin = dir / "bin";
    const std::string gate = dir / "gate";
    fs::create_directories(bin);
    std::ofstream(bin + "/unzip")
        << "#!/bin/sh\n"
           "/usr/bin/unzip \"$@\" | awk -v gate='"
        << gate
        << "' 'NR == 2001 { fflush(); while (system(\"test -e \" gate) != 0) "
           "system(\"sleep 0.01\") } { print }'\n";
    fs::permissions(bin + "/unzip", fs::perms::owner_all);
    ScopedEnv path("PATH", (bin + ":" + ::getenv("PATH")).c_str());

    struct Case {
        const char* name;
        std::function<void(const std::string& archive, const std::string& other)> act;
    };
    const Case cases[] = {
        {"replaced", [](const std::string& a, const std::string& o) { fs::rename(o, a); }},
        {"deleted", [](const std::string& a, const std::string&) { fs::remove(a); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(gate);
        const std::string archive = dir / (std::string(c.name) + ".zip");
        fs::copy_file(big, archive);
        const std::uintmax_t oldSize = fs::file_size(archive);
        const std::string other = makeArchive(std::string(c.name) + "-new.zip", {{"new.txt", "n"}});
        KelvoRun run(display, {"-i", settings, archive});
        ASSERT_TRUE(Until(display, [](const Screen& s) { return !ContainerOn(s)->rows.empty(); }))
            << "the listing never began";
        c.act(archive, other);
        const std::vector<std::string> newNames =
            fs::exists(archive) ? Z1Names(archive) : std::vector<std::string>{};
        std::ofstream(gate) << "";
        // The old list whole with the old archive's size, or a message and no archive. The
        // container may show its last records a turn after the status line counts them.
        const bool listed = Until(
            display,
            [&](const Screen& s) {
                const std::size_t rows = ContainerOn(s)->rows.size();
                return (StatusLineText(s).ends_with(" files(s).") &&
                        (rows == oldNames.size() ||
                         (!newNames.empty() && rows == newNames.size()))) ||
                       title() == "Kelvo" || ModalTitled(s, "Error !") != 0;
            },
            60s);
        ASSERT_TRUE(listed) << "the listing did not end";
        const Screen s = display.screen();
        if (ModalTitled(s, "Error !") != 0 || title() == "Kelvo") {
            EXPECT_NE(takeErrorBox(), "");
            EXPECT_TRUE(Until(display, [&](const Screen& n) {
                return title() == "Kelvo" && ContainerOn(n)->rows.empty();
            }));
        } else {
            // The old archive whole, or the one there now whole.
            const std::vector<std::string> shown = Sorted(ShownNames(s));
            const bool old = shown == oldNames;
            EXPECT_TRUE(old || shown == newNames) << "a mixed list of " << shown.size();
            const std::string lengths = old ? "0 bytes in 100000" : "1 bytes in 1";
            EXPECT_EQ(StatusLineText(s), std::to_string(old ? oldSize : fs::file_size(archive)) +
                                             " bytes archive size; " + lengths + " files(s).");
        }
    }
}

}  // namespace
}  // namespace kelvo::testing
