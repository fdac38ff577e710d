/*
 * Lets a drag offer a file name as an X property on the owner of the drag selection, then read
 * back the folder the target wrote. Offer stores the cleaned name in that property, Respond turns
 * the URI read back into a writable local folder answered with 'S', and the destructor removes the
 * property. Respond answers empty unless Offer found an owner.
 */
#include "platform/display/qt/direct_save_source.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/display/qt/file_uri.h"

namespace kelvo::qt {
namespace {

constexpr char selectionName[] = "XdndSelection";
constexpr char propertyType[] = "text/plain";

}  // namespace

std::string DirectSaveFileName(const std::string& suggestedName) {
    // Targets refuse a name holding a '/'; the name only carries the folder back anyway.
    std::string name = suggestedName;
    std::replace(name.begin(), name.end(), '/', '_');
    // An empty, "." or ".." name becomes "members"; "a/b" is sent as "a_b".
    return name.empty() || name == "." || name == ".." ? std::string("members") : name;
}

bool FolderWritable(const std::string& folder) {
    // With the error_code overload a missing or unreadable path yields false instead of throwing;
    // write and search rights are both needed to create a file inside.
    std::error_code error;
    return std::filesystem::is_directory(folder, error) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

DirectSaveSource::DirectSaveSource(std::unique_ptr<XProperties> x, std::string suggestedName,
                                   std::string localHost)
    : x_(std::move(x)),
      fileName_(DirectSaveFileName(suggestedName)),
      localHost_(std::move(localHost)) {}

DirectSaveSource::~DirectSaveSource() {
    if (owner_ != 0)
        x_->Remove(owner_, DirectSaveFormat);
}

bool DirectSaveSource::Offer() {
    // Zero means no owner, which Respond and the destructor check before touching the property.
    owner_ = x_->SelectionOwner(selectionName);
    if (owner_ == 0)
        return false;
    x_->Write(owner_, DirectSaveFormat, propertyType, fileName_);
    return true;
}

DirectSaveSource::Answer DirectSaveSource::Respond() {
    if (owner_ == 0)
        return {};
    const std::optional<std::string> uri = x_->Read(owner_, DirectSaveFormat, propertyType);
    if (!uri)
        return {};
    std::optional<std::string> folder = FolderOfFileUri(*uri, localHost_);
    // A URI that gives no folder, or a folder that cannot be written, gives the empty answer.
    if (!folder || !FolderWritable(*folder))
        return {};
    return {'S', std::move(*folder)};
}

}  // namespace kelvo::qt
