#include "framework/MenuText.h"

#include <QRegularExpression>

namespace framework {

QString PlainMenuText(const QString& text) {
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    // The parenthesised letter goes whole, in half-width or full-width parentheses.
    static const QRegularExpression parenthesised(
        QStringLiteral("\\s*[(\\x{FF08}]&[^&\\s][)\\x{FF09}]"));
    plain.remove(parenthesised);
    QString result;
    result.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i) != QLatin1Char('&')) {
            result += plain.at(i);
        } else if (i + 1 < plain.size() && plain.at(i + 1) == QLatin1Char('&')) {
            result += QLatin1Char('&');
            ++i;
        }
    }
    return result.trimmed();
}

}  // namespace framework
