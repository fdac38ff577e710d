// The image table: every pointer and toolbar bitmap the program names has an image, of its size,
// read from well-formed XPM text; pointers have a transparent background, bitmaps at most 16
// colours, and the grey program icon is the program icon in grey tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/resource_registry.h"
#include "resources/program_resources.h"

namespace kelvo {
namespace {

// Kind decides what each image must satisfy: pointers are 32 pixels square and need transparent
// corners, bitmaps are 26 pixels square and may declare at most 16 colours.
enum class Kind { Pointer, Bitmap };

struct ExpectedImage {
    ULONG id;
    Kind kind;
    // Used only to label failures through SCOPED_TRACE.
    const char* what;
};

// Written out independently of the table so a missing or misnumbered image shows up here.
constexpr std::array<ExpectedImage, 24> kExpected = {{
    {100, Kind::Bitmap, "new archive"},
    {101, Kind::Bitmap, "open archive"},
    {102, Kind::Bitmap, "close archive"},
    {103, Kind::Bitmap, "add"},
    {104, Kind::Bitmap, "extract"},
    {105, Kind::Bitmap, "delete marked members"},
    {106, Kind::Bitmap, "view"},
    {107, Kind::Bitmap, "edit comment"},
    {108, Kind::Bitmap, "mark all"},
    {109, Kind::Bitmap, "mark choice"},
    {110, Kind::Bitmap, "unmark all"},
    {111, Kind::Bitmap, "unmark choice"},
    {112, Kind::Bitmap, "help"},
    {4000, Kind::Pointer, "program"},
    {4011, Kind::Pointer, "program in grey"},
    {4012, Kind::Pointer, "document"},
    {4013, Kind::Pointer, "folder"},
    {4014, Kind::Pointer, "information book"},
    {4015, Kind::Pointer, "command file"},
    {4016, Kind::Pointer, "executable"},
    {4017, Kind::Pointer, "picture"},
    {4018, Kind::Pointer, "icon file"},
    {4019, Kind::Pointer, "web page"},
    {4020, Kind::Pointer, "text"},
}};

// An XPM image read back from its lines: the colour of every pixel, nullopt for transparent.
struct Pixels {
    int width = 0;
    int height = 0;
    // Maps each key, the first charsPerPixel characters of a colour line, to its "#rrggbb" value,
    // or to nullopt when the line says "None".
    std::map<std::string, std::optional<std::string>> colours;  // by key
    // One vector per pixel line, top line first. A key with no colour line also gives nullopt,
    // after a failure is recorded.
    std::vector<std::vector<std::optional<std::string>>> rows;
};

// Parses `xpm`, reporting what is malformed as a test failure.
Pixels Parse(const ImageResource& image) {
    // On a malformed header the result keeps whatever width and height were read but has no rows,
    // so callers that assert rows.size() equals height stop there.
    Pixels out;
    const auto& lines = image.xpm;
    if (lines.empty()) {
        ADD_FAILURE() << "no lines";
        return out;
    }
    std::istringstream header(lines[0]);
    int colours = 0, charsPerPixel = 0;
    std::string rest;
    // The header line holds four integers: width, height, number of colour lines and characters
    // per pixel, for example "32 32 5 1".
    header >> out.width >> out.height >> colours >> charsPerPixel;
    const bool read = !header.fail();
    EXPECT_TRUE(read) << "header \"" << lines[0] << "\"";
    // Any text after the four numbers is a failure, so a header carrying extra values is rejected.
    EXPECT_FALSE(header >> rest) << "header \"" << lines[0] << "\"";
    EXPECT_GT(colours, 0);
    EXPECT_GT(charsPerPixel, 0);
    // The line count must be exactly 1 + colours + height; for example, 32 by 32 with 5 colours
    // needs 38 lines. Checking this first keeps the indexing below in range.
    if (!read || colours <= 0 || charsPerPixel <= 0 || out.height <= 0 ||
        lines.size() != static_cast<std::size_t>(1 + colours + out.height)) {
        ADD_FAILURE() << "header \"" << lines[0] << "\" with " << lines.size() << " lines";
        return out;
    }
    const auto cpp = static_cast<std::size_t>(charsPerPixel);
    for (int i = 1; i <= colours; ++i) {
        std::string line = lines[static_cast<std::size_t>(i)];
        std::string key = line.substr(0, cpp);
        // std::min keeps substr from throwing out_of_range when a colour line is shorter than one
        // key.
        std::istringstream fields(line.substr(std::min(cpp, line.size())));
        std::string visual, value;
        // For "a c #ff0000" with one char per pixel: key "a", visual "c", value "#ff0000".
        fields >> visual >> value;
        EXPECT_EQ(visual, "c") << "colour line \"" << line << "\"";
        bool none = value == "None";
        // Accepts only '#' followed by exactly six hex digits, so a colour name such as "red"
        // fails.
        bool rgb = value.size() == 7 && value[0] == '#' &&
                   value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        EXPECT_TRUE(none || rgb) << "colour line \"" << line << "\"";
        // emplace returns false for a repeated key and keeps the first value.
        EXPECT_TRUE(out.colours.emplace(key, none ? std::nullopt : std::optional(value)).second)
            << "key \"" << key << "\" twice";
    }
    for (int y = 0; y < out.height; ++y) {
        std::string line = lines[static_cast<std::size_t>(1 + colours + y)];
        EXPECT_EQ(line.size(), static_cast<std::size_t>(out.width) * cpp) << "row " << y;
        auto& row = out.rows.emplace_back();
        // Steps one key at a time and ignores a trailing partial key. A row of the wrong length is
        // recorded as a failure above but still parsed.
        for (std::size_t x = 0; x + cpp <= line.size(); x += cpp) {
            auto it = out.colours.find(line.substr(x, cpp));
            EXPECT_NE(it, out.colours.end()) << "row " << y << " column " << x / cpp;
            row.push_back(it != out.colours.end() ? it->second : std::nullopt);
        }
    }
    return out;
}

std::set<std::string> ColoursUsed(const Pixels& pixels) {
    std::set<std::string> used;
    for (const auto& row : pixels.rows) {
        for (const auto& colour : row) {
            // Transparent pixels count as the string "None", so transparency is one distinct entry
            // in the set.
            used.insert(colour.value_or("None"));
        }
    }
    return used;
}

TEST(ImagesTest, EveryNamedImageHasItsSizeAndColours) {
    for (const ExpectedImage& e : kExpected) {
        SCOPED_TRACE(::testing::Message() << e.id << " (" << e.what << ")");
        const ImageResource* image = FindImageResource(NULLHANDLE, e.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->id, e.id);
        Pixels pixels = Parse(*image);
        const int side = e.kind == Kind::Pointer ? 32 : 26;
        EXPECT_EQ(pixels.width, side);
        EXPECT_EQ(pixels.height, side);
        ASSERT_EQ(pixels.rows.size(), static_cast<std::size_t>(pixels.height));
        std::set<std::string> used = ColoursUsed(pixels);
        // Three distinct values at least, with transparency counting as one.
        EXPECT_GE(used.size(), 3u) << "a drawing, not a blank";
        if (e.kind == Kind::Bitmap) {
            // Counts declared colour lines, not the colours that pixels actually use.
            EXPECT_LE(pixels.colours.size(), 16u) << "colours declared";
        } else {
            // A pointer's background is transparent: its corners show what is behind it.
            for (auto [x, y] :
                 {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}) {
                // An empty optional means transparent, so EXPECT_FALSE requires each corner pixel
                // to have no colour.
                EXPECT_FALSE(pixels.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    << "corner " << x << "," << y;
            }
        }
    }
}

TEST(ImagesTest, TheTableHoldsExactlyTheNamedImagesEachDrawnDifferently) {
    std::vector<ULONG> ids;
    std::set<std::vector<std::string>> drawings;
    for (const ImageResource& image : ProgramImages()) {
        ids.push_back(image.id);
        // A drawing is the full list of XPM lines, header included, so two images count as alike
        // only if every line matches.
        drawings.emplace(image.xpm.begin(), image.xpm.end());
        // Pointer equality: the lookup must return the table's own element, not a copy.
        EXPECT_EQ(FindImageResource(NULLHANDLE, image.id), &image);
    }
    std::vector<ULONG> expected;
    for (const ExpectedImage& e : kExpected) {
        expected.push_back(e.id);
    }
    // kExpected is in ascending id order, so this also requires the table to be sorted with no
    // duplicates.
    EXPECT_EQ(ids, expected) << "every named image, in id order, once";
    EXPECT_EQ(drawings.size(), ids.size()) << "no two images alike";
    // Ids just outside each run: 99 and 113 around 100 to 112, 3999 and 4001 around 4000, 4010 and
    // 4021 around 4011 to 4020.
    for (ULONG id : {0u, 99u, 113u, 3999u, 4001u, 4010u, 4021u}) {
        EXPECT_EQ(FindImageResource(NULLHANDLE, id), nullptr) << id;
    }
}

TEST(ImagesTest, TheGreyProgramIconIsTheProgramIconInGrey) {
    const ImageResource* colour = FindImageResource(NULLHANDLE, 4000);
    const ImageResource* grey = FindImageResource(NULLHANDLE, 4011);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(grey, nullptr);
    Pixels a = Parse(*colour);
    Pixels b = Parse(*grey);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    bool colourful = false;
    for (std::size_t y = 0; y < a.rows.size(); ++y) {
        ASSERT_EQ(a.rows[y].size(), b.rows[y].size());
        for (std::size_t x = 0; x < a.rows[y].size(); ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            // The same drawing: transparent exactly where the program icon is.
            EXPECT_EQ(a.rows[y][x].has_value(), b.rows[y][x].has_value());
            if (const auto& c = b.rows[y][x]) {
                // In "#rrggbb" the substrings at 1, 3 and 5 are red, green and blue. A pixel is
                // grey when all three are equal, as in "#808080".
                EXPECT_TRUE(c->substr(1, 2) == c->substr(3, 2) &&
                            c->substr(3, 2) == c->substr(5, 2))
                    << *c << " is not a grey";
            }
            if (const auto& c = a.rows[y][x]) {
                // Compares only red with green, so a pixel that differs only in its blue value
                // does not make the icon colourful.
                colourful = colourful || c->substr(1, 2) != c->substr(3, 2);
            }
        }
    }
    EXPECT_TRUE(colourful) << "the program icon has colours";
}

}  // namespace
}  // namespace kelvo
