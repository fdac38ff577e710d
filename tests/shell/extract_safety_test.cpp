// Extractions that take several runs or meet hostile archives: marked members in batches run
// one after another under one progress dialog, members that would land outside the target, and
// an encrypted member, which must end its run with unzip's words and never wait for a password.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/extract_support.h"

namespace kelvo::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace x = extract_id;

class ExtractSafetyTest : public ExtractFixture {
  public:
    // Runs a Python script that makes an archive with zipfile; `body` uses z, and link(name,
    // target) adds a symbolic-link member.
    void makeWithPython(const std::string& archive, const std::string& body) {
        const std::string script =
            "import stat, zipfile\n"
            "def link(z, name, target):\n"
            "    i = zipfile.ZipInfo(name)\n"
            "    i.create_system = 3\n"
            "    i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
            "    z.writestr(i, target)\n"
            "with zipfile.ZipFile('" +
            archive + "', 'w') as z:\n" + body;
        std::ofstream(dir / "make.py") << script;
        ASSERT_EQ(std::system(("python3 '" + dir / "make.py" + "'").c_str()), 0) << body;
    }

    void extractAll(const std::string& target, bool junk, USHORT members) {
        HWND dialog = openDialog();
        setText(dialog, x::kTarget, target);
        choose(dialog, members);
        setCheck(dialog, x::kJunkPaths, junk);
        choose(dialog, x::kAlways);
        click(dialog, DID_OK);
    }
};

// 300 marked names of 10 characters and an archive path of 20: the count passes 1000 at the
// 90th name, so the first run takes 89 names. Later runs count from the archive's and target's
// lengths + the name's + 5: with the target below (17 characters), 52 + 11 * 87 > 1000, so they
// take 87, 87 and the last 37. unzip is let through a gate so that the dialog is seen open.
TEST_F(ExtractSafetyTest, ManyMarkedNamesRunInBatchesOneAfterAnotherUnderOneProgressDialog) {
    TempDir shortDir("k");  // /tmp/k-XXXXXX
    const std::size_t room = 20 - shortDir.path().size() - 1 - 4;
    ASSERT_GE(room, 1u) << shortDir.path() << " is too long for an archive path of 20";
    const std::string archive = shortDir / (std::string(room, 'a') + ".zip");
    ASSERT_EQ(archive.size(), 20u);
    const std::string target = shortDir / "out";
    ASSERT_EQ(target.size(), 17u);
    std::string body;
    std::map<std::string, std::string> expected;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "member%04d", i);
        names.push_back(name);
        expected[name] = std::string("bytes of ") + name;
    }
    body =
        "    for i in range(300):\n"
        "        z.writestr('member%04d' % i, 'bytes of member%04d' % i)\n";
    makeWithPython(archive, body);

    // A stand-in for unzip on PATH that notes each extraction run and waits for the gate.
    const std::string bin = dir / "bin";
    fs::create_directories(bin);
    const std::string log = dir / "runs.log";
    const std::string gate = dir / "gate";
    std::ofstream(bin + "/unzip")
        << "#!/bin/sh\n"
           "case \"$1\" in -V|-n|-o|-f|-u|-j) ;; *) exec /usr/bin/unzip \"$@\";; esac\n"
           "echo \"start $#\" >> '"
        << log
        << "'\n"
           "while [ ! -e '"
        << gate
        << "' ]; do sleep 0.01; done\n"
           "/usr/bin/unzip \"$@\"; status=$?\n"
           "echo end >> '"
        << log
        << "'\n"
           "exit $status\n";
    fs::permissions(bin + "/unzip", fs::perms::owner_all);
    ScopedEnv path("PATH", (bin + ":" + ::getenv("PATH")).c_str());

    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(300));
    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkAll), nullptr);
    ASSERT_TRUE(Until(display, [&](const Screen&) { return markedCount() == 300; }));
    HWND dialog = openDialog();
    setText(dialog, x::kTarget, target);
    click(dialog, DID_OK);

    HWND progress = 0;
    ASSERT_TRUE(Until(display, [&](const Screen& s) {
        return (progress = s.frameTitled(kExtractProgressTitle)) != 0 && s.shown(progress) &&
               FileBytes(log) == "start 94\n";  // -V, -n, the archive, -d, the target, 89 names
    })) << FileBytes(log);
    std::ofstream(gate) << "";
    ASSERT_TRUE(Until(
        display, [&](const Screen& s) { return !s.shown(progress); }, 60s));
    // Closed only after the last run ended; each run started after the one before had ended.
    EXPECT_EQ(FileBytes(log), "start 94\nend\nstart 92\nend\nstart 92\nend\nstart 42\nend\n");
    EXPECT_TRUE(noErrorBox());
    EXPECT_EQ(Tree(target), expected);
}

