// Entry fields and multi-line entry fields as widgets. What the user types is posted to the core,
// which echoes it back as the window's text.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/display/display.h"
#include "platform/display/qt/window_entries.h"

class QObject;
class QWidget;

namespace kelvo {

// An entry field with a margin has its border drawn around the core's rectangle.
inline constexpr int kEntryMargin = 3;

// The field's widget: a read-only multi-line field is a TextView, an editable one a text edit.
// What the user types is posted to the core and counted in `windows`.
// `display` owns the connections.
QWidget* CreateEntryField(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                          WindowEntries& windows);
QWidget* CreateMle(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                   WindowEntries& windows);

// A multi-line field made read-only or editable gets the widget that serves it, with the old
// one's text, place, font, names and event filter; returns the widget it has now.
QWidget* ReplaceMleWidget(HWND hwnd, WindowEntry& entry, bool readOnly, QObject* display,
                          WindowEntries& windows);

// The core's text for the field, unless the user has typed further since. A TextView keeps the
// shared text itself.
void ShowFieldText(WindowEntry& entry, std::string text);
void ShowFieldText(WindowEntry& entry, std::shared_ptr<const std::string> text);

// A multi-line field's selection as the user left it in the widget: anchor and cursor as byte
// offsets into the field's UTF-8 text; nothing for other widgets.
std::optional<std::pair<std::size_t, std::size_t>> FieldSelection(QWidget* widget);

void ShowTextLimit(QWidget* widget, LONG limit);
void ShowReadOnly(QWidget* widget, bool readOnly);

}  // namespace kelvo
