#include "framework/FileFilter.h"

namespace framework {

QStringList ConvertFileFilter(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // Two bars in a row are the double NUL that ends the Windows list.
        if (description.isEmpty() || parts[i + 1].isEmpty()) {
            break;
        }
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        if (patterns.isEmpty()) {
            continue;
        }
        const QString own = QStringLiteral("(") + patterns + QStringLiteral(")");
        if (description.trimmed().endsWith(own)) {
            filters << description.trimmed();
        } else {
            filters << description.trimmed() + QStringLiteral(" ") + own;
        }
    }
    return filters;
}

}  // namespace framework
