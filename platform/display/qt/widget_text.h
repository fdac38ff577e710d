// Texts of the window system's controls and menus as Qt widgets show them.
#pragma once

#include <QString>
#include <string>

namespace kelvo {

// The window system marks a mnemonic with '~', Qt with '&' (a literal '&' is doubled).
QString MnemonicText(const std::string& text);

// Labels have no buddy to give a mnemonic to: the marker is dropped.
QString LabelText(const std::string& text);

// A menu item's text: the mnemonic as Qt marks it, and the key's name after "\t" kept behind a
// tab, where Qt shows it as the item's shortcut label without installing a shortcut.
QString MenuActionText(const std::string& text);

}  // namespace kelvo
