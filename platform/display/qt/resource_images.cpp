#include "platform/display/qt/resource_images.h"

#include <charconv>
#include <unordered_map>

#include "platform/core/window_system.h"
#include "resources/images.h"

namespace kelvo {

namespace {

struct Cached {
    QPixmap pixmap;
    QIcon icon;
};

// Made on first use; ids without an image are remembered as null. Never freed: static
// destruction would free the pixmaps after the application is gone.
const Cached& Lookup(ULONG id) {
    static auto& cache = *new std::unordered_map<ULONG, Cached>;
    auto [it, added] = cache.try_emplace(id);
    if (added) {
        if (const ImageResource* image = FindImage(id)) {
            it->second.pixmap = QPixmap(image->xpm.data());
            if (!it->second.pixmap.isNull()) {
                it->second.icon = QIcon(it->second.pixmap);
            }
        }
    }
    return it->second;
}

}  // namespace

QPixmap ResourcePixmap(ULONG id) {
    return id != 0 ? Lookup(id).pixmap : QPixmap();
}

QIcon ResourceIcon(ULONG id) {
    return id != 0 ? Lookup(id).icon : QIcon();
}

QPixmap PointerPixmap(HPOINTER pointer) {
    return pointer != 0 ? ResourcePixmap(QueryPointerResourceId(pointer)) : QPixmap();
}

QIcon PointerIcon(HPOINTER pointer) {
    return pointer != 0 ? ResourceIcon(QueryPointerResourceId(pointer)) : QIcon();
}

ULONG ResourceIdNamedBy(std::string_view text) {
    ULONG id = 0;
    if (text.size() < 2 || text[0] != '#') {
        return 0;
    }
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

}  // namespace kelvo
