// An archiver's output as a text area shows it: line ends as a bare LF (a CR before a LF is
// dropped, as a text-mode read does), and every byte that is not part of a valid UTF-8 character
// shown as a character of its own (the one it stands for in code page 437, which old archives
// use), so the text is valid UTF-8 and never cut at a bad byte. Fed in blocks of any size: a
// character or a CR LF split between two blocks comes out whole.
#pragma once

#include <string>
#include <string_view>

namespace kelvo {

class ShownText {
  public:
    // The text of `block` that is complete so far; a piece that the next block may finish is
    // kept back.
    std::string Take(std::string_view block);
    // What was kept back, at the end of the output.
    std::string Finish();

  private:
    std::string pending_;
};

// The whole of `bytes` at once.
std::string ToShownText(std::string_view bytes);

}  // namespace kelvo
