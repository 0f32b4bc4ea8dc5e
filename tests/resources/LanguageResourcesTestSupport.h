#pragma once

#include <ostream>

#include <QSet>
#include <QString>
#include <QStringList>

// Failure output for Qt strings as text, not as arrays of code units.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The members of `from` missing in `other`, sorted, so that a key-set check names the keys.
inline QStringList Missing(const QSet<QString>& from, const QSet<QString>& other) {
    QStringList missing;
    for (const QString& key : from) {
        if (!other.contains(key)) {
            missing.append(key);
        }
    }
    missing.sort();
    return missing;
}
