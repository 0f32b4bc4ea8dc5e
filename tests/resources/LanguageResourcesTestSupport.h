#pragma once

#include <ostream>

#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/LanguageResources.h"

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

// The base texts the program ships, read whole.
inline platform::ResourceTexts LoadShippedBase() {
    platform::ResourceTexts texts;
    platform::ResourceTextsRead read;
    EXPECT_TRUE(platform::ReadResourceTextsFile(QString::fromLatin1(platform::kBaseTextsResource),
                                                texts, &read));
    EXPECT_TRUE(read.complete) << "fault in line " << read.faultLine;
    return texts;
}

inline QSet<QString> KeysWithPrefix(const platform::ResourceTexts& texts, const QString& prefix) {
    QSet<QString> keys;
    for (auto it = texts.keyBegin(); it != texts.keyEnd(); ++it) {
        if (it->startsWith(prefix)) {
            keys.insert(*it);
        }
    }
    return keys;
}

// Names the keys one set has and the other lacks.
inline void ExpectSameKeys(const QSet<QString>& actual, const QSet<QString>& expected) {
    EXPECT_EQ(Missing(expected, actual), QStringList()) << "keys missing";
    EXPECT_EQ(Missing(actual, expected), QStringList()) << "keys not expected";
}
