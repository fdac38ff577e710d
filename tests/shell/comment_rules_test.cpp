// What zip can store as a comment: the "." line that would end it, and its stored size.
#include "comment/comment_rules.h"
#include "comment/comment_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

TEST(CommentRules, FindsTheLineThatWouldEndTheComment) {
    struct Case {
        const char* text;
        std::optional<std::size_t> line;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {".\n", 1},
        {"a\n.\nb\n", 2},
        {"a\nb\n.\n", 3},
        {"a\n.", std::nullopt},  // a last "." without its line end is stored
        {"a\n. \nb", std::nullopt},
        {"a\n..\nb", std::nullopt},
        {"a\n.\r\nb", std::nullopt},
        {"a.\n.b\n", std::nullopt},
        {"\n\n.\n.\n", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentDotLine(c.text), c.line) << "[" << c.text << "]";
    }
}

TEST(CommentRules, StoredSizeCountsEachLineEndTwice) {
    EXPECT_EQ(StoredCommentSize(""), 0u);
    EXPECT_EQ(StoredCommentSize("abc"), 3u);
    EXPECT_EQ(StoredCommentSize("a\nb\n"), 6u);
    EXPECT_EQ(StoredCommentSize("Größe\n"), 9u);  // ö and ß are two bytes each
    // The limit sits between these two.
    EXPECT_EQ(StoredCommentSize(std::string(65533, 'x') + "\n"), kMaxStoredComment);
    EXPECT_GT(StoredCommentSize(std::string(65534, 'x') + "\n"), kMaxStoredComment);
}

TEST(CommentRules, TheWriteCommandTakesTheTextFromItsListFileAndFinishesOnItsOwn) {
    const ToolCommand command = WriteCommentCommand("\"/my data/a b.zip\"", "/run/kelvo.3");
    EXPECT_EQ(command.words, (std::vector<std::string>{"zip", "-z", "-q", "/my data/a b.zip"}));
    EXPECT_EQ(command.stdinFile, "/run/kelvo.3");
    EXPECT_TRUE(command.mergeStderr);
    EXPECT_TRUE(command.outliveReader);  // the archive is never left half rewritten
}

}  // namespace
}  // namespace kelvo
