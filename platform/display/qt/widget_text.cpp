#include "platform/display/qt/widget_text.h"

namespace kelvo {

QString MnemonicText(const std::string& text) {
    QString s = QString::fromStdString(text);
    return s.replace(u'&', QStringLiteral("&&")).replace(u'~', u'&');
}

QString LabelText(const std::string& text) {
    return QString::fromStdString(text).remove(u'~');
}

QString MenuActionText(const std::string& text) {
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) {
        return MnemonicText(text);
    }
    // The resources put a blank before the tab to space the key's name on other screens.
    QString item = MnemonicText(text.substr(0, tab)).trimmed();
    QString key = QString::fromStdString(text.substr(tab + 1)).trimmed();
    return key.isEmpty() ? item : item + u'\t' + key;
}

}  // namespace kelvo
