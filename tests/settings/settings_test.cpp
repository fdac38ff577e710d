/*
 * Tests the settings profile: where its file lives, how a record is loaded from it, how a first
 * start creates it and how saves write it back, and how the three option words pack their fields
 * into bits. The helpers read raw key names and stored bytes through the Prf calls of platform.h,
 * so the tests check the stored format itself and not only a load and save round trip. kDefaults
 * gives each key with its default bytes in the order a first start writes them. ChangedRecord
 * moves every field off its default, so a field that is lost or mixed up with another shows as a
 * difference. Each test works in its own TempDir, and the path tests set HOME and XDG_CONFIG_HOME
 * through ScopedEnv.
 */
#include "settings/settings_keys.h"
#include "settings/settings_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using testing::ScopedEnv;
using testing::TempDir;

// Writes the text byte for byte in binary mode, so hand-written profiles reach the file without
// newline translation; a path that cannot be opened leaves nothing written and raises no error.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file as bytes, so comparing the result before and after a call shows whether
// that call wrote to the profile; a missing file yields an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key names under "Kelvo", in file order.
std::vector<std::string> StoredKeys(const std::string& iniPath) {
    // Goes through the platform's Prf layer instead of parsing the text, so the check sees the
    // keys the way the loader does.
    const HINI hini = PrfOpenProfile(NULLHANDLE, iniPath.c_str());
    std::vector<std::string> keys;
    ULONG size = 0;
    // With a null key, the size and data calls describe the section's key names, each ended by a
    // zero byte, and not a value.
    if (hini != NULLHANDLE && PrfQueryProfileSize(hini, "Kelvo", nullptr, &size)) {
        std::string list(size, '\0');
        PrfQueryProfileData(hini, "Kelvo", nullptr, list.data(), &size);
        // Steps past each name and its terminating zero, and stops at the end of the buffer or at
        // an empty name.
        for (std::size_t at = 0; at < list.size() && list[at] != '\0';) {
            keys.emplace_back(list.c_str() + at);
            at += keys.back().size() + 1;
        }
    }
    PrfCloseProfile(hini);
    return keys;
}

// Returns the raw bytes stored under one key of the Kelvo section, or an empty vector when the key
// is absent, so tests compare exact widths and byte order.
Bytes StoredBytes(const std::string& iniPath, const char* key) {
    const HINI hini = PrfOpenProfile(NULLHANDLE, iniPath.c_str());
    Bytes bytes;
    ULONG size = 0;
    if (PrfQueryProfileSize(hini, "Kelvo", key, &size)) {
        bytes.resize(size);
        PrfQueryProfileData(hini, "Kelvo", key, bytes.data(), &size);
    }
    PrfCloseProfile(hini);
    return bytes;
}

