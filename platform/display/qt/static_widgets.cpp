/*
 * Builds and updates the widgets for static controls, chosen by the kind in the style's low four
 * bits: a group box, a label showing an image for icon and bitmap statics, or a text label aligned
 * by the DT_ flags. An image static first shows the resource its text names ("#id"), or a
 * transparent square when it names none. It later shows the pointer image for the handle passed to
 * ShowStaticHandle. ShowStaticText leaves image statics alone, so a text change cannot replace
 * their picture.
 */
#include "platform/display/qt/static_widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/core/constants.h"
#include "platform/core/control_constants.h"
#include "platform/display/qt/resource_images.h"
#include "platform/display/qt/widget_text.h"

namespace kelvo {

namespace {

// The defaults are left and top. DT_CENTER wins over DT_RIGHT, and DT_VCENTER wins over DT_BOTTOM.
Qt::Alignment LabelAlignment(ULONG style) {
    Qt::Alignment align = Qt::AlignLeft;
    if ((style & DT_CENTER) != 0) {
        align = Qt::AlignHCenter;
    } else if ((style & DT_RIGHT) != 0) {
        align = Qt::AlignRight;
    }
    if ((style & DT_VCENTER) != 0) {
        align |= Qt::AlignVCenter;
    } else if ((style & DT_BOTTOM) != 0) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

// A handle without an image gets a square of its own colour.
QPixmap PlaceholderIcon(ULONG handle) {
    QPixmap pixmap(32, 32);
    pixmap.fill(handle == 0 ? QColor(Qt::transparent)
                            : QColor::fromHsv(static_cast<int>((handle * 47u) % 360u), 160, 210));
    if (handle != 0) {
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        // A rectangle from 0,0 to 31,31 traces the outermost pixels of the 32 by 32 pixmap.
        painter.drawRect(0, 0, 31, 31);
    }
    return pixmap;
}

// What an icon static shows for a pointer handle.
QPixmap StaticImage(ULONG handle) {
    QPixmap image = PointerPixmap(handle);
    // A handle whose pointer has no image, such as a system pointer, gets its coloured square
    // instead.
    return image.isNull() ? PlaceholderIcon(handle) : image;
}

bool ShowsImage(ULONG style) {
    return StaticKind(style) == SS_ICON || StaticKind(style) == SS_BITMAP;
}

}  // namespace

ULONG StaticKind(ULONG style) {
    // Only the low four bits hold the kind; the rest of the style is other flags.
    return style & 0x000F;
}

QWidget* CreateStatic(const WindowInfo& info, QWidget* parentWidget) {
    switch (StaticKind(info.style)) {
        case SS_GROUPBOX:
            return new QGroupBox(LabelText(info.text), parentWidget);
        case SS_ICON:
        case SS_BITMAP: {
            // An icon static names its pointer, a bitmap static its bitmap, as "#id"; the core
            // reports the icon's handle as soon as it has loaded the pointer.
            auto* label = new QLabel(parentWidget);
            // ResourceIdNamedBy gives 0 for a text that names nothing, and ResourcePixmap gives a
            // null pixmap for 0, so the placeholder is shown.
            QPixmap named = ResourcePixmap(ResourceIdNamedBy(info.text));
            label->setPixmap(named.isNull() ? PlaceholderIcon(0) : named);
            label->setAlignment(Qt::AlignCenter);
            return label;
        }
        default: {
            // Text statics and every kind not listed above become plain labels.
            auto* label = new QLabel(LabelText(info.text), parentWidget);
            label->setAlignment(LabelAlignment(info.style));
            label->setWordWrap((info.style & DT_WORDBREAK) != 0);
            return label;
        }
    }
}

void ShowStaticText(QWidget* widget, ULONG style, const std::string& text) {
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(LabelText(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget);
               label != nullptr && !ShowsImage(style)) {
        label->setText(LabelText(text));
    }
}

void ShowStaticHandle(QWidget* widget, ULONG style, ULONG handle) {
    // A text static's label never takes a pixmap from a handle.
    if (!ShowsImage(style)) {
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setPixmap(StaticImage(handle));
    }
}

}  // namespace kelvo
