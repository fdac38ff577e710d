// The registered images on the screen: each XPM resource made into a pixmap once and kept, and
// the image of a pointer handle. GUI thread only.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

#include "platform/core/types.h"

namespace kelvo {

// The image with resource id `id` of `module`; null when there is none. Texts that name an image
// ("#100") name one of the program's own module, NULLHANDLE.
QPixmap ResourcePixmap(ULONG id, HMODULE module = NULLHANDLE);
QIcon ResourceIcon(ULONG id, HMODULE module = NULLHANDLE);

// The image of a pointer loaded from a resource; null for system pointers, destroyed pointers
// and resources without an image.
QPixmap PointerPixmap(HPOINTER pointer);
QIcon PointerIcon(HPOINTER pointer);

// The resource a control's text names ("#100"), or 0 when the text names none.
ULONG ResourceIdNamedBy(std::string_view text);

}  // namespace kelvo
