/*
 * Sorts the stops by vertical middle from the top down, then cuts them into lines, each begun by
 * the highest stop left, and sorts each line from the left.
 */
#include "platform/core/tab_order.h"

#include <algorithm>

namespace kelvo {

std::vector<HWND> ReadingOrder(std::vector<TabStop> stops) {
    // Twice the vertical middle, to stay in whole numbers.
    auto middle2 = [](const TabStop& s) { return 2 * s.y + s.cy; };
    std::stable_sort(stops.begin(), stops.end(),
                     [&](const TabStop& a, const TabStop& b) { return middle2(a) > middle2(b); });
    std::vector<HWND> order;
    order.reserve(stops.size());
    for (auto line = stops.begin(); line != stops.end();) {
        // Doubled like middle2: a first stop at y=10 with cy=20 spans 20 to 60, so a stop with
        // middle2 of 30 joins its line.
        const LONG bottom2 = 2 * line->y;
        const LONG top2 = 2 * (line->y + line->cy);
        auto end = std::find_if(line, stops.end(), [&](const TabStop& s) {
            return middle2(s) < bottom2 || middle2(s) > top2;
        });
        std::stable_sort(line, end, [](const TabStop& a, const TabStop& b) { return a.x < b.x; });
        for (auto it = line; it != end; ++it) {
            order.push_back(it->hwnd);
        }
        line = end;
    }
    return order;
}

}  // namespace kelvo
