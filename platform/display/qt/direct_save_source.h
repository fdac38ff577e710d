// The source's side of X Direct Save (XdndDirectSave0): the drag offers a file name in a property
// of the window that owns the drag's selection; a target that takes the offer rewrites it to the
// URI of the file it wants and asks for the drag's "XdndDirectSave0" data, the answer.
#pragma once

#include <memory>
#include <string>

#include "platform/display/qt/x_properties.h"

namespace kelvo::qt {

inline constexpr char DirectSaveFormat[] = "XdndDirectSave0";

class DirectSaveSource {
  public:
    struct Answer {
        char code = 'E';     // 'S': the target may go on; 'E': an error, it must not
        std::string folder;  // with 'S', the folder the target named
    };

    DirectSaveSource(std::unique_ptr<XProperties> x, std::string suggestedName,
                     std::string localHost);
    ~DirectSaveSource();  // the property goes with the offer
    DirectSaveSource(const DirectSaveSource&) = delete;
    DirectSaveSource& operator=(const DirectSaveSource&) = delete;

    // The drag has started: puts the file name on the selection's owner. False when no window
    // owns the selection, so there is nothing to offer it on.
    bool Offer();
    // The answer to a target that asks: the folder of the URI it wrote, when that is a local
    // folder this user can write into.
    Answer Respond();

  private:
    std::unique_ptr<XProperties> x_;
    std::string fileName_;
    std::string localHost_;
    XWindowId owner_ = 0;
};

// A name a target accepts: no folder part, never empty.
std::string DirectSaveFileName(const std::string& suggestedName);

// Whether new files can be made in `folder`.
bool FolderWritable(const std::string& folder);

}  // namespace kelvo::qt
