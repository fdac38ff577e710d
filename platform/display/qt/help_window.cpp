#include "platform/display/qt/help_window.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <string_view>
#include <utility>

namespace kelvo {

namespace {

QString Escaped(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

}  // namespace

QString PanelHtml(const HelpPanel& panel) {
    // The text with its links as anchors; paragraphs are split afterwards (a link holds no
    // empty line).
    const std::string_view text = panel.text;
    QString body;
    std::size_t at = 0;
    for (const HelpLink& link : panel.links) {
        if (link.offset < at || link.offset + link.length > text.size()) {
            continue;  // not a span of this text
        }
        body += Escaped(text.substr(at, link.offset - at));
        body += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(link.panel)
                    .arg(Escaped(text.substr(link.offset, link.length)));
        at = link.offset + link.length;
    }
    body += Escaped(text.substr(at));

    QString html = QStringLiteral("<h2>%1</h2>").arg(Escaped(panel.title));
    for (const QString& paragraph : body.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        html += QStringLiteral("<p>%1</p>")
                    .arg(paragraph.trimmed().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    return html;
}

HelpWindow::HelpWindow(std::function<void(ULONG)> follow)
    : QWidget(nullptr, Qt::Window), text_(new QTextBrowser(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    text_->setOpenLinks(false);
    connect(text_, &QTextBrowser::anchorClicked, this,
            [follow = std::move(follow)](const QUrl& url) {
                bool ok = false;
                const ULONG panel = url.toString().toULong(&ok);
                if (ok) {
                    follow(panel);
                }
            });
    // Closing only hides it, as the title bar's close button does; the next panel shows it again.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(560, 440);
}

void HelpWindow::showPanel(const HelpPanel& panel) {
    setWindowTitle(QString::fromStdString(panel.windowTitle));
    text_->setHtml(PanelHtml(panel));
}

}  // namespace kelvo
