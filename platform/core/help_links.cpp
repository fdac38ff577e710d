/*
 * Turns a panel's marked text into the text shown and its links in one pass from left to right.
 * Plain text is copied, and each well-formed "[[id|text]]" is replaced by its text, with a link
 * that records the offset and length of that text in the result. Markup that fails the checks is
 * copied one "[[" at a time.
 */
#include "platform/core/help_links.h"

#include <charconv>

namespace kelvo {

namespace {

constexpr std::string_view kOpen = "[[";
constexpr std::string_view kClose = "]]";

}  // namespace

LinkedText TakeHelpLinks(std::string_view marked) {
    LinkedText result;
    std::size_t from = 0;
    while (from < marked.size()) {
        const std::size_t open = marked.find(kOpen, from);
        const std::size_t close =
            open == std::string_view::npos ? open : marked.find(kClose, open + kOpen.size());
        const std::size_t bar = close == std::string_view::npos
                                    ? close
                                    : marked.substr(0, close).find('|', open + kOpen.size());
        ULONG panel = 0;
        bool wellFormed = bar != std::string_view::npos && bar > open + kOpen.size();
        if (wellFormed) {
            const char* first = marked.data() + open + kOpen.size();
            const char* last = marked.data() + bar;
            auto [end, error] = std::from_chars(first, last, panel);
            // A link needs a non-empty id made of decimal digits only that fits a ULONG, and a
            // non-empty text, so "[[|x]]", "[[5a|x]]" and "[[5|]]" all stay as written.
            wellFormed = error == std::errc{} && end == last && close > bar + 1;
        }
        if (!wellFormed) {
            // Up to and including the opening brackets (or the rest) as plain text.
            const std::size_t upTo =
                open == std::string_view::npos ? marked.size() : open + kOpen.size();
            // Going on just past the failed "[[" lets a later link still be found: "[[x [[7|Go]]"
            // gives "[[x Go", with a link at offset 4 of length 2.
            result.text.append(marked.substr(from, upTo - from));
            from = upTo;
            continue;
        }
        result.text.append(marked.substr(from, open - from));
        const std::string_view shown = marked.substr(bar + 1, close - bar - 1);
        result.links.push_back(HelpLink{result.text.size(), shown.size(), panel});
        result.text.append(shown);
        from = close + kClose.size();
    }
    return result;
}

}  // namespace kelvo