// Strings are stored with their terminating zero byte, so Text("") is one zero byte and not an
// empty value.
Bytes Text(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The retry question answered with "give up": a save that cannot open the profile fails at once
// instead of asking again.
const auto kNeverRetry = [] { return false; };

// Every key of the profile, its stored default, in the order a first start writes them.
struct DefaultKey {
    const char* key;
    Bytes bytes;
};
// StoredKeys is compared against this order. Numbers are little-endian at the field's width: four
// bytes for window positions and sizes, two for Add and Container, and one for Extract.
const std::vector<DefaultKey> kDefaults = {
    {"Main_x", {30, 0, 0, 0}},
    {"Main_y", {100, 0, 0, 0}},
    {"Main_cx", {0x26, 0x02, 0, 0}},
    {"Main_cy", {0x2C, 0x01, 0, 0}},
    {"szStatuslineFont", Text("8.Helv")},
    {"szListboxFont", Text("8.Helv")},
    {"View1_x", {0, 0, 0, 0}},
    {"View1_y", {240, 0, 0, 0}},
    {"View1_cx", {0x40, 0x01, 0, 0}},
    {"View1_cy", {240, 0, 0, 0}},
    {"szViewer1TextFont", Text("10.System Monospaced")},
    {"szViewer1ListboxFont", Text("8.Courier")},
    {"View2_x", {0x40, 0x01, 0, 0}},
    {"View2_y", {240, 0, 0, 0}},
    {"View2_cx", {0x40, 0x01, 0, 0}},
    {"View2_cy", {240, 0, 0, 0}},
    {"szViewer2TextFont", Text("10.System Monospaced")},
    {"szViewer2ListboxFont", Text("8.Courier")},
    {"Comment_x", {0x40, 0x01, 0, 0}},
    {"Comment_y", {0, 0, 0, 0}},
    {"Comment_cx", {0x40, 0x01, 0, 0}},
    {"Comment_cy", {240, 0, 0, 0}},
    {"szCommentTextFont", Text("10.System Monospaced")},
    {"szWork", Text("")},
    {"szSource", Text("")},
    {"szTarget", Text("")},
    {"Add", {0x00, 0x44}},
    {"Extract", {0x20}},
    {"Container", {0x09, 0x00}},
};

// A record in which every field differs from its default.
SettingsRecord ChangedRecord() {
    SettingsRecord r;
    // Negative x and y check that signed positions survive being stored as 32-bit bytes.
    r.main = {-5, -7, 1024, 768};
    r.view1 = {1, 2, 3, 4};
    r.view2 = {5, 6, 7, 8};
    r.comment = {9, 10, 11, 12};
    r.statuslineFont = "12.DejaVu Sans Condensed Bold Oblique";  // longer than 29 characters
    r.listboxFont = "9.Noto Sans";
    r.viewer1TextFont = "11.Mono";
    r.viewer1ListboxFont = "7.Courier New";
    r.viewer2TextFont = "13.Liberation Mono";
    r.viewer2ListboxFont = "6.Fixed";
    // Non-ASCII letters and double quotes inside a value test how strings are quoted in the text
    // file.
    r.commentTextFont = "14.Größe \"Serif\"";
    r.work = "/home/u/Archive mit Größe";
    r.source = "/src/" + std::string(300, 'x');  // longer than 260 bytes
    // Backslash, semicolon, brackets and the equals sign have a meaning in the profile's text
    // lines, so the round trip shows whether they stay part of the value.
    r.target = "/tmp/t=\\x;[sec]";
    // Each word has bits set in several of its fields, so a field lost on save or load changes the
    // word.
    r.add.word = 0x2BF2;
    r.extract.word = 0x1F;
    r.container.word = 0x1E32;
    return r;
}

TEST(SettingsStartTest, FirstStartCreatesTheProfileWithEveryDefault) {
    TempDir dir;
    const std::string ini = dir / "kelvo.INI";
    SettingsRecord record;
    bool asked = false;

    // The callback is the retry question; it only counts as asked if it is called.
    EXPECT_EQ(LoadOrCreateSettings(record, ini,
                                   [&] {
                                       asked = true;
                                       return false;  // Cancel
                                   }),
              SettingsStart::kCreated);

    // Creating the file succeeded, so the question never came up.
    EXPECT_FALSE(asked);
    // Creating the profile leaves the record at its defaults.
    EXPECT_EQ(record, SettingsRecord{});
    std::vector<std::string> expectedKeys;
    for (const DefaultKey& entry : kDefaults) {
        expectedKeys.emplace_back(entry.key);
        // Every key holds exactly its default bytes.
        EXPECT_EQ(StoredBytes(ini, entry.key), entry.bytes) << entry.key;
    }
    // No extra keys and no other order.
    EXPECT_EQ(StoredKeys(ini), expectedKeys);

    // The second start reads the file and writes nothing.
    const std::string text = ReadFile(ini);
    SettingsRecord again;
    // A field changed before the second load must be overwritten from the file, which shows the
    // read set the record and not its starting value.
    again.main.x = 1234;
    // A second start on an existing file reports kRead and leaves the file unchanged.
    EXPECT_EQ(LoadOrCreateSettings(again, ini, kNeverRetry), SettingsStart::kRead);
    EXPECT_EQ(again, SettingsRecord{});
    EXPECT_EQ(ReadFile(ini), text);
}

TEST(SettingsStartTest, NoReadableProfileLeavesTheRecordAlone) {
    TempDir dir;
    // A folder with the profile's name exists as a path but cannot be read as a file.
    fs::create_directory(dir / "folder.INI");
    const std::string paths[] = {dir / "missing.INI", dir / "folder.INI"};
    for (const std::string& path : paths) {
        SettingsRecord record = ChangedRecord();
        // LoadSettings returns false and touches no field, so the caller's record keeps its
        // earlier values.
        EXPECT_FALSE(LoadSettings(record, path)) << path;
        EXPECT_EQ(record, ChangedRecord()) << path;
    }
}

// Damaged, cut, oversized or strange files: the start takes what it can read, keeps the rest at
// the defaults, says which happened, and never writes over a file it could not read.
TEST(SettingsStartTest, AProfileReadInPartOrNotAtAllIsNeverWrittenOver) {
    // A one-line profile that sets Add to 0x2BF2, which is not its default, so each case shows
    // whether that line was taken.
    const std::string good = "[Kelvo]\nAdd = u16:" + std::to_string(0x2BF2) + "\n";
    std::string binary;
    // Each 256-byte run of the pattern holds every byte value once, zero bytes and line breaks
    // included, because 151 is odd and so steps through every residue mod 256.
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 151 + 7) % 256);
    }
    struct Case {
        const char* what;
        std::string text;  // empty: made by `make`
        void (*make)(const std::string& path);
        SettingsStart start;
        std::uint16_t addWord;
    };
    // The default Add word, expected in every case where the good line is lost.
    const std::uint16_t defaults = SettingsRecord{}.add.word;
    // An empty file counts as fully read: nothing is damaged and every field keeps its default.
    // The oversized file is made by opening and closing a stream inside the comma expression and
    // then growing it to 2u << 20 bytes, which is 2 MiB.
    const Case cases[] = {
        {"whole", good, nullptr, SettingsStart::kRead, 0x2BF2},
        {"binary garbage", binary, nullptr, SettingsStart::kReadInPart, defaults},
        {"garbage after a good line", good + binary, nullptr, SettingsStart::kReadInPart, 0x2BF2},
        {"cut inside a value", good + "szTarget = \"/home/us", nullptr, SettingsStart::kReadInPart,
         0x2BF2},
        {"cut inside a key", "[Kelvo]\nAd", nullptr, SettingsStart::kReadInPart, defaults},
        {"empty", "", [](const std::string& p) { std::ofstream{p}; }, SettingsStart::kRead,
         defaults},
        {"larger than a profile is", "",
         [](const std::string& p) { fs::resize_file((std::ofstream{p}, p), 2u << 20); },
         SettingsStart::kUnreadable, defaults},
        {"a folder", "", [](const std::string& p) { fs::create_directory(p); },
         SettingsStart::kUnreadable, defaults},
        {"a pipe", "", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         SettingsStart::kUnreadable, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string ini = dir / "kelvo.INI";
        // make builds what a text cannot give: an empty file, an oversized file, a folder or a
        // FIFO.
        if (c.make != nullptr) {
            c.make(ini);
        } else {
            std::ofstream(ini, std::ios::binary) << c.text;
        }
        // symlink_status does not follow links; the type recorded here later shows the start
        // neither removed nor replaced the path.
        const fs::file_type type = fs::symlink_status(ini).type();
        // Only regular files are read back, because reading a FIFO with no writer would block and
        // a folder has no content to compare.
        const std::string before = type == fs::file_type::regular ? ReadFile(ini) : "";
        SettingsRecord record;
        bool asked = false;
        EXPECT_EQ(LoadOrCreateSettings(record, ini,
                                       [&] {
                                           asked = true;
                                           return false;
                                       }),
                  c.start);
        // Even a damaged or unreadable file must not lead to the retry question during a start.
        EXPECT_FALSE(asked);
        // The Add word shows how far the read got: 0x2BF2 when the good line was taken, the
        // default otherwise.
        EXPECT_EQ(record.add.word, c.addWord);
        EXPECT_EQ(fs::symlink_status(ini).type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(ReadFile(ini), before) << "the start wrote to the file";
        }
    }
}

