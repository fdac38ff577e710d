/*
 * Builds and reads the Add field's text. append adds each name in its shown form (quoted when it
 * holds a blank) and records the pair as a ChosenName; names walks the text and, at each word
 * start, prefers the longest chosen shown form that ends at a blank or at the end, otherwise reads
 * a quote-aware word through SplitFieldNames. AnyNameHasLineBreak and AddOptionWords serve Adding
 * and AddCommand.
 */
#include "operations/add_files.h"

#include <algorithm>

#include "operations/field_names.h"
#include "operations/list_files.h"

namespace kelvo {

namespace {

// The end of the word that starts at `start`: the first blank outside double quotes.
std::size_t WordEnd(std::string_view text, std::size_t start) {
    // A double quote toggles quoting, so in `"a b" c` the word starting at 0 ends at index 5; an
    // unclosed quote runs to the end of the text.
    bool quoted = false;
    std::size_t i = start;
    for (; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ' ' && !quoted) {
            break;
        }
    }
    return i;
}

// The longest chosen name whose shown form stands at `start` as a whole word.
const ChosenName* ChosenAt(std::string_view text, std::size_t start,
                           const std::vector<ChosenName>& chosen) {
    // Longest wins: with chosen shown forms `"my` and `"my file"`, the text `"my file"` matches
    // both as whole words, and the second is taken.
    const ChosenName* best = nullptr;
    for (const ChosenName& c : chosen) {
        const std::size_t end = start + c.shown.size();
        if (c.shown.empty() || end > text.size() ||
            text.compare(start, c.shown.size(), c.shown) != 0) {
            continue;
        }
        // A match must end at a blank or at the end, so a chosen "ab" does not stand for the start
        // of a typed "abc".
        if (end < text.size() && text[end] != ' ') {
            continue;
        }
        if (best == nullptr || c.shown.size() > best->shown.size()) {
            best = &c;
        }
    }
    return best;
}

}  // namespace

std::size_t FilesField::append(const std::vector<std::string>& names) {
    std::size_t appended = 0;
    for (const std::string& name : names) {
        std::string shown = QuoteIfBlank(name);
        // The 1 counts the blank before the name: a text of 4990 characters takes a 9-character
        // shown form (5000) but not a 10-character one; the first name that does not fit ends the
        // loop, so later shorter names are not appended.
        if (text.size() + 1 + shown.size() > kFilesFieldLimit) {
            break;
        }
        text += ' ';
        text += shown;
        chosen.push_back({name, std::move(shown)});
        ++appended;
    }
    return appended;
}

std::vector<std::string> FilesField::names() const {
    std::vector<std::string> result;
    const std::string_view view(text);
    std::size_t i = 0;
    while (i < view.size()) {
        if (view[i] == ' ') {
            ++i;
            continue;
        }
        if (const ChosenName* c = ChosenAt(view, i, chosen); c != nullptr) {
            result.push_back(c->name);
            // The whole shown form is consumed, quotes and inner blanks included, so it is never
            // re-read by WordEnd.
            i += c->shown.size();
            continue;
        }
        const std::size_t end = WordEnd(view, i);
        for (std::string& name : SplitFieldNames(view.substr(i, end - i))) {
            result.push_back(std::move(name));
        }
        i = end;
    }
    return result;
}

bool AnyNameHasLineBreak(const std::vector<std::string>& names) {
    return std::ranges::any_of(names, [](const std::string& name) {
        return name.find_first_of("\n\r") != std::string::npos;
    });
}

std::vector<std::string> AddOptionWords(const AddOptions& options) {
    std::vector<std::string> words;
    if (options.move()) {
        words.emplace_back("-m");
    }
    if (options.pkzipCompatible()) {
        words.emplace_back("-k");
    }
    if (options.recurse()) {
        words.emplace_back("-r");
    }
    if (options.junkPaths()) {
        words.emplace_back("-j");
    }
    if (options.action() == AddAction::kChanged) {
        words.emplace_back("-f");
    } else if (options.action() == AddAction::kChangedOrNew) {
        words.emplace_back("-u");
    }
    if (options.eolConversion() == EolConversion::kCrLfToLf) {
        words.emplace_back("-ll");
    } else if (options.eolConversion() == EolConversion::kLfToCrLf) {
        words.emplace_back("-l");
    }
    // Compression 2 gives no word, leaving zip at its default level.
    if (options.compression() == 1) {
        words.emplace_back("-1");
    } else if (options.compression() == 3) {
        words.emplace_back("-9");
    }
    return words;
}

}  // namespace kelvo
