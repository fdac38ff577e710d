/*
 * Builds the listing's status-line texts by joining decimal numbers with string-table texts, and
 * decides when the progress count is shown.
 */
#include "catalogue/status_text.h"

namespace kelvo {

bool IsProgressStep(std::size_t inserted) {
    // Zero is excluded: 0 gives false, 100 gives true, 120 gives false.
    return inserted != 0 && inserted % kProgressStep == 0;
}

std::string ListingStatusText(std::uint64_t archiveBytes, std::uint64_t totalLength,
                              std::uint64_t count, const StatusStrings& strings) {
    std::string text = std::to_string(archiveBytes);
    text += strings.bytesArchiveSize;
    text += std::to_string(totalLength);
    text += strings.bytesIn;
    text += std::to_string(count);
    text += strings.filesEnd;
    return text;
}

std::string ProgressStatusText(std::size_t inserted, std::string_view filesInserted) {
    std::string text = std::to_string(inserted);
    text += filesInserted;
    return text;
}

}  // namespace kelvo