TEST(SettingsSaveTest, EveryFieldRoundTrips) {
    TempDir dir;
    const std::string ini = dir / "kelvo.INI";
    const SettingsRecord changed = ChangedRecord();
    // SaveSettings with SaveGroups::all writes every window group together with the keys that
    // every save writes.
    ASSERT_TRUE(SaveSettings(changed, ini, SaveGroups::all(), kNeverRetry));

    SettingsRecord loaded;
    ASSERT_TRUE(LoadSettings(loaded, ini));
    EXPECT_EQ(loaded, changed);
    // The length is checked on its own, so a source path longer than 260 bytes is shown not to be
    // cut.
    EXPECT_EQ(loaded.source.size(), changed.source.size());
    // -5 is stored as the four little-endian bytes of its 32-bit two's complement, 0xFFFFFFFB.
    EXPECT_EQ(StoredBytes(ini, "Main_x"), (Bytes{0xFB, 0xFF, 0xFF, 0xFF}));
    // The 16-bit word 0x2BF2 is stored low byte first.
    EXPECT_EQ(StoredBytes(ini, "Add"), (Bytes{0xF2, 0x2B}));
}

// Saving some window groups rewrites those and always the paths and option words.
// Each key of the table reaches a field no other key reaches: taking one key's value from a
// changed record changes that key alone.
TEST(SettingsKeyTableTest, EveryKeyHoldsAFieldOfItsOwn) {
    // The table has one entry per key, so its size must equal the 29 entries of kDefaults.
    const auto keys = SettingsKeys();
    ASSERT_EQ(keys.size(), kDefaults.size());
    SettingsRecord changed = ChangedRecord();
    for (const SettingsKey& key : keys) {
        SettingsRecord record;
        // Each key's field is a variant of accessors that return a reference into a record;
        // std::visit copies that one field from the changed record into a default record.
        std::visit([&](auto field) { field(record) = field(changed); }, key.field);
        // ChangedRecord differs from the defaults in every field, so a key whose accessor reached
        // no field would leave the record equal to the defaults.
        EXPECT_NE(record, SettingsRecord{}) << key.name;
        for (const SettingsKey& other : keys) {
            if (&other == &key) {
                continue;
            }
            SettingsRecord defaults;
            // Every other key must still read its default here, which proves that no two keys
            // share a field.
            std::visit([&](auto field) { EXPECT_EQ(field(record), field(defaults)); }, other.field);
        }
    }
}

