/*
 * The editing functions first clamp the selection to the text, so a selection left behind by a
 * replaced text never reaches past its end. ReplaceSelection does the actual edit: the deleting
 * keys widen an empty selection by one character and then replace it with nothing, leaving the
 * cursor at the start of the removed bytes. Character stepping and CutToLimit rely on
 * IsContinuation, which recognises UTF-8 continuation bytes (top bits 10), so the positions they
 * return fall on a character's first byte or on the text's end.
 */
#include "platform/controls/mle_text.h"

#include <algorithm>

namespace kelvo {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void ClampSelection(const std::string& text, TextSelection& selection) {
    selection.anchor = std::min(selection.anchor, text.size());
    selection.cursor = std::min(selection.cursor, text.size());
}

std::string SelectedText(const std::string& text, const TextSelection& selection) {
    TextSelection s = selection;
    ClampSelection(text, s);
    return text.substr(s.min(), s.max() - s.min());
}

void ReplaceSelection(std::string& text, TextSelection& selection, std::string_view with) {
    ClampSelection(text, selection);
    std::size_t start = selection.min();
    text.replace(start, selection.max() - start, with);
    selection.collapse(start + with.size());
}

bool DeleteBackward(std::string& text, TextSelection& selection) {
    ClampSelection(text, selection);
    if (selection.empty()) {
        if (selection.cursor == 0) {
            return false;
        }
        selection.anchor = PreviousCharacter(text, selection.cursor);
    }
    ReplaceSelection(text, selection, {});
    return true;
}

bool DeleteForward(std::string& text, TextSelection& selection) {
    ClampSelection(text, selection);
    if (selection.empty()) {
        if (selection.cursor == text.size()) {
            return false;
        }
        selection.anchor = NextCharacter(text, selection.cursor);
    }
    ReplaceSelection(text, selection, {});
    return true;
}

std::size_t PreviousCharacter(const std::string& text, std::size_t pos) {
    pos = std::min(pos, text.size());
    if (pos == 0) {
        return 0;
    }
    --pos;
    while (pos > 0 && IsContinuation(text[pos])) {
        --pos;
    }
    return pos;
}

std::size_t NextCharacter(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) {
        return text.size();
    }
    ++pos;
    while (pos < text.size() && IsContinuation(text[pos])) {
        ++pos;
    }
    return pos;
}

std::string_view CutToLimit(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t end = limit;
    // text[end] is the first byte left out; if it continues a character, that character straddles
    // the limit and is dropped whole: for bytes 61 C3 A9 with limit 2, end backs up to 1, leaving
    // one byte.
    while (end > 0 && IsContinuation(text[end])) {
        --end;
    }
    return text.substr(0, end);
}

std::size_t ShiftForInsert(std::size_t pos, std::size_t at, std::size_t count) {
    // A position equal to at does not move, so a cursor at the point of insertion ends up before
    // the inserted bytes.
    return pos > at ? pos + count : pos;
}

std::size_t ShiftForDelete(std::size_t pos, std::size_t at, std::size_t count) {
    if (pos <= at) {
        return pos;
    }
    // A position inside the removed bytes falls to their start: with at 2 and count 3, position 4
    // becomes 2 and position 6 becomes 3.
    return pos >= at + count ? pos - count : at;
}

std::string TypedBytes(unsigned code) {
    if (code < 0x100) {
        return std::string(1, static_cast<char>(code));
    }
    std::string out;
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

}  // namespace kelvo
