#pragma once

#include <string_view>

namespace kelvo {

// The ten file-type icon slots; the values are the slot numbers the listing window loads
// its pointers in.
enum class FileKind {
    Archive = 1,  // ".ZIP"
    Other = 2,
    Directory = 3,  // name ends in "/"
    Inf = 4,
    Cmd = 5,
    Exe = 6,
    Image = 7,  // ".MET", ".BMP", ".GIF", ".PCX", ".WMF", ".TIF", ".JPG", ".PIC", ".TGA"
    Icon = 8,   // ".ICO"
    Html = 9,   // ".HTM", ".HTML"
    Text = 10,  // ".TXT"
};

// Chooses the icon slot from the end of a member name; only ASCII letters fold case.
FileKind FileKindOf(std::string_view name);

}  // namespace kelvo