TEST(SettingsSaveTest, OnlyFlaggedWindowGroupsAreWritten) {
    struct Case {
        // The group flags come in the order main, viewer 1, viewer 2, comment, the same order as
        // the bool columns.
        SaveGroups groups;
        bool main, viewer1, viewer2, comment;
    };
    // The last case flags no window group, yet the paths and option words still take the changed
    // values.
    const Case cases[] = {
        {{true, false, false, false}, true, false, false, false},
        {{false, true, false, false}, false, true, false, false},
        {{false, false, true, false}, false, false, true, false},
        {{false, false, false, true}, false, false, false, true},
        {{false, false, false, false}, false, false, false, false},
    };
    const SettingsRecord before;
    const SettingsRecord after = ChangedRecord();
    for (const Case& c : cases) {
        TempDir dir;
        const std::string ini = dir / "kelvo.INI";
        // Every default is written first, so a group that was not flagged can be told apart by
        // still reading its default.
        ASSERT_TRUE(SaveSettings(before, ini, SaveGroups::all(), kNeverRetry));
        ASSERT_TRUE(SaveSettings(after, ini, c.groups, kNeverRetry));

        SettingsRecord r;
        ASSERT_TRUE(LoadSettings(r, ini));
        // Returns the changed value when the group was flagged and the default otherwise.
        auto pick = [](bool saved, const auto& newer, const auto& older) {
            return saved ? newer : older;
        };
        SCOPED_TRACE(::testing::Message() << c.main << c.viewer1 << c.viewer2 << c.comment);
        // The main group covers the main window rectangle, the status line font and the list box
        // font.
        EXPECT_EQ(r.main, pick(c.main, after.main, before.main));
        EXPECT_EQ(r.statuslineFont, pick(c.main, after.statuslineFont, before.statuslineFont));
        EXPECT_EQ(r.listboxFont, pick(c.main, after.listboxFont, before.listboxFont));
        EXPECT_EQ(r.view1, pick(c.viewer1, after.view1, before.view1));
        EXPECT_EQ(r.viewer1TextFont,
                  pick(c.viewer1, after.viewer1TextFont, before.viewer1TextFont));
        EXPECT_EQ(r.viewer1ListboxFont,
                  pick(c.viewer1, after.viewer1ListboxFont, before.viewer1ListboxFont));
        EXPECT_EQ(r.view2, pick(c.viewer2, after.view2, before.view2));
        EXPECT_EQ(r.viewer2TextFont,
                  pick(c.viewer2, after.viewer2TextFont, before.viewer2TextFont));
        EXPECT_EQ(r.viewer2ListboxFont,
                  pick(c.viewer2, after.viewer2ListboxFont, before.viewer2ListboxFont));
        EXPECT_EQ(r.comment, pick(c.comment, after.comment, before.comment));
        EXPECT_EQ(r.commentTextFont,
                  pick(c.comment, after.commentTextFont, before.commentTextFont));
        // These six fields take the changed values whatever the flags, because every save writes
        // them.
        EXPECT_EQ(r.work, after.work);
        EXPECT_EQ(r.source, after.source);
        EXPECT_EQ(r.target, after.target);
        EXPECT_EQ(r.add, after.add);
        EXPECT_EQ(r.extract, after.extract);
        EXPECT_EQ(r.container, after.container);
    }
}

