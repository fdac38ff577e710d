// The text model the entry field and the multi-line field share: a text of bytes and a selection
// between an anchor and a cursor. UTF-8 passes through unchanged; the cursor keys and the
// deleting keys step over whole UTF-8 characters so that a key never splits one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

struct TextSelection {
    std::size_t anchor = 0;
    std::size_t cursor = 0;

    std::size_t min() const { return anchor < cursor ? anchor : cursor; }
    std::size_t max() const { return anchor < cursor ? cursor : anchor; }
    bool empty() const { return anchor == cursor; }
    void collapse(std::size_t at) { anchor = cursor = at; }
};

// Keeps both ends inside the text (the program may have replaced it meanwhile).
void ClampSelection(const std::string& text, TextSelection& selection);

std::string SelectedText(const std::string& text, const TextSelection& selection);

// Replaces the selection with `with` and leaves the cursor after it.
void ReplaceSelection(std::string& text, TextSelection& selection, std::string_view with);

// The deleting keys: the selection when there is one, else one character before (backward) or
// after the cursor. False when nothing was deleted.
bool DeleteBackward(std::string& text, TextSelection& selection);
bool DeleteForward(std::string& text, TextSelection& selection);

// The start of the character before `pos`, and the end of the character at `pos`.
std::size_t PreviousCharacter(const std::string& text, std::size_t pos);
std::size_t NextCharacter(const std::string& text, std::size_t pos);

// The longest prefix of `text` no longer than `limit` bytes that does not split a character.
std::string_view CutToLimit(std::string_view text, std::size_t limit);

// A position after `count` bytes were inserted at, or deleted from, `at`.
std::size_t ShiftForInsert(std::size_t pos, std::size_t at, std::size_t count);
std::size_t ShiftForDelete(std::size_t pos, std::size_t at, std::size_t count);

// A typed character as bytes: codes below 256 are bytes as typed (a screen types UTF-8 byte by
// byte), larger codes are encoded as UTF-8.
std::string TypedBytes(unsigned code);

}  // namespace kelvo
