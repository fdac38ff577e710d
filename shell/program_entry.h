// The program's entry: command line, start-up, the main loop and shutdown; and the small
// functions several parts call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/command_line.h"

namespace kelvo {

// The program's main thread, from the command line to the exit code.
int KelvoMain(int argc, char** argv);

// The main frame's title: "Kelvo", and " - " with the archive as stored when one is open.
void UpdateTitle();

// The executable's fully qualified name, for the life of the process.
const char* QueryProgramPath();

// A file's size in bytes (a name in double quotes is queried without them); 0 when it cannot be
// read. 64-bit: archives may exceed 4 GiB.
std::uint64_t QueryFileSize(std::string_view name);

// `name` without the double quotes that enclose a name holding a blank.
std::string WithoutEnclosingQuotes(std::string_view name);

}  // namespace kelvo
