/*
 * Exercises DOS-style services against the real file system and environment. DateOrderOfFormat
 * maps strftime-like formats to a date order, falling back to month-day-year. DosQueryPathInfo is
 * checked for sizes, attributes, error codes and parameter checks. DosPathTest makes a fresh,
 * uniquely named temporary directory in SetUp and removes it in TearDown, so each path test starts
 * empty. The program's own path and full-name resolution are checked against the current process
 * and directory.
 */
#include "platform/services/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

TEST(DateOrderOfFormat, Table) {
    constexpr DateOrder mdy = DateOrder::MonthDayYear;
    constexpr DateOrder dmy = DateOrder::DayMonthYear;
    constexpr DateOrder ymd = DateOrder::YearMonthDay;
    struct Case {
        const char* format;
        DateOrder order;
    };
    // Each case falls back to month-day-year unless it names a complete day, month and year:
    // empty, time-only, an escaped %%d, no year, a year in the middle, or a trailing lone %. %D
    // counts as month-day-year and %F as year-month-day.
    const Case cases[] = {
        {"%m/%d/%y", mdy},    {"%m/%d/%Y", mdy}, {"%D", mdy},           {"%d.%m.%Y", dmy},
        {"%d/%m/%y", dmy},    {"%e %b %Y", dmy}, {"%-d.%-m.%Y", dmy},   {"%Od.%Om.%EY", dmy},
        {"%Y-%m-%d", ymd},    {"%F", ymd},       {"%Y年%m月%d日", ymd}, {"%Ey/%m/%d", ymd},
        {"%y. %m. %d.", ymd}, {"", mdy},         {"%H:%M", mdy},        {"%%d %m %Y", mdy},
        {"%m-%Y-%d", mdy},    {"%d.%m.", mdy},   {"%Y-%m-%", mdy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(DateOrderOfFormat(c.format), c.order);
    }
}

class DosPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, which is why it gets name.data(). The space in the
        // name puts a space into every path tested.
        std::string name = (fs::temp_directory_path() / "kelvo dos XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr) << std::strerror(errno);
        dir_ = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps TearDown from throwing when removal fails.
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

TEST_F(DosPathTest, QueryPathInfo) {
    std::ofstream(dir_ / "five") << "12345";
    // Sparse: takes no room, but its size needs more than 32 bits.
    constexpr std::uint64_t kBig = 5ull << 30;
    std::ofstream(dir_ / "big").close();
    // resize_file lengthens the empty file without writing any data.
    fs::resize_file(dir_ / "big", kBig);
    fs::create_directory(dir_ / "sub");

    struct Case {
        fs::path path;
        APIRET rc;
        std::uint64_t size;
        ULONG attributes;
    };
    // A missing last component gives ERROR_FILE_NOT_FOUND. A missing or non-directory component
    // earlier in the path, as in five/file, gives ERROR_PATH_NOT_FOUND. An empty path counts as a
    // missing file.
    const Case cases[] = {
        {dir_ / "five", NO_ERROR, 5, FILE_NORMAL},
        {dir_ / "big", NO_ERROR, kBig, FILE_NORMAL},
        {dir_ / "sub", NO_ERROR, 0, FILE_DIRECTORY},
        {dir_ / "missing", ERROR_FILE_NOT_FOUND, 0, 0},
        {dir_ / "sub" / "missing", ERROR_FILE_NOT_FOUND, 0, 0},
        {dir_ / "nodir" / "file", ERROR_PATH_NOT_FOUND, 0, 0},
        {dir_ / "five" / "file", ERROR_PATH_NOT_FOUND, 0, 0},
        {"", ERROR_FILE_NOT_FOUND, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        FILESTATUS3 info;
        EXPECT_EQ(DosQueryPathInfo(c.path.c_str(), FIL_STANDARD, &info, sizeof info), c.rc);
        // `info` is only checked on success; on failure its contents are not looked at.
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(info.cbFile, c.size);
            EXPECT_EQ(info.attrFile, c.attributes);
        }
    }
}

TEST_F(DosPathTest, QueryPathInfoMarksReadOnlyFiles) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "every file is writable for root";
    }
    const fs::path file = dir_ / "locked";
    std::ofstream(file) << "x";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    FILESTATUS3 info;
    ASSERT_EQ(DosQueryPathInfo(file.c_str(), FIL_STANDARD, &info, sizeof info), NO_ERROR);
    // Mode 0444 must come back as exactly FILE_READONLY, with no FILE_NORMAL bits alongside.
    EXPECT_EQ(info.attrFile, FILE_READONLY);
}

TEST_F(DosPathTest, QueryPathInfoRejectsOtherLevelsAndShortBuffers) {
    const std::string path = dir_.string();
    FILESTATUS3 info;
    // Only FIL_STANDARD is accepted, the buffer must hold a whole FILESTATUS3 (4 bytes does not),
    // and a null buffer or null path is rejected.
    EXPECT_EQ(DosQueryPathInfo(path.c_str(), 2, &info, sizeof info), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryPathInfo(path.c_str(), FIL_STANDARD, &info, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryPathInfo(path.c_str(), FIL_STANDARD, nullptr, sizeof info),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryPathInfo(nullptr, FIL_STANDARD, &info, sizeof info), ERROR_INVALID_PARAMETER);
}

TEST(QueryExecutablePath, NamesThisRunningProgramFully) {
    const std::string path = QueryExecutablePath();
    ASSERT_FALSE(path.empty());
    // A leading slash means the path is absolute. The file must be a regular file and executable.
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(::access(path.c_str(), X_OK), 0);
}

// Relative names are joined to the current directory, and "." and ".." are resolved lexically.
// Doubled slashes collapse, a leading dash stays part of the name, and an empty name stays empty.
TEST(QueryFullName, TakesRelativeNamesFromTheCurrentDirectory) {
    const std::string here = fs::current_path().string();
    const struct {
        const char* name;
        std::string full;
    } cases[] = {
        {"a.zip", here + "/a.zip"},
        {"-lead.zip", here + "/-lead.zip"},
        {"./sub/../my files.zip", here + "/my files.zip"},
        {"/tmp//x/./a.zip", "/tmp/x/a.zip"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueryFullName(c.name), c.full) << c.name;
    }
}

}  // namespace
}  // namespace kelvo
