// The images: pointers 4000 and 4011 to 4020, toolbar bitmaps 100 to 112. Each XPM file is C
// source declaring NAME_xpm.
#include "resources/program_resources.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kelvo {

namespace {

#include "resources/images/bitmap_add.xpm"
#include "resources/images/bitmap_close.xpm"
#include "resources/images/bitmap_comment.xpm"
#include "resources/images/bitmap_delete.xpm"
#include "resources/images/bitmap_extract.xpm"
#include "resources/images/bitmap_help.xpm"
#include "resources/images/bitmap_mark_all.xpm"
#include "resources/images/bitmap_mark_choice.xpm"
#include "resources/images/bitmap_new.xpm"
#include "resources/images/bitmap_open.xpm"
#include "resources/images/bitmap_unmark_all.xpm"
#include "resources/images/bitmap_unmark_choice.xpm"
#include "resources/images/bitmap_view.xpm"
#include "resources/images/icon_document.xpm"
#include "resources/images/icon_executable.xpm"
#include "resources/images/icon_folder.xpm"
#include "resources/images/icon_icon_file.xpm"
#include "resources/images/icon_info_book.xpm"
#include "resources/images/icon_picture.xpm"
#include "resources/images/icon_program.xpm"
#include "resources/images/icon_program_grey.xpm"
#include "resources/images/icon_script.xpm"
#include "resources/images/icon_text.xpm"
#include "resources/images/icon_web_page.xpm"

// Takes the XPM array by reference so that N, the count of its lines, is deduced from the array's
// own extent and the span covers every line. Passing a plain pointer instead of an array does not
// compile, which keeps a length from being given by hand and drifting from the data.
template <std::size_t N>
constexpr ImageResource Image(ULONG id, const char* const (&xpm)[N]) {
    return ImageResource{id, std::span<const char* const>(xpm, N)};
}

// In id order.
constexpr std::array kImages = {
    // The toolbar's bitmaps.
    Image(100, bitmap_new_xpm),
    Image(101, bitmap_open_xpm),
    Image(102, bitmap_close_xpm),
    Image(103, bitmap_add_xpm),
    Image(104, bitmap_extract_xpm),
    Image(105, bitmap_delete_xpm),
    Image(106, bitmap_view_xpm),
    Image(107, bitmap_comment_xpm),
    Image(108, bitmap_mark_all_xpm),
    Image(109, bitmap_mark_choice_xpm),
    Image(110, bitmap_unmark_all_xpm),
    Image(111, bitmap_unmark_choice_xpm),
    Image(112, bitmap_help_xpm),
    // The program's icon, and its grey twin that the product information alternates with.
    Image(4000, icon_program_xpm),
    Image(4011, icon_program_grey_xpm),
    // The members' file kinds.
    Image(4012, icon_document_xpm),
    Image(4013, icon_folder_xpm),
    Image(4014, icon_info_book_xpm),
    Image(4015, icon_script_xpm),
    Image(4016, icon_executable_xpm),
    Image(4017, icon_picture_xpm),
    Image(4018, icon_icon_file_xpm),
    Image(4019, icon_web_page_xpm),
    Image(4020, icon_text_xpm),
};

// Checks at compile time that kImages is sorted by id, using std::ranges::less on the id
// projection. Inserting, say, an image with id 4021 ahead of 4020 fails the build, which keeps the
// header's promise of id order to every caller of ProgramImages.
static_assert(std::ranges::is_sorted(kImages, {}, &ImageResource::id));

}  // namespace

// The span views the constexpr array in this file, which has static storage duration, so it stays
// valid for the whole run.
std::span<const ImageResource> ProgramImages() {
    return kImages;
}

}  // namespace kelvo
