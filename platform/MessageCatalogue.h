#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The message catalogue: operator-visible texts keyed by message number and Windows language id,
// read from the UTF-8 text file `BrevMsg` in the program's folder (the caller passes the path).
//
// File format:
//   - Lines end with LF; a CR before it is dropped; a leading UTF-8 byte-order mark is skipped.
//   - Blank lines and lines whose first non-blank character is '#' or ';' are comments.
//   - "[1033]" opens the section of a language id (decimal, 1 to 65535).
//   - "NUMBER=TEXT" gives the text of a message number (decimal, 32 bits) in the open section.
//     Blanks around NUMBER and TEXT do not count. In TEXT, "\n" is a line break, "\t" a tab,
//     "\s" a space (for a leading or trailing one) and "\\" a backslash.
//   - TEXT keeps FormatMessage inserts as written: "%1" to "%99" (an optional "!fmt!" after the
//     number is accepted and ignored), "%%" for a percent sign, "%n" for a line break.
//   - A later line for the same number and language replaces an earlier one.
//
// Damage is contained line by line: a line that is not valid UTF-8, holds control characters,
// has an unknown escape, a bad number or no '=', or is longer than kMaxLineBytes is skipped; after
// a malformed section header the lines up to the next good header are skipped, so that no text
// lands under the wrong language. Only the first kMaxFileBytes of a file are read, and a line cut
// there is dropped.
namespace platform {

class MessageCatalogue {
public:
    static constexpr qsizetype kMaxFileBytes = 1024 * 1024;
    static constexpr qsizetype kMaxLineBytes = 4096;

    // Replaces the contents with the file's. False when the file is missing or cannot be read;
    // the catalogue is then empty.
    bool Load(const QString& path);
    bool IsLoaded() const { return m_loaded; }

    // The text as written in the file, inserts untouched; empty for a missing number or language.
    QString Text(quint32 number, quint32 languageId) const;
    // The text with %1..%99 replaced by the inserts (an insert missing from the list gives
    // nothing), "%%" by "%" and "%n" by a line break; "%0" ends the text.
    QString Format(quint32 number, quint32 languageId, const QStringList& inserts) const;
    // The one-number form the book-full (1001) and group-full (1002) messages take.
    QString Format(quint32 number, quint32 languageId, quint32 argument) const;

private:
    // Language id in the high half, message number in the low half.
    QHash<quint64, QString> m_texts;
    bool m_loaded = false;
};

// Applies FormatMessage insert rules to one text; exposed for the callers that hold their own
// texts (the built-in ones) and want the same rules.
QString ExpandInserts(const QString& text, const QStringList& inserts);

}  // namespace platform
