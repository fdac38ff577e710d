// The screen's file dialog as the core asks for it: the patterns it offers, columns that show
// their whole text, and a typed name that opens with Enter even while completions are offered.
#pragma once

#include <QStringList>

#include "platform/display/display.h"

class QFileDialog;

namespace kelvo {

// The request's pattern first (the one shown at the start), then the others; "*" reads "All
// files (*)".
QStringList NameFilters(const FileDialogRequest& request);

// The detail view, its Size, Type and Date columns as wide as their texts, the Name column the
// rest, at a size that gives them room (within the screen).
void ShowWholeColumns(QFileDialog* box);

// Enter in the completion pop-up takes the completion (if one is highlighted) and then answers
// the dialog with the name in the file-name field, as Enter does there without the pop-up.
void AcceptOnEnterInCompletion(QFileDialog* box);

}  // namespace kelvo
