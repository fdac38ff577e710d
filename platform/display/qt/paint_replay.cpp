/*
 * Turns a recorded display list into Qt painting, and maps the window system's colour indexes and
 * font names onto Qt colours and fonts. The core's coordinates grow upward from the lower left, so
 * every rectangle and point goes through a `Flip` helper that needs the surface height.
 * `ReplayDisplayList` saves the painter, draws the ops in list order so later ones cover earlier
 * ones, and restores the painter at the end. Text ops also translate the core's alignment,
 * wrapping, mnemonic and style flags into Qt's text flags and font settings.
 */
#include "platform/display/qt/paint_replay.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPolygon>
#include <QRect>
#include <algorithm>

#include "platform/core/constants.h"

namespace kelvo {

QColor WindowBackground() {
    return QColor(239, 239, 239);
}

QColor ColorOf(LONG index, bool background) {
    switch (index) {
        case CLR_DEFAULT:
            return background ? WindowBackground() : QColor(Qt::black);
        case CLR_BACKGROUND:
            return WindowBackground();
        case CLR_WHITE:
            return QColor(255, 255, 255);
        case CLR_BLACK:
        case CLR_NEUTRAL:
            return QColor(0, 0, 0);
        case CLR_BLUE:
            return QColor(0, 0, 255);
        case CLR_RED:
            return QColor(255, 0, 0);
        case CLR_PINK:
            return QColor(255, 0, 255);
        case CLR_GREEN:
            return QColor(0, 255, 0);
        case CLR_CYAN:
            return QColor(0, 255, 255);
        case CLR_YELLOW:
            return QColor(255, 255, 0);
        case CLR_DARKGRAY:
            return QColor(128, 128, 128);
        case CLR_DARKBLUE:
            return QColor(0, 0, 128);
        case CLR_DARKRED:
            return QColor(128, 0, 0);
        case CLR_DARKPINK:
            return QColor(128, 0, 128);
        case CLR_DARKGREEN:
            return QColor(0, 128, 0);
        case CLR_DARKCYAN:
            return QColor(0, 128, 128);
        case CLR_BROWN:
            return QColor(128, 128, 0);
        case CLR_PALEGRAY:
            return QColor(204, 204, 204);
        // Indexes with no case here are treated like `CLR_DEFAULT`.
        default:
            return background ? WindowBackground() : QColor(Qt::black);
    }
}

QFont FontFromName(const std::string& name) {
    QString text = QString::fromStdString(name);
    qsizetype dot = text.indexOf(u'.');
    bool sized = false;
    // The size is the text before the first dot. "10.Helv" gives dot 2, points 10 and face "Helv".
    // ".Helv" has dot 0 and so no size. "x.Helv" fails `toInt`, which leaves `sized` false.
    int points = dot > 0 ? text.left(dot).toInt(&sized) : 0;
    // Without a dot the whole text is the face, so "Helv" keeps the application font's size.
    QString face = dot >= 0 ? text.mid(dot + 1).trimmed() : text.trimmed();

    QFont font = QApplication::font();
    if (face.compare(u"Helv", Qt::CaseInsensitive) == 0) {
        font = QFont(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
    } else if (face.compare(u"Tms Rmn", Qt::CaseInsensitive) == 0) {
        font = QFont(QStringLiteral("Serif"));
        font.setStyleHint(QFont::Serif);
    } else if (face.compare(u"System Monospaced", Qt::CaseInsensitive) == 0 ||
               face.compare(u"Courier", Qt::CaseInsensitive) == 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    // A missing, unparsable, zero or negative size leaves the chosen font's own point size.
    if (sized && points > 0) {
        font.setPointSize(points);
    }
    return font;
}

namespace {

QRect Flip(const RECTL& r, int height) {
    int width = std::max(0, static_cast<int>(r.xRight - r.xLeft));
    int tall = std::max(0, static_cast<int>(r.yTop - r.yBottom));
    return QRect(r.xLeft, height - r.yTop, width, tall);
}

QPoint Flip(const POINTL& p, int height) {
    // Row 0, the core's bottom row, becomes Qt row height-1.
    return QPoint(p.x, height - 1 - p.y);
}

// Centring wins over right alignment, and vertical centring wins over bottom. With neither flag
// the text sits at the top left.
int Alignment(ULONG flags) {
    int align = Qt::AlignLeft;
    if ((flags & DT_CENTER) != 0) {
        align = Qt::AlignHCenter;
    } else if ((flags & DT_RIGHT) != 0) {
        align = Qt::AlignRight;
    }
    if ((flags & DT_VCENTER) != 0) {
        align |= Qt::AlignVCenter;
    } else if ((flags & DT_BOTTOM) != 0) {
        align |= Qt::AlignBottom;
    } else {
        align |= Qt::AlignTop;
    }
    return align;
}

void DrawText(QPainter& painter, const PaintOp& op, int height, const QFont& font) {
    QRect rect = Flip(op.rect, height);
    // The background is filled before the text, so the glyphs land on the erased rectangle.
    if ((op.flags & DT_ERASERECT) != 0) {
        painter.fillRect(rect, ColorOf(op.background, true));
    }
    QString text = QString::fromStdString(op.text);
    int qtFlags = Alignment(op.flags);
    qtFlags |= (op.flags & DT_WORDBREAK) != 0 ? Qt::TextWordWrap : Qt::TextSingleLine;
    if ((op.flags & DT_MNEMONIC) != 0) {
        // Qt marks mnemonics with '&', the window system with '~'.
        text.replace(u'&', QStringLiteral("&&")).replace(u'~', u'&');
        qtFlags |= Qt::TextShowMnemonic;
    }
    // A copy carries the underline and strike-out, so the font passed in stays plain for the ops
    // that follow.
    QFont textFont = font;
    textFont.setUnderline((op.flags & DT_UNDERSCORE) != 0);
    textFont.setStrikeOut((op.flags & DT_STRIKEOUT) != 0);
    painter.setFont(textFont);
    // Halftone text is drawn in dark grey whatever colour the op names.
    painter.setPen(ColorOf((op.flags & DT_HALFTONE) != 0 ? CLR_DARKGRAY : op.color));
    painter.drawText(rect, qtFlags, text);
}

}  // namespace

void ReplayDisplayList(QPainter& painter, const DisplayList& list, int height, const QFont& font) {
    painter.save();
    // Without antialiasing, one-pixel lines and edges fall on whole pixels as they were recorded.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    // An erase covers the painter's full window width and the given height.
    const int width = painter.window().width();
    for (const PaintOp& op : list) {
        switch (op.kind) {
            case PaintOp::Kind::Erase:
                painter.fillRect(QRect(0, 0, width, height), WindowBackground());
                break;
            case PaintOp::Kind::FillRect:
                painter.fillRect(Flip(op.rect, height), ColorOf(op.color));
                break;
            case PaintOp::Kind::Line:
            case PaintOp::Kind::PolyLine: {
                QPolygon polygon;
                for (const POINTL& p : op.points) {
                    polygon << Flip(p, height);
                }
                // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
                painter.setPen(QPen(ColorOf(op.color), 0));
                // A one-point line is drawn as a point. An op with no points gives an empty
                // polyline and draws nothing.
                if (polygon.size() == 1) {
                    painter.drawPoint(polygon.front());
                } else {
                    painter.drawPolyline(polygon);
                }
                break;
            }
            case PaintOp::Kind::Text:
                DrawText(painter, op, height, font);
                break;
            case PaintOp::Kind::Pointer: {
                // Stands in for the pointer's image until images are loaded.
                int size = (op.flags & DP_MINI) != 0 ? 16 : 32;
                painter.setPen(QPen(QColor(Qt::black), 0));
                painter.setBrush(Qt::NoBrush);
                // The rectangle's lower left is the pointer's lower left. With height 200, yBottom
                // 0 and size 32, the top row is 168. Width and height are size-1 because a
                // one-pixel outline covers one pixel more than the rectangle, so the box spans 32
                // pixels, rows 168..199.
                painter.drawRect(
                    QRect(op.rect.xLeft, height - op.rect.yBottom - size, size - 1, size - 1));
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace kelvo