// Members named to climb out of the target, extracted with and without path names, all at once
// and marked: nothing appears outside the target.
TEST_F(ExtractSafetyTest, NamesThatClimbOutStayInsideTheTarget) {
    const std::string archive = dir / "climb.zip";
    fs::create_directories(dir / "outside");
    makeWithPython(archive,
                   "    z.writestr('../up.txt', 'up')\n"
                   "    z.writestr('../../up2.txt', 'up2')\n"
                   "    z.writestr('/abs/x.txt', 'abs')\n"
                   "    z.writestr('in/../../y.txt', 'y')\n"
                   "    link(z, 'l', '" +
                       dir / "outside" +
                       "')\n"
                       "    z.writestr('l/evil.txt', 'evil')\n"
                       "    link(z, 'm', '../outside')\n"
                       "    z.writestr('m/evil2.txt', 'evil2')\n");
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(8));
    const auto outside = [&] {
        std::map<std::string, std::string> tree = Tree(dir.path());
        std::erase_if(tree, [](const auto& entry) {
            return entry.first.starts_with("out-") || entry.first.starts_with("settings/");
        });
        return tree;
    };
    const auto before = outside();
    int n = 0;
    for (const USHORT members : {x::kAll, x::kMarked}) {
        for (const bool junk : {false, true}) {
            SCOPED_TRACE(std::to_string(members) + (junk ? " without paths" : " with paths"));
            if (members == x::kMarked) {
                WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkAll),
                           nullptr);
                ASSERT_TRUE(Until(display, [&](const Screen&) { return markedCount() == 8; }));
            }
            const std::string target = dir / ("out-" + std::to_string(++n));
            extractAll(target, junk, members);
            takeErrorBox();  // unzip's own words on the names it changed or refused
            waitForEnd();
            EXPECT_EQ(outside(), before);
            EXPECT_FALSE(Tree(target).empty());
        }
    }
}

// A link member made by one run is followed by a later run of the same extraction, and by a later
// extraction into the same target: both must leave members below such a link out, and say so.
TEST_F(ExtractSafetyTest, ALinkMadeByAnEarlierRunIsNeverFollowed) {
    const std::string archive = dir / "links.zip";
    const std::string outsideDir = dir / "outside";
    fs::create_directories(outsideDir);
    // The link first, names long enough to fill runs, the member below the link last: marked,
    // they take several runs, and the link exists on disk before the last one starts.
    std::string body = "    link(z, 'l', '" + outsideDir + "')\n";
    body +=
        "    for i in range(12):\n"
        "        z.writestr('f%03d' % i + 'x' * 200, 'filler')\n";
    body += "    z.writestr('l/evil.txt', 'evil')\n";
    makeWithPython(archive, body);
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(14));
    const std::string refused =
        "Not extracted, because a folder on the way is a symbolic link that could lead outside "
        "the target:\nl/evil.txt";

    WinPostMsg(AppGlobals.hwndClient, WM_COMMAND, MPFROMSHORT(menu_id::kMarkAll), nullptr);
    ASSERT_TRUE(Until(display, [&](const Screen&) { return markedCount() == 14; }));
    const std::string target = dir / "out";
    extractAll(target, false, x::kMarked);
    EXPECT_EQ(takeErrorBox(), refused);
    waitForEnd();
    EXPECT_TRUE(fs::is_empty(outsideDir)) << "written through the link";
    EXPECT_EQ(Tree(target).size(), 13u);  // the link and the fillers
    EXPECT_EQ(Tree(target)["l"], "-> " + outsideDir);

    // Again, all at once: the link from before is on disk now.
    extractAll(target, false, x::kAll);
    const std::string box = takeErrorBox();
    EXPECT_EQ(box, refused);
    waitForEnd();
    EXPECT_TRUE(fs::is_empty(outsideDir)) << "written through the link";
}

TEST_F(ExtractSafetyTest, AnEncryptedMemberEndsItsRunWithUnzipsWordsAndNoWait) {
    const std::string src = dir / "src";
    fs::create_directories(src);
    std::ofstream(src + "/secret.txt") << "secret";
    std::ofstream(src + "/open.txt") << "open";
    for (int i = 0; i < 20; ++i) {
        std::ofstream(src + "/later" + std::to_string(i) + ".txt") << i;
    }
    const std::string archive = dir / "pw.zip";
    ASSERT_EQ(std::system(("cd '" + src + "' && zip -q -P secret '" + archive +
                           "' secret.txt && zip -q '" + archive + "' open.txt later*.txt")
                              .c_str()),
              0);
    SaveExtractSettings(settings, "", ExtractWord(false, false, false, false, false, true).word);
    KelvoRun run(display, {"-i", settings, archive});
    ASSERT_TRUE(run.waitForListing(22));
    const std::string target = dir / "out";
    extractAll(target, false, x::kAll);
    const std::string box = takeErrorBox();
    EXPECT_NE(box.find("skipping: secret.txt"), std::string::npos) << box;
    EXPECT_NE(box.find("unable to get password"), std::string::npos) << box;
    waitForEnd();
    EXPECT_FALSE(fs::exists(target + "/secret.txt"));
    EXPECT_EQ(FileBytes(target + "/open.txt"), "open");
    EXPECT_EQ(Tree(target).size(), 21u);
}

}  // namespace
}  // namespace kelvo::testing
