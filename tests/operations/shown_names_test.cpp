/*
 * Tests how a name as unzip lists it, where a control character may appear as "^" and a letter, is
 * turned back into exact member names. NameReadings gives every way to read the carets, with the
 * name as shown always first. ExactNamesOf keeps a name only when it can be pinned to one member,
 * reading the full listing through one callback and asking a second whether a candidate name
 * exists.
 */
#include "operations/shown_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Each "^" plus a control letter may be literal or a control character, so n such forms give 2^n
// readings: "^I^?" gives four. Five forms exceed the limit and give none. HoldsCaretForm is true
// exactly when the count is not one.
TEST(ShownNamesTest, ReadingsOfAListedName) {
    struct Case {
        std::string shown;
        std::vector<std::string> readings;
    };
    const Case cases[] = {
        {"plain.txt", {"plain.txt"}},
        {"up^arrow ^ x^ ^a", {"up^arrow ^ x^ ^a"}},  // "^" before no control's letter
        {"a^Jb", {"a^Jb", "a\nb"}},
        {"^I^?", {"^I^?", "\t^?", "^I\x7f", "\t\x7f"}},
        {"^@", {"^@"}},  // a name never holds a NUL
        {"^^^", {"^^^", "\x1e^"}},
        {"^A^B^C^D^E", {}},  // more readings than are tried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(NameReadings(c.shown), c.readings);
        EXPECT_EQ(HoldsCaretForm(c.shown), c.readings.size() != 1);
    }
}

// "a^Jb" appears twice in the listing and "gone^I" matches no member, so both are unclear. For the
// others, readings are asked in order until one exists: "tab^Ihere" misses, so "tab\there" is
// taken.
TEST(ShownNamesTest, AListedNameIsMadeExactOnlyWhenItStandsForOneMember) {
    // What the archive holds; unzip lists "a\nb" and "a^Jb" alike.
    const std::set<std::string> members = {"a\nb",        "a^Jb", "tab\there",
                                           "notes^Final", "x^Iy", "plain"};
    std::vector<std::string> asked;
    const MemberExists exists = [&](const std::string& name) {
        asked.push_back(name);
        return members.count(name) != 0;
    };
    const std::vector<std::string> listing = {"a^Jb",        "a^Jb", "tab^Ihere",
                                              "notes^Final", "x^Iy", "plain"};
    int listed = 0;
    const ListedNames listingOnce = [&] {
        ++listed;
        return listing;
    };

    const ExactMemberNames exact = ExactNamesOf(
        {"plain", "tab^Ihere", "notes^Final", "a^Jb", "x^Iy", "gone^I"}, listingOnce, exists);
    EXPECT_EQ(exact.names, (std::vector<std::string>{"plain", "tab\there", "notes^Final", "x^Iy"}));
    EXPECT_EQ(exact.unclear, (std::vector<std::string>{"a^Jb", "gone^I"}));
    EXPECT_EQ(listed, 1);
    // Names without a caret form are never asked about; a name listed twice never is either.
    EXPECT_EQ(asked, (std::vector<std::string>{"tab^Ihere", "tab\there", "notes^Final", "x^Iy",
                                               "gone^I", "gone\t"}));

    asked.clear();
    // Names without a caret form are returned as given, with no question asked and no listing
    // read.
    const ExactMemberNames plain = ExactNamesOf({"plain", "a^b"}, listingOnce, exists);
    EXPECT_EQ(plain.names, (std::vector<std::string>{"plain", "a^b"}));
    EXPECT_EQ(listed, 1) << "the whole listing was read for names without a caret form";
    EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace kelvo
