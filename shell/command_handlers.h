// What the main window's commands do; the command table names one of these for each command.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

void NewArchiveCommand(HWND client);
// The Open dialog, then the archive chosen (or, after Cancel, the one shown) is listed.
void OpenArchiveCommand(HWND client);
void CloseArchiveCommand(HWND client);
// Deletes the archive file after asking; the archive is closed whether or not it could be.
void DeleteArchiveCommand(HWND client);
void MarkAllCommand(HWND client);
void MarkChoiceCommand(HWND client);
void UnmarkAllCommand(HWND client);
void UnmarkChoiceCommand(HWND client);
void DetailsViewCommand(HWND client);
void IconViewCommand(HWND client);
void NameViewCommand(HWND client);
void TextViewCommand(HWND client);
// Sorting by None lists the archive again: the archiver's own order comes back.
void SortNoneCommand(HWND client);
void SortByNameCommand(HWND client);
void SortByLengthCommand(HWND client);
void SortByDateTimeCommand(HWND client);
void ToolbarHelpCommand(HWND client);
void UsingHelpCommand(HWND client);
void ProductInfoCommand(HWND client);

}  // namespace kelvo