TEST(SettingsSaveTest, UnopenableProfileAsksUntilGivenUpOrFixed) {
    TempDir dir;
    // The folder cannot be made while a file holds the name of a folder on its way.
    const std::string blocker = dir / "blocker";
    // While a regular file is named blocker, blocker/later can never be made as a folder.
    std::ofstream(blocker) << "a file, not a folder";
    const std::string folder = blocker + "/later";
    const std::string ini = folder + "/kelvo.INI";

    int asked = 0;
    // The callback counts the questions; returning false gives up.
    EXPECT_FALSE(SaveSettings(ChangedRecord(), ini, SaveGroups::all(), [&] {
        ++asked;
        return false;
    }));
    // One failed attempt leads to one question, after which the save returns false without making
    // the folder.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(fs::is_directory(folder));

    // Retry after the user took the file away: the folder is made and the profile written.
    asked = 0;
    // Trace: attempt one fails and asks (count 1, retry); attempt two fails and asks (count 2),
    // the blocker is removed, retry; attempt three makes the folder and writes the file, so the
    // question came twice.
    EXPECT_TRUE(SaveSettings(ChangedRecord(), ini, SaveGroups::all(), [&] {
        if (++asked == 2) {
            fs::remove(blocker);
        }
        return asked < 3;  // Retry, but not for ever
    }));
    EXPECT_EQ(asked, 2);
    SettingsRecord loaded;
    ASSERT_TRUE(LoadSettings(loaded, ini));
    EXPECT_EQ(loaded, ChangedRecord());
}

