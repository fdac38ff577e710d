/*
 * Creates entry fields and multi-line fields and keeps them in step with the core's text. Each
 * user edit is posted as WMP_USERTEXT with the text stored by StoreInputText, and the
 * WindowEntry's pendingTexts counts those posts. ShowFieldText uses up one count per echo and
 * replaces the widget's text only when no newer post is outstanding. A read-only, non-wrapping MLE
 * is a TextView sharing the core's string. ReplaceMleWidget swaps between that and a
 * QPlainTextEdit when read-only changes, and FieldSelection reports selections as UTF-8 byte
 * offsets.
 */
#include "platform/display/qt/text_field_widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

#include "platform/core/control_constants.h"
#include "platform/core/input_messages.h"
#include "platform/core/window_system.h"
#include "platform/display/qt/text_view.h"

namespace kelvo {

namespace {

// The UTF-8 length of a document's raw text, whose line ends are paragraph separators (one
// byte each as the core's LF).
std::size_t Utf8Length(QStringView text) {
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Examples: "é" counts 2 bytes, "€" counts 3, and a surrogate pair counts 4. A lone
        // surrogate falls through to 3.
        if (c < 0x80 || c == QChar::ParagraphSeparator) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// Whether the widget shows `text` already; a length that differs answers without copying a
// large document out.
bool ShowsText(QPlainTextEdit* mle, const QString& text) {
    // characterCount includes the document's final paragraph separator, hence the +1; an empty
    // document counts 1.
    if (mle->document()->characterCount() != text.size() + 1) {
        return false;
    }
    return mle->toPlainText() == text;
}

void UserText(WindowEntries& windows, HWND hwnd, const QString& text) {
    WindowEntry* entry = FindEntry(windows, hwnd);
    // A window with no entry in the table posts nothing.
    if (entry == nullptr) {
        return;
    }
    // The count goes up before the post, so the echo always finds it counted.
    ++entry->pendingTexts;
    WinPostMsg(hwnd, WMP_USERTEXT, MPFROMLONG(StoreInputText(text.toStdString())), nullptr);
}

}  // namespace

QWidget* CreateEntryField(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                          WindowEntries& windows) {
    const HWND hwnd = info.hwnd;
    // The initial text is shown as given. textEdited fires only for the user's edits, not for
    // setText, so the core's own texts are never posted back.
    auto* edit = new QLineEdit(QString::fromStdString(info.text), parentWidget);
    edit->setReadOnly((info.style & ES_READONLY) != 0);
    edit->setFrame((info.style & ES_MARGIN) != 0);
    if ((info.style & ES_UNREADABLE) != 0) {
        edit->setEchoMode(QLineEdit::Password);
    }
    if ((info.style & ES_CENTER) != 0) {
        edit->setAlignment(Qt::AlignCenter);
    } else if ((info.style & ES_RIGHT) != 0) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    QObject::connect(edit, &QLineEdit::textEdited, display,
                     [&windows, hwnd](const QString& text) { UserText(windows, hwnd, text); });
    return edit;
}

QWidget* CreateMle(const WindowInfo& info, QWidget* parentWidget, QObject* display,
                   WindowEntries& windows) {
    const HWND hwnd = info.hwnd;
    QAbstractScrollArea* area = nullptr;
    // Only a read-only field without word wrap becomes a TextView; every other MLE is an
    // editable-capable QPlainTextEdit.
    if ((info.style & MLS_READONLY) != 0 && (info.style & MLS_WORDWRAP) == 0) {
        // A viewer's text may be many megabytes: the view shares the core's text and lays out
        // only the lines in sight.
        auto* view = new TextView(parentWidget);
        view->setText(std::make_shared<const std::string>(info.text));
        area = view;
    } else {
        auto* mle = new QPlainTextEdit(parentWidget);
        mle->setPlainText(QString::fromStdString(info.text));
        mle->setReadOnly((info.style & MLS_READONLY) != 0);
        // A read-only field's text only ever changes as a whole: nothing to undo.
        mle->setUndoRedoEnabled((info.style & MLS_READONLY) == 0);
        mle->setLineWrapMode((info.style & MLS_WORDWRAP) != 0 ? QPlainTextEdit::WidgetWidth
                                                              : QPlainTextEdit::NoWrap);
        // Unlike textEdited, textChanged also fires for programmatic changes. The initial text is
        // set before connecting, and ShowFieldText blocks signals around setPlainText, so neither
        // is posted.
        QObject::connect(mle, &QPlainTextEdit::textChanged, display,
                         [&windows, hwnd, mle] { UserText(windows, hwnd, mle->toPlainText()); });
        area = mle;
    }
    area->setVerticalScrollBarPolicy((info.style & MLS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy((info.style & MLS_HSCROLL) != 0 ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    if ((info.style & MLS_BORDER) == 0) {
        area->setFrameShape(QFrame::NoFrame);
    }
    return area;
}

QWidget* ReplaceMleWidget(HWND hwnd, WindowEntry& entry, bool readOnly, QObject* display,
                          WindowEntries& windows) {
    QWidget* old = entry.widget;
    const bool isView = qobject_cast<TextView*>(old) != nullptr;
    // The style is updated before any early return, so the entry records the read-only flag in
    // every case.
    entry.style = readOnly ? (entry.style | MLS_READONLY) : (entry.style & ~MLS_READONLY);
    WindowInfo info;
    info.hwnd = hwnd;
    info.kind = WindowKind::Mle;
    info.style = entry.style;
    // For example, making a word-wrapping MLE read-only still calls for a QPlainTextEdit, which it
    // already is, so the old widget stays.
    if (isView == (readOnly && (entry.style & MLS_WORDWRAP) == 0)) {
        return old;  // the widget it has serves
    }
    if (auto* view = qobject_cast<TextView*>(old)) {
        info.text = view->text();
    } else if (auto* mle = qobject_cast<QPlainTextEdit*>(old)) {
        info.text = mle->toPlainText().toStdString();
    }
    QWidget* widget = CreateMle(info, old->parentWidget(), display, windows);
    // The counts restart with the new widget; echoes of texts the old widget posted are shown as
    // they arrive.
    entry.pendingTexts = 0;
    // Everything the display gave the old widget, the new one has too.
    widget->setGeometry(old->geometry());
    if (old->testAttribute(Qt::WA_SetFont)) {
        widget->setFont(old->font());
    }
    if (old->testAttribute(Qt::WA_SetPalette)) {
        widget->setPalette(old->palette());
    }
    widget->setAccessibleName(old->accessibleName());
    widget->setAccessibleDescription(old->accessibleDescription());
    widget->setToolTip(old->toolTip());
    widget->setEnabled(old->isEnabled());
    for (const QByteArray& name : old->dynamicPropertyNames()) {
        widget->setProperty(name.constData(), old->property(name.constData()));
    }
    widget->setMouseTracking(old->hasMouseTracking());
    // The new widget takes the old one's place in the stacking order and its visibility, so
    // nothing flickers into view.
    widget->stackUnder(old);
    widget->setVisible(old->isVisibleTo(old->parentWidget()));
    const bool focused = old->hasFocus();
    // The display's event filter moves to the new widget, so the display keeps receiving its
    // events.
    old->removeEventFilter(display);
    widget->installEventFilter(display);
    // The entry is updated before focus is set, so any focus event already finds the new widget in
    // the table.
    entry.widget = widget;
    if (focused) {
        widget->setFocus(Qt::OtherFocusReason);
    }
    old->hide();
    old->deleteLater();
    return widget;
}

void ShowFieldText(WindowEntry& entry, std::string text) {
    // A TextView takes its text shared rather than copied into a QString.
    if (qobject_cast<TextView*>(entry.widget) != nullptr) {
        ShowFieldText(entry, std::make_shared<const std::string>(std::move(text)));
        return;
    }
    // Each user text posted comes back once; while later ones are on their way the widget is
    // ahead of the core and keeps what the user typed.
    if (entry.pendingTexts > 0 && --entry.pendingTexts > 0) {
        return;
    }
    QWidget* widget = entry.widget;
    QString shown = QString::fromStdString(text);
    text = std::string();  // a large text is held once as bytes and once as characters at most
    // The text is set only when it differs, which leaves the cursor and selection untouched
    // otherwise.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && edit->text() != shown) {
        edit->setText(shown);
    } else if (auto* mle = qobject_cast<QPlainTextEdit*>(widget);
               mle != nullptr && !ShowsText(mle, shown)) {
        // setPlainText resets the scroll position and cursor, so both are saved first. The cursor
        // is then clamped to the new length: a cursor at 120 in a new 80-character text goes to
        // 80.
        int scroll = mle->verticalScrollBar()->value();
        int position = mle->textCursor().position();
        const auto length = static_cast<int>(shown.size());
        // The blocker keeps textChanged from posting the core's own text back as a user edit.
        QSignalBlocker blocker(mle);
        mle->setPlainText(shown);
        shown = QString();
        QTextCursor cursor = mle->textCursor();
        cursor.setPosition(std::min<int>(position, length));
        mle->setTextCursor(cursor);
        mle->verticalScrollBar()->setValue(scroll);
    }
}

void ShowFieldText(WindowEntry& entry, std::shared_ptr<const std::string> text) {
    if (auto* view = qobject_cast<TextView*>(entry.widget)) {
        // The user never changes this text: the core's word is the last.
        if (view->sharedText() != text && view->text() != *text) {
            view->setText(std::move(text));
        }
        return;
    }
    // Other widgets take a copy, since the text is turned into a QString anyway.
    ShowFieldText(entry, std::string(*text));
}

std::optional<std::pair<std::size_t, std::size_t>> FieldSelection(QWidget* widget) {
    if (auto* view = qobject_cast<TextView*>(widget)) {
        return std::pair{view->anchor(), view->cursor()};
    }
    auto* mle = qobject_cast<QPlainTextEdit*>(widget);
    if (mle == nullptr) {
        return std::nullopt;
    }
    const QTextCursor cursor = mle->textCursor();
    // toRawText keeps paragraph separators at line ends, which Utf8Length counts as one byte each,
    // like the core's LF.
    const QString text = mle->document()->toRawText();
    auto bytesBefore = [&text](int position) {
        // Positions are clamped to the text's length. For example, in "aéb" position 2 lies before
        // "b" and gives 3 bytes.
        return Utf8Length(QStringView(text).left(std::clamp<qsizetype>(position, 0, text.size())));
    };
    return std::pair{bytesBefore(cursor.anchor()), bytesBefore(cursor.position())};
}

void ShowTextLimit(QWidget* widget, LONG limit) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A text already longer stays; the core holds only new typing to the limit.
        edit->setMaxLength(
            std::max<int>({static_cast<int>(limit), 1, static_cast<int>(edit->text().size())}));
    }
}

void ShowReadOnly(QWidget* widget, bool readOnly) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setReadOnly(readOnly);
    } else if (auto* mle = qobject_cast<QPlainTextEdit*>(widget)) {
        mle->setReadOnly(readOnly);
        // As in CreateMle, a read-only field keeps no undo history.
        mle->setUndoRedoEnabled(!readOnly);
    }
}

}  // namespace kelvo
