// Any text as the listing command's output: the parser never crashes, and what it reports agrees
// with the members it handed out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/listing_parser.h"

namespace {

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the date order, the rest is the output.
    const auto order = static_cast<kelvo::DateOrder>(data[0] % 3);
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    kelvo::ListingParser parser(order);
    std::size_t members = 0;
    std::uint64_t lengths = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (auto member = parser.feed(line)) {
            ++members;
            lengths += member->length;
            Require(!member->name.empty());
            Require(member->name.find('\n') == std::string::npos);
            Require(member->ratioText == std::to_string(member->ratio) + " %");
        }
    }
    const kelvo::ListingResult result = parser.finish();
    Require(result.members == members);
    Require(result.tableFound || members == 0);
    if (result.tableFound && !result.totalsRead) {
        Require(result.totalFiles == members);
        Require(result.totalLength == lengths);
    }
    Require(result.showMessage || result.message.empty() || !result.tableFound);
    return 0;
}
