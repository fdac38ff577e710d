// The two standard message boxes: the error box, and the Retry/Cancel box for disk trouble.
#pragma once

#include <string>

namespace kelvo {

// `text` with the title "Error !", an OK button and the error icon, owned by the main frame.
void ShowErrorBox(const std::string& text);

// "Disk full or write-protected or drive not ready!" with Retry and Cancel; true for Retry.
bool AskRetry();

}  // namespace kelvo
