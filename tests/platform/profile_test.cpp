/*
 * Tests the profile service, which stores application/key/value entries in a text file and reads
 * them back. Each test gets a fresh temporary folder holding kelvo.ini. The fixture opens handles,
 * remembers them so TearDown can close them, and reads the file's raw text so the tests can check
 * its exact layout. The cases cover value forms, awkward names, hand-written lines surviving
 * writes, deletes, enumeration, query buffers and defaults, open failures, file mode and symlinks,
 * failed writes leaving everything as it was, temporary files, and one handle shared by threads.
 * The last test checks that ParseProfileValue rejects malformed value text.
 */
#include "platform/services/profile.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/profile_format.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes only, with no terminating zero.
Bytes B(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// A C string's bytes with its terminating zero, as PrfWriteProfileString stores them.
Bytes Z(const char* s) {
    // strlen plus 1 keeps the terminating zero.
    return B(std::string_view(s, std::strlen(s) + 1));
}

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "profile_test.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in tmpl's own buffer, so tmpl names the new folder
        // afterwards; it returns nullptr on failure.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "kelvo.ini").string();
    }
    void TearDown() override {
        for (const HINI h : open_) {
            PrfCloseProfile(h);
        }
        std::error_code ec;
        // Owner permissions come back first in case a test left the folder read-only; both calls
        // take an error_code, so cleanup never throws.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Every handle goes into open_ so that TearDown closes it even if the test stops early.
    HINI Open() {
        const HINI h = PrfOpenProfile(0, path_.c_str());
        EXPECT_NE(h, 0u);
        open_.push_back(h);
        return h;
    }
    HINI Reopen(HINI h) {
        EXPECT_EQ(PrfCloseProfile(h), TRUE);
        // Removed from the list because it is already closed, so TearDown does not close it a
        // second time.
        std::erase(open_, h);
        return Open();
    }
    std::string FileText() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFileText(const std::string& text) const {
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
    // Reads by asking for the size first and then fetching exactly that many bytes; a missing
    // entry comes back as the bytes of "<missing>", which tests compare against.
    static Bytes Read(HINI h, const char* app, const char* key) {
        ULONG size = 0;
        if (PrfQueryProfileSize(h, app, key, &size) != TRUE) {
            return B("<missing>");
        }
        Bytes out(size);
        ULONG got = size;
        EXPECT_EQ(PrfQueryProfileData(h, app, key, out.data(), &got), TRUE);
        EXPECT_EQ(got, size);
        return out;
    }

    fs::path dir_;
    std::string path_;
    std::vector<HINI> open_;
};

TEST_F(ProfileTest, ValueFormsRoundTripByteExactAndReadably) {
    struct Case {
        const char* key;
        Bytes bytes;
        bool asString;     // written with PrfWriteProfileString (bytes end in the zero)
        const char* line;  // expected file line, when it matters to a reader
    };
    // The stored bytes decide the written form: 4 bytes become u32 in little-endian order
    // (30,0,0,0 gives 30), 2 bytes become u16 (0x34,0x12 gives 4660), and 1 byte becomes u8.
    // Zero-terminated text written with PrfWriteProfileString becomes a quoted string. "fourdata",
    // which is "abc" plus its zero written as data, is 4 bytes, so it is written as u32: 0x61 +
    // 0x62·256 + 0x63·65536 = 6513249. Written as a string ("fourtext"), the same bytes stay
    // quoted.
    const Case cases[] = {
        {"Main_x", {30, 0, 0, 0}, false, "Main_x = u32:30"},
        {"zero", {0, 0, 0, 0}, false, "zero = u32:0"},
        {"max", {0xFF, 0xFF, 0xFF, 0xFF}, false, "max = u32:4294967295"},
        {"short", {0x34, 0x12}, false, "short = u16:4660"},
        {"byte", {200}, false, "byte = u8:200"},
        {"szListboxFont", Z("8.Helv"), true, "szListboxFont = \"8.Helv\""},
        {"quotes", Z("say \"hi\" \\ C:\\dir"), true, R"(quotes = "say \"hi\" \\ C:\\dir")"},
        {"lines", Z("a\nb\tc\r\x01\x7f"), true, R"(lines = "a\nb\tc\r\x01\x7F")"},
        {"utf8", Z("Größe 日本"), true, "utf8 = \"Größe 日本\""},
        {"badutf8", Z("\xC3(\xFF"), true, R"(badutf8 = "\xC3(\xFF")"},
        {"empty", {0}, true, "empty = \"\""},
        {"binary", {0, 1, 0, 0xAB, 0, 0}, false, "binary = hex:000100AB0000"},
        {"nothing", {}, false, "nothing = hex:"},
        {"three", {1, 2, 3}, false, "three = hex:010203"},
        {"textdata", Z("abcdef"), false, "textdata = \"abcdef\""},
        {"fourtext", Z("abc"), true, "fourtext = \"abc\""},
        {"fourdata", Z("abc"), false, "fourdata = u32:6513249"},
    };
    HINI h = Open();
    for (const Case& c : cases) {
        if (c.asString) {
            ASSERT_EQ(PrfWriteProfileString(h, "Forms", c.key,
                                            reinterpret_cast<const char*>(c.bytes.data())),
                      TRUE)
                << c.key;
        } else {
            // 0 bytes still need a non-null pointer: null deletes.
            ASSERT_EQ(
                PrfWriteProfileData(h, "Forms", c.key,
                                    c.bytes.empty() ? static_cast<const void*>("") : c.bytes.data(),
                                    static_cast<ULONG>(c.bytes.size())),
                TRUE)
                << c.key;
        }
    }
    // Reopened so that every value is read from the file rather than from memory.
    h = Reopen(h);
    const std::string text = FileText();
    for (const Case& c : cases) {
        EXPECT_EQ(Read(h, "Forms", c.key), c.bytes) << c.key;
        // Each expected line is wrapped in newlines, so it must match a whole line.
        EXPECT_NE(text.find(std::string("\n") + c.line + "\n"), std::string::npos) << c.line << "\n"
                                                                                   << text;
    }
    // Entries follow in write order under a single [Forms] header at the top of the file.
    EXPECT_TRUE(text.starts_with("[Forms]\nMain_x = u32:30\nzero = u32:0\n")) << text;
}

// Twelve names serve both as application and as key, 144 entries in all; names with brackets, '=',
// quotes, outer spaces or comment characters must survive quoting in the file.
TEST_F(ProfileTest, AwkwardNamesRoundTrip) {
    const char* names[] = {"a]b",   "k=v",   " lead", "trail ",      "q\"t",       "line\nbreak",
                           ";semi", "#hash", "[open", "back\\slash", "plain name", "Größe"};
    HINI h = Open();
    for (const char* app : names) {
        for (const char* key : names) {
            ASSERT_EQ(PrfWriteProfileString(h, app, key, key), TRUE);
        }
    }
    h = Reopen(h);
    for (const char* app : names) {
        for (const char* key : names) {
            const std::string_view k(key);
            // Written as a string, each value reads back as the key's bytes plus the zero.
            EXPECT_EQ(Read(h, app, key), B(std::string_view(key, k.size() + 1)))
                << app << " / " << key;
        }
    }
    const std::string text = FileText();
    for (const char* line :
         {"\n[plain name]\n", "\nplain name = \"plain name\"\n", "[\"a]b\"]\n",
          "\n\" lead\" = \" lead\"\n", "\n\"line\\nbreak\" = \"line\\nbreak\"\n", "\n[Größe]\n"}) {
        // Plain names stay bare, while "a]b", " lead" and the line break are quoted or escaped as
        // shown.
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(ProfileTest, HandEditedFileIsReadAndForeignLinesSurviveWrites) {
    const std::string original =
        "; written by hand\n"
        "stray = u8:1\n"
        "\n"
        "[Other]\n"
        "Keep=u32:7\n"
        "  \"quoted key\"  =  hex:0a0B  \n"
        "odd = bare words\n"
        "# a note\n"
        "broken line\n"
        "big = u8:256\n"
        "\n"
        "[Main]\r\n"
        "x = u16:5\r\n"
        "; trailing comment\n";
    WriteFileText(original);
    HINI h = Open();
    EXPECT_EQ(Read(h, "Other", "Keep"), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(Read(h, "Other", "quoted key"), (Bytes{0x0A, 0x0B}));
    EXPECT_EQ(Read(h, "Main", "x"), (Bytes{5, 0}));
    // None of these lines yields a value: "odd" has no typed form, "big" overflows u8, "broken
    // line" has no '=', and "stray" comes before any section.
    for (const char* unread : {"odd", "big", "broken line", "stray"}) {
        EXPECT_EQ(Read(h, "Other", unread), B("<missing>")) << unread;
    }

    // These three writes cover a new key in an existing section, a changed key and a new section.
    ASSERT_EQ(PrfWriteProfileString(h, "Main", "y", "new"), TRUE);
    ASSERT_EQ(PrfWriteProfileData(h, "Other", "Keep", "\x09\0\0\0", 4), TRUE);
    ASSERT_EQ(PrfWriteProfileString(h, "Added", "z", "1"), TRUE);
    // Only the Keep line is rewritten, into the standard spacing. "y" goes after [Main]'s last
    // entry, before the trailing comment, and ends in \n even though its neighbours end in \r\n.
    // [Added] is appended after a blank line. The quoted key and every foreign line stay byte for
    // byte.
    EXPECT_EQ(FileText(),
              "; written by hand\n"
              "stray = u8:1\n"
              "\n"
              "[Other]\n"
              "Keep = u32:9\n"
              "  \"quoted key\"  =  hex:0a0B  \n"
              "odd = bare words\n"
              "# a note\n"
              "broken line\n"
              "big = u8:256\n"
              "\n"
              "[Main]\r\n"
              "x = u16:5\r\n"
              "y = \"new\"\n"
              "; trailing comment\n"
              "\n"
              "[Added]\n"
              "z = \"1\"\n");
}

TEST_F(ProfileTest, DeleteKeyAndApplication) {
    WriteFileText(
        "[A]\n"
        "; about A\n"
        "one = u8:1\n"
        "two = u8:2\n"
        "\n"
        "; about B\n"
        "[B]\n"
        "three = u8:3\n");
    HINI h = Open();
    // Null data with size 0 deletes the key.
    ASSERT_EQ(PrfWriteProfileData(h, "A", "one", nullptr, 0), TRUE);
    EXPECT_EQ(Read(h, "A", "one"), B("<missing>"));
    EXPECT_EQ(Read(h, "A", "two"), Bytes{2});
    // Deleting a section's last key removes its header too, while the comment above the header
    // stays.
    ASSERT_EQ(PrfWriteProfileString(h, "B", "three", nullptr), TRUE);  // last key: B goes
    EXPECT_EQ(FileText(),
              "[A]\n"
              "; about A\n"
              "two = u8:2\n"
              "\n"
              "; about B\n");
    // A null key deletes the whole application: its header, the comment inside it and its keys,
    // leaving "\n; about B\n".
    ASSERT_EQ(PrfWriteProfileData(h, "A", nullptr, nullptr, 0), TRUE);
    EXPECT_EQ(FileText(), "\n; about B\n");
    EXPECT_EQ(Read(h, "A", "two"), B("<missing>"));
    // Deleting what is not there succeeds.
    EXPECT_EQ(PrfWriteProfileData(h, "A", nullptr, nullptr, 0), TRUE);
    EXPECT_EQ(PrfWriteProfileString(h, "Gone", "k", nullptr), TRUE);
    h = Reopen(h);
    EXPECT_EQ(Read(h, "A", "two"), B("<missing>"));
}

TEST_F(ProfileTest, EnumeratesApplicationsAndKeysInOrder) {
    HINI h = Open();
    PrfWriteProfileString(h, "Zed", "b", "1");
    PrfWriteProfileString(h, "Alpha", "x", "1");
    PrfWriteProfileString(h, "Zed", "a", "1");
    h = Reopen(h);
    // A null application lists the applications, each zero-terminated, with one more zero at the
    // end, in the order first written rather than sorted.
    EXPECT_EQ(Read(h, nullptr, nullptr), B(std::string_view("Zed\0Alpha\0\0", 11)));
    EXPECT_EQ(Read(h, "Zed", nullptr), B(std::string_view("b\0a\0\0", 5)));
    EXPECT_EQ(Read(h, "None", nullptr), B("<missing>"));
}

TEST_F(ProfileTest, QueryDataMissingKeyAndSmallBuffer) {
    HINI h = Open();
    ASSERT_EQ(PrfWriteProfileData(h, "App", "k", "abcdef", 6), TRUE);
    char buf[8] = {};
    ULONG size = sizeof buf;
    EXPECT_EQ(PrfQueryProfileData(h, "App", "missing", buf, &size), FALSE);
    // A failed query sets the size to 0.
    EXPECT_EQ(size, 0u);
    size = 99;
    EXPECT_EQ(PrfQueryProfileSize(h, "Nope", "k", &size), FALSE);
    EXPECT_EQ(size, 0u);

    // Too small a buffer: the call returns FALSE but fills the 4 bytes and reports 4; buf[4] is
    // still the zero from the initialiser, so nothing was written past the end.
    size = 4;
    EXPECT_EQ(PrfQueryProfileData(h, "App", "k", buf, &size), FALSE);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(buf, 5), std::string("abcd\0", 5));

    // A handle never obtained from PrfOpenProfile is refused by query, write and close.
    EXPECT_EQ(PrfQueryProfileSize(0xDEAD, "App", "k", &size), FALSE);
    EXPECT_EQ(PrfWriteProfileString(0xDEAD, "App", "k", "v"), FALSE);
    EXPECT_EQ(PrfCloseProfile(0xDEAD), FALSE);
    // A null or empty application name, or an empty key, is refused.
    EXPECT_EQ(PrfWriteProfileString(h, nullptr, "k", "v"), FALSE);
    EXPECT_EQ(PrfWriteProfileString(h, "", "k", "v"), FALSE);
    EXPECT_EQ(PrfWriteProfileString(h, "App", "", "v"), FALSE);
}

TEST_F(ProfileTest, QueryStringCutsTerminatesAndDefaults) {
    HINI h = Open();
    ASSERT_EQ(PrfWriteProfileString(h, "App", "font", "8.Helv"), TRUE);
    ASSERT_EQ(PrfWriteProfileData(h, "App", "raw", "ab", 2), TRUE);  // no zero stored
    struct Case {
        const char* key;
        const char* defaultText;
        ULONG size;
        ULONG returned;
        const char* text;  // nullptr: buffer untouched
    };
    // size counts the zero, and the result counts the bytes written, zero included. "8.Helv"
    // returns 7, and size 6 cuts it to "8.Hel". Size 0 writes nothing, even with a default. A
    // missing key falls back to the default under the same cutting, or writes nothing if there is
    // none. "raw" was stored without a zero and still comes back terminated, returning 3.
    const Case cases[] = {
        {"font", nullptr, 20, 7, "8.Helv"}, {"font", nullptr, 7, 7, "8.Helv"},
        {"font", nullptr, 6, 6, "8.Hel"},   {"font", nullptr, 1, 1, ""},
        {"font", "dflt", 0, 0, nullptr},    {"missing", "dflt", 20, 5, "dflt"},
        {"missing", "dflt", 3, 3, "df"},    {"missing", nullptr, 20, 0, nullptr},
        {"raw", nullptr, 20, 3, "ab"},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::memset(buf, '#', sizeof buf);
        EXPECT_EQ(PrfQueryProfileString(h, "App", c.key, c.defaultText, buf, c.size), c.returned)
            << c.key << " " << c.size;
        if (c.text != nullptr) {
            EXPECT_STREQ(buf, c.text) << c.key << " " << c.size;
        } else {
            EXPECT_EQ(buf[0], '#');
        }
        EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
    }
}

TEST_F(ProfileTest, OpenFailures) {
    EXPECT_EQ(PrfOpenProfile(0, nullptr), 0u);
    EXPECT_EQ(PrfOpenProfile(0, ""), 0u);
    // The parent folder does not exist.
    EXPECT_EQ(PrfOpenProfile(0, (dir_ / "no" / "such.ini").c_str()), 0u);
    EXPECT_EQ(PrfOpenProfile(0, dir_.c_str()), 0u);  // a folder, not a file
    // A new file is only created by the first write.
    HINI h = Open();
    EXPECT_FALSE(fs::exists(path_));
    ASSERT_EQ(PrfWriteProfileString(h, "A", "k", "v"), TRUE);
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Root can read a mode-0 file, so the last check cannot fail as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads unreadable files";
    }
    ::chmod(path_.c_str(), 0);
    EXPECT_EQ(PrfOpenProfile(0, path_.c_str()), 0u);
}

TEST_F(ProfileTest, WriteKeepsTheFileMode) {
    WriteFileText("[A]\nk = u8:1\n");
    ::chmod(path_.c_str(), 0640);
    HINI h = Open();
    ASSERT_EQ(PrfWriteProfileString(h, "A", "k", "v"), TRUE);
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The file's earlier 0640 mode must survive the rewrite.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The write must change real.ini through the link, and the link must stay a link; FileText follows
// it.
TEST_F(ProfileTest, WriteThroughSymlinkReplacesTheLinkedFile) {
    const fs::path real = dir_ / "real.ini";
    std::ofstream(real) << "[A]\nk = u8:1\n";
    fs::create_symlink(real, dir_ / "kelvo.ini");
    HINI h = Open();
    ASSERT_EQ(PrfWriteProfileData(h, "A", "k", "\x02", 1), TRUE);
    EXPECT_TRUE(fs::is_symlink(dir_ / "kelvo.ini"));
    EXPECT_EQ(FileText(), "[A]\nk = u8:2\n");
}

TEST_F(ProfileTest, FailedWriteLeavesOldFileAndMemoryUntouched) {
    const std::string original = "; mine\n[A]\nk = \"old\"\n";
    WriteFileText(original);
    HINI h = Open();

    // The folder moves away after open: the write cannot land anywhere.
    const fs::path moved = dir_.string() + ".moved";
    fs::rename(dir_, moved);
    EXPECT_EQ(PrfWriteProfileString(h, "A", "k", "new"), FALSE);
    fs::rename(moved, dir_);
    EXPECT_EQ(FileText(), original);
    char buf[16];
    // The cached value is still "old", so a failed write leaves memory unchanged as well.
    PrfQueryProfileString(h, "A", "k", nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, "old");

    // The temporary file cannot be written in full (works as root too).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that exceeding the limit makes the write call fail instead of killing
    // the process; the 8-byte RLIMIT_FSIZE stops the file short of the full text.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const BOOL written = PrfWriteProfileString(h, "A", "k", "a much longer value");
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(written, FALSE);
    EXPECT_EQ(FileText(), original);
    // Only kelvo.ini is left, so the partly written file was removed.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kelvo.ini"});

    // A later good write does not carry the failed ones.
    ASSERT_EQ(PrfWriteProfileString(h, "A", "other", "x"), TRUE);
    // The later write adds only its own key; neither "new" nor the long value appears.
    EXPECT_EQ(FileText(), original + "other = \"x\"\n");

    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    ::chmod(dir_.c_str(), 0500);
    // With the folder's write permission removed, the write must fail and leave the file as it
    // was.
    EXPECT_EQ(PrfWriteProfileString(h, "A", "k", "ro"), FALSE);
    ::chmod(dir_.c_str(), 0700);
    EXPECT_EQ(FileText(), original + "other = \"x\"\n");
}

TEST_F(ProfileTest, NoTemporaryFilesAfterManyWrites) {
    HINI h = Open();
    for (ULONG i = 0; i < 20; ++i) {
        ASSERT_EQ(PrfWriteProfileData(h, "A", "n", &i, sizeof i), TRUE);
    }
    // Twenty writes must leave no file besides kelvo.ini.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kelvo.ini"});
}

TEST_F(ProfileTest, OneHandleFromSeveralThreads) {
    HINI h = Open();
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    {
        // Each jthread joins when this block ends, so all 4 × 25 writes are done before Reopen.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([h, t] {
                for (int k = 0; k < kKeys; ++k) {
                    const std::string key = std::to_string(t) + "." + std::to_string(k);
                    EXPECT_EQ(PrfWriteProfileString(h, "T", key.c_str(), key.c_str()), TRUE);
                    ULONG size = 0;
                    EXPECT_EQ(PrfQueryProfileSize(h, "T", key.c_str(), &size), TRUE);
                }
            });
        }
    }
    h = Reopen(h);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = std::to_string(t) + "." + std::to_string(k);
            EXPECT_EQ(Read(h, "T", key.c_str()), B(std::string_view(key.c_str(), key.size() + 1)));
        }
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kelvo.ini"});
}

TEST(ProfileValueParse, RejectsMalformedValues) {
    const char* bad[] = {"u32:",   "u32:-1", "u32:4294967296", "u16:65536",  "u8:1x",    "hex:0",
                         "hex:zz", "\"open", "\"a\"b",         "\"bad\\q\"", "\"\\x4\"", "bare"};
    for (const char* text : bad) {
        // Each text must fail: a missing number, a negative number, values one past the u32 and
        // u16 ranges, trailing junk, an odd count of hex digits, non-hex digits, an unclosed
        // quote, text after the closing quote, the unknown escape \q, a one-digit \x, and no type
        // prefix.
        EXPECT_FALSE(ParseProfileValue(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace kelvo