// A settings folder that does not exist yet is made, as desktop programs make their
// configuration folders: with its parents, private to the user, and without a question.
TEST(SettingsSaveTest, AMissingFolderIsCreatedPrivateWithoutAsking) {
    TempDir dir;
    const std::string top = dir / "new";
    // Three levels of folders below dir are missing.
    const std::string folder = top + "/deeper/cfg";
    const std::string ini = folder + "/kelvo.ini";

    SettingsRecord record;
    bool asked = false;
    // A first start makes every missing parent folder as well as the file and reports kCreated.
    EXPECT_EQ(LoadOrCreateSettings(record, ini,
                                   [&] {
                                       asked = true;
                                       return false;  // Cancel
                                   }),
              SettingsStart::kCreated);
    EXPECT_FALSE(asked);
    ASSERT_TRUE(fs::exists(ini));
    for (const std::string& made : {top, top + "/deeper", folder}) {
        // Each folder made on the way gets mode 0700: read, write and search for the owner only,
        // nothing for group or others.
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    SettingsRecord loaded;
    EXPECT_TRUE(LoadSettings(loaded, ini));
}

// Hand-edited values are read as stored: no range checks; the stored bytes replace the field's
// bytes from the lowest up.
TEST(SettingsLoadTest, HandWrittenValuesAreTakenAsStored) {
    struct Case {
        const char* line;
        void (*check)(const SettingsRecord&);
    };
    const Case cases[] = {
        {"Container = u16:7",
         [](const SettingsRecord& r) {
             // The value 7 fills the low three bits, which hold the view; bit 0x08, the icon flag,
             // stays clear.
             EXPECT_EQ(static_cast<int>(r.container.view()), 7);
             EXPECT_FALSE(r.container.showIcons());
         }},
        {"Container = u16:65535",
         [](const SettingsRecord& r) {
             // With every bit set, the 7-bit icon size reads 127 and the sort field reads 7;
             // neither value is clamped.
             EXPECT_EQ(r.container.word, 0xFFFF);
             EXPECT_EQ(r.container.iconSize(), 127);
             EXPECT_EQ(static_cast<int>(r.container.sort()), 7);
         }},
        {"Add = u16:65535",
         [](const SettingsRecord& r) {
             // The four action bits read 15. The four compression bits also hold 15 but read back
             // as 16, because compression() adds one to the stored field, just as
             // setCompression(3) stores 2 at bit 10.
             EXPECT_EQ(static_cast<int>(r.add.action()), 15);
             EXPECT_EQ(r.add.compression(), 16);
         }},
        {"Main_x = u32:4294967295", [](const SettingsRecord& r) { EXPECT_EQ(r.main.x, -1); }},
        {"View1_cx = u32:0", [](const SettingsRecord& r) { EXPECT_EQ(r.view1.cx, 0); }},
        // A shorter value replaces only the low byte of 550 (0x226).
        {"Main_cx = u8:5", [](const SettingsRecord& r) { EXPECT_EQ(r.main.cx, 0x205); }},
        // A longer value is cut to the field's byte.
        {"Extract = u16:513", [](const SettingsRecord& r) { EXPECT_EQ(r.extract.word, 1); }},
        {"szListboxFont = u32:6513249",
         [](const SettingsRecord& r) { EXPECT_EQ(r.listboxFont, "abc"); }},
        {"szWork = \"\"", [](const SettingsRecord& r) { EXPECT_EQ(r.work, ""); }},
        {"szTarget = \"a\\x00b\"", [](const SettingsRecord& r) { EXPECT_EQ(r.target, "a"); }},
        {"szViewer1TextFont = \"10.A face name much longer than twenty-nine characters\"",
         [](const SettingsRecord& r) {
             // The long face name is kept whole and not cut at 29 characters.
             EXPECT_EQ(r.viewer1TextFont, "10.A face name much longer than twenty-nine characters");
         }},
        // An unreadable line is no key: the field keeps its default.
        {"Container = u16:banana",
         [](const SettingsRecord& r) { EXPECT_EQ(r.container, ContainerOptions{}); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string ini = dir / "kelvo.INI";
        // Each case has its own folder and a profile of just the section header and one line, so
        // every other field stays at its default.
        WriteFile(ini, std::string("[Kelvo]\n") + c.line + "\n");
        SettingsRecord record;
        SCOPED_TRACE(c.line);
        // Loading succeeds even when a value reads oddly; the case's check function judges the
        // field.
        ASSERT_TRUE(LoadSettings(record, ini));
        c.check(record);
    }
}

TEST(SettingsLoadTest, MissingKeysKeepDefaultsAndUnknownKeysSurviveASave) {
    TempDir dir;
    const std::string ini = dir / "kelvo.INI";
    // The profile has a comment line before the section, a key the table does not know, and a
    // second section that reuses the name Main_x.
    WriteFile(ini,
              "; kept by hand\n"
              "[Kelvo]\n"
              "Main_x = u32:77\n"
              "Extra = u8:3\n"
              "[Other]\n"
              "Main_x = u32:99\n");
    SettingsRecord record;
    ASSERT_TRUE(LoadSettings(record, ini));
    SettingsRecord expected;
    expected.main.x = 77;
    // Only Main_x of the Kelvo section is taken (77, not the 99 from Other); every other field
    // keeps its default.
    EXPECT_EQ(record, expected);
    // The default Container word, stored as 0x0009, gives the icon view with icons shown.
    EXPECT_EQ(record.container.view(), CnrView::kIcon);
    EXPECT_TRUE(record.container.showIcons());

    // Saving rewrites the known keys and leaves the comment line, the Extra key and the Other
    // section in place.
    ASSERT_TRUE(SaveSettings(record, ini, SaveGroups::all(), kNeverRetry));
    const std::string text = ReadFile(ini);
    EXPECT_TRUE(text.starts_with("; kept by hand\n")) << text;
    EXPECT_EQ(StoredBytes(ini, "Extra"), Bytes{3});
    const HINI hini = PrfOpenProfile(NULLHANDLE, ini.c_str());
    LONG other = 0;
    // size goes in as the buffer's capacity, and the call fills other with the stored 32-bit
    // value.
    ULONG size = sizeof other;
    EXPECT_TRUE(PrfQueryProfileData(hini, "Other", "Main_x", &other, &size));
    EXPECT_EQ(other, 99);
    PrfCloseProfile(hini);
}

TEST(SettingsFileTest, NameAndPlace) {
    TempDir dir;
    fs::create_directory(dir / "bin");
    const std::string missing = dir / "no/such/folder";
    // XDG_CONFIG_HOME is unset and HOME points into the temporary folder, so no case depends on
    // the real user's configuration.
    const ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    const ScopedEnv home("HOME", (dir / "home").c_str());

    struct Case {
        std::string iniDir;
        std::string program;
        std::string expected;
    };
    // When the file sits beside the program, its name is the program's base name with only the
    // last extension dropped (my.tool.exe gives my.tool.INI); a name with no extension stays
    // whole.
    const Case cases[] = {
        // "-i": the folder as given, never tested or completed.
        {"/cfg", dir / "bin/kelvo", "/cfg/kelvo.ini"},
        {"/cfg/", dir / "bin/kelvo", "/cfg//kelvo.ini"},
        {"relative", "", "relative/kelvo.ini"},
        // Beside a program whose folder is writable, named after the program.
        {"", dir / "bin/kelvo", dir / "bin/kelvo.INI"},
        {"", dir / "bin/arc.bin", dir / "bin/arc.INI"},
        {"", dir / "bin/my.tool.exe", dir / "bin/my.tool.INI"},
        // Otherwise in the user's configuration folder.
        {"", missing + "/kelvo", dir / "home/.config/kelvo/kelvo.INI"},
        {"", missing + "/arc.exe", dir / "home/.config/kelvo/arc.INI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsFilePath(c.iniDir, c.program), c.expected)
            << c.iniDir << " " << c.program;
    }
    // The configuration folder is made so that the first save can create the file.
    EXPECT_TRUE(fs::is_directory(dir / "home/.config/kelvo"));
    EXPECT_EQ(fs::status(dir / "home/.config/kelvo").permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(SettingsFileTest, ConfigurationFolderFromTheEnvironment) {
    TempDir dir;
    // The program's folder does not exist, so every case falls back to the configuration folder.
    const std::string program = dir / "no/such/folder/kelvo";
    struct Case {
        const char* xdgConfig;  // nullptr: unset
        std::string expected;
    };
    const std::string xdg = dir / "xdg";
    const Case cases[] = {
        {xdg.c_str(), dir / "xdg/kelvo/kelvo.INI"},
        {nullptr, dir / "home/.config/kelvo/kelvo.INI"},
        {"", dir / "home/.config/kelvo/kelvo.INI"},
        // A relative value would depend on the current folder: ignored.
        {"xdg", dir / "home/.config/kelvo/kelvo.INI"},
    };
    // HOME ends with a slash, yet the expected paths have no doubled slash.
    const ScopedEnv home("HOME", (dir / "home/").c_str());
    for (const Case& c : cases) {
        const ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
        const std::string path = SettingsFilePath("", program);
        EXPECT_EQ(path, c.expected) << (c.xdgConfig ? c.xdgConfig : "(unset)");
        // The place works: a first start creates the profile there.
        SettingsRecord record;
        // The result is not checked: the file must exist afterwards, whether this call created it
        // or found it from an earlier case with the same path.
        LoadOrCreateSettings(record, path, kNeverRetry);
        EXPECT_TRUE(fs::exists(path)) << path;
    }
}

TEST(SettingsFileTest, RunningProgramFindsItsPlace) {
    // With no folder given, the path is derived from the running executable.
    const std::string path = SettingsFilePath("");
    const std::string program = QueryExecutablePath();
    ASSERT_FALSE(program.empty());
    // This test's own folder is writable in a build tree.
    const std::string folder = program.substr(0, program.find_last_of('/'));
    EXPECT_EQ(path, folder + "/settings_test.INI");
}

// The option words' layouts are the profile's format: each field sits at its bits and a setter
// touches only its own.
TEST(SettingsOptionsTest, FieldsSitAtTheirBits) {
    // The values a freshly built word of each kind reports.
    EXPECT_EQ(AddOptions{}.action(), AddAction::kAll);
    EXPECT_EQ(AddOptions{}.compression(), 2);
    EXPECT_TRUE(AddOptions{}.showDialog());
    EXPECT_TRUE(ExtractOptions{}.showDialog());
    EXPECT_FALSE(ExtractOptions{}.overwrite());
    EXPECT_EQ(ContainerOptions{}.view(), CnrView::kIcon);
    EXPECT_TRUE(ContainerOptions{}.showIcons());
    EXPECT_EQ(ContainerOptions{}.iconSize(), 0);
    EXPECT_EQ(ContainerOptions{}.sort(), CnrSort::kNone);

    // Each setter on a zero word and on an all-ones word: only its own bits (mask) change.
    struct AddCase {
        void (*set)(AddOptions&);
        // mask holds the bits the setter owns; word is what the setter leaves in a zero word.
        std::uint16_t mask;
        std::uint16_t word;
    };
    const AddCase addCases[] = {
        {[](AddOptions& o) { o.setAction(AddAction::kChangedOrNew); }, 0x000F, 0x0002},
        {[](AddOptions& o) { o.setMove(true); }, 0x0010, 0x0010},
        {[](AddOptions& o) { o.setPkzipCompatible(true); }, 0x0020, 0x0020},
        {[](AddOptions& o) { o.setRecurse(true); }, 0x0040, 0x0040},
        {[](AddOptions& o) { o.setJunkPaths(true); }, 0x0080, 0x0080},
        {[](AddOptions& o) { o.setEolConversion(EolConversion::kLfToCrLf); }, 0x0300, 0x0200},
        {[](AddOptions& o) { o.setCompression(3); }, 0x3C00, 0x0800},
        {[](AddOptions& o) { o.setShowDialog(true); }, 0x4000, 0x4000},
    };
    // On a zero word only the setter's bits appear. On an all-ones word its bits are cleared and
    // refilled: setAction(kChangedOrNew) turns 0xFFFF into (0xFFFF & ~0x000F) | 0x0002 = 0xFFF2.
    for (const AddCase& c : addCases) {
        AddOptions zero{0};
        c.set(zero);
        EXPECT_EQ(zero.word, c.word);
        AddOptions ones{0xFFFF};
        c.set(ones);
        EXPECT_EQ(ones.word, (0xFFFF & ~c.mask) | c.word);
    }

    struct ExtractCase {
        void (*set)(ExtractOptions&, bool);
        // Each extract field is a single bit in a one-byte word.
        std::uint8_t bit;
    };
    const ExtractCase extractCases[] = {
        {[](ExtractOptions& o, bool v) { o.setCreateDirectory(v); }, 0x01},
        {[](ExtractOptions& o, bool v) { o.setChanged(v); }, 0x02},
        {[](ExtractOptions& o, bool v) { o.setChangedOrNew(v); }, 0x04},
        {[](ExtractOptions& o, bool v) { o.setOverwrite(v); }, 0x08},
        {[](ExtractOptions& o, bool v) { o.setJunkPaths(v); }, 0x10},
        {[](ExtractOptions& o, bool v) { o.setShowDialog(v); }, 0x20},
    };
    // Setting true on zero gives just the bit; setting false on 0xFF clears that bit alone.
    for (const ExtractCase& c : extractCases) {
        ExtractOptions on{0};
        c.set(on, true);
        EXPECT_EQ(on.word, c.bit);
        ExtractOptions off{0xFF};
        c.set(off, false);
        EXPECT_EQ(off.word, 0xFF & ~c.bit);
    }

    struct ContainerCase {
        void (*set)(ContainerOptions&);
        std::uint16_t word;
    };
    // Each setter starts from zero, so the expected word holds only the setter's own bits; an icon
    // size of 200 keeps 200 & 0x7F = 72, stored as 72 << 4 = 0x480.
    const ContainerCase containerCases[] = {
        {[](ContainerOptions& o) { o.setView(CnrView::kText); }, 0x0003},
        {[](ContainerOptions& o) { o.setShowIcons(true); }, 0x0008},
        {[](ContainerOptions& o) { o.setIconSize(99); }, 99 << 4},
        // Wider than 7 bits: cut, never spilling into the sort bits.
        {[](ContainerOptions& o) { o.setIconSize(200); }, (200 & 0x7F) << 4},
        {[](ContainerOptions& o) { o.setSort(CnrSort::kDateTime); }, 0x1800},
    };
    for (const ContainerCase& c : containerCases) {
        ContainerOptions o{0};
        c.set(o);
        EXPECT_EQ(o.word, c.word);
    }
    // The word has the sort bits 0x1800, the icon flag 0x08 and view 1; setView(kName) replaces
    // only the low view bits, which gives 0x180A.
    ContainerOptions sorted{0x1809};
    sorted.setView(CnrView::kName);
    EXPECT_EQ(sorted.word, 0x180A);
}

}  // namespace
}  // namespace kelvo
