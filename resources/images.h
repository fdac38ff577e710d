// The program's images, as XPM text: the pointers (icons: 32x32, transparent background) and
// the toolbar bitmaps (26x26, at most 16 colours). The window system only names them by id; a
// display turns the text into pictures. scripts/draw-images.py draws them.
#pragma once

#include <span>

#include "platform/core/types.h"

namespace kelvo {

struct ImageResource {
    ULONG id = 0;
    // The XPM lines: "WIDTH HEIGHT COLOURS 1", one line per colour, then one per row.
    std::span<const char* const> xpm;
};

// The image with resource id `id`, or null when there is none.
const ImageResource* FindImage(ULONG id);

// Every image, in id order.
std::span<const ImageResource> AllImages();

}  // namespace kelvo
