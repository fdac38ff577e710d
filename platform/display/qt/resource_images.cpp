#include "platform/display/qt/resource_images.h"

#include <charconv>
#include <map>

#include "platform/core/resource_registry.h"
#include "platform/core/window_system.h"

namespace kelvo {

namespace {

struct Cached {
    QPixmap pixmap;
    QIcon icon;
};

// Each registered image made into a pixmap on first use, found by the table entry it comes from
// (the registry may change, an entry's text does not). Never freed: static destruction would
// free the pixmaps after the application is gone.
const Cached& Lookup(HMODULE module, ULONG id) {
    static const Cached& none = *new Cached;
    static auto& cache = *new std::map<const ImageResource*, Cached>;
    const ImageResource* image = FindImageResource(module, id);
    if (image == nullptr) {
        return none;
    }
    auto [it, added] = cache.try_emplace(image);
    if (added) {
        it->second.pixmap = QPixmap(image->xpm.data());
        if (!it->second.pixmap.isNull()) {
            it->second.icon = QIcon(it->second.pixmap);
        }
    }
    return it->second;
}

}  // namespace

QPixmap ResourcePixmap(ULONG id, HMODULE module) {
    return id != 0 ? Lookup(module, id).pixmap : QPixmap();
}

QIcon ResourceIcon(ULONG id, HMODULE module) {
    return id != 0 ? Lookup(module, id).icon : QIcon();
}

QPixmap PointerPixmap(HPOINTER pointer) {
    return pointer != 0 ? ResourcePixmap(QueryPointerResourceId(pointer),
                                         QueryPointerResourceModule(pointer))
                        : QPixmap();
}

QIcon PointerIcon(HPOINTER pointer) {
    return pointer != 0
               ? ResourceIcon(QueryPointerResourceId(pointer), QueryPointerResourceModule(pointer))
               : QIcon();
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
