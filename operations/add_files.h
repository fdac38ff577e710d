// What the Add dialog's "Files:" field means: the names it carries to zip, and zip's option
// words for an add option word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_record.h"

namespace kelvo {

// The most characters the "Files:" field holds.
inline constexpr std::size_t kFilesFieldLimit = 5000;

// A name put into the field whole (chosen in the file dialog or dropped), with the text that
// shows it there: the name, in double quotes when it holds a blank.
struct ChosenName {
    std::string name;
    std::string shown;
};

// The field's text and the names chosen into it. Typed text is read as SplitFieldNames reads it;
// a word that is still exactly a chosen name's shown form stands for that name, whatever
// characters the name holds (quotes, `$`, a leading "-"), so chosen names reach zip as
// themselves.
struct FilesField {
    std::string text;
    std::vector<ChosenName> chosen;

    // Appends a blank and each name's shown form, in order, while the text stays within
    // kFilesFieldLimit; returns how many were appended (fewer than given: the rest did not fit).
    std::size_t append(const std::vector<std::string>& names);

    // The names the text stands for, in the order of the text.
    std::vector<std::string> names() const;
};

// Whether any name holds a line break: zip reads one name per line from its list.
bool AnyNameHasLineBreak(const std::vector<std::string>& names);

// zip's option words for an add option word, in the order -m -k -r -j, -f or -u, -ll or -l,
// -1 or -9. Values no control offers give no word.
std::vector<std::string> AddOptionWords(const AddOptions& options);

}  // namespace kelvo
