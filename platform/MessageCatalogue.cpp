#include "platform/MessageCatalogue.h"

#include <optional>

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace platform {
namespace {

constexpr quint32 kNoSection = 0;
constexpr quint32 kMaxLanguageId = 0xFFFF;

quint64 Key(quint32 number, quint32 languageId) {
    return (static_cast<quint64>(languageId) << 32) | number;
}

std::optional<quint64> ReadDecimal(QStringView text) {
    // ASCII digits only: other scripts' digits would make two spellings of one number.
    if (text.isEmpty() || text.size() > 10) {
        return std::nullopt;
    }
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<QString> Unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i].unicode()) {
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u's':
                out += u' ';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

bool HasControlCharacters(QStringView text) {
    for (QChar c : text) {
        if ((c < u' ' && c != u'\t') || c == u'\x7f') {
            return true;
        }
    }
    return false;
}

// Reads at most the cap; a file cut by the cap loses the line the cut fell into.
QByteArray ReadCapped(QFile& file) {
    QByteArray bytes = file.read(MessageCatalogue::kMaxFileBytes + 1);
    if (bytes.size() > MessageCatalogue::kMaxFileBytes) {
        bytes.truncate(bytes.lastIndexOf('\n', MessageCatalogue::kMaxFileBytes - 1) + 1);
    }
    return bytes;
}

class Parser {
public:
    explicit Parser(QHash<quint64, QString>& texts) : m_texts(texts) {}

    void ReadLine(QByteArrayView raw) {
        if (raw.size() > MessageCatalogue::kMaxLineBytes) {
            return;
        }
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        m_decoder.resetState();
        const QString line = m_decoder.decode(raw);
        if (m_decoder.hasError() || HasControlCharacters(line)) {
            return;
        }
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';')) {
            return;
        }
        if (trimmed.startsWith(u'[')) {
            ReadSectionHeader(trimmed);
            return;
        }
        ReadEntry(trimmed);
    }

private:
    void ReadSectionHeader(QStringView line) {
        m_section = kNoSection;
        if (!line.endsWith(u']')) {
            return;
        }
        const auto id = ReadDecimal(line.sliced(1, line.size() - 2).trimmed());
        if (id && *id >= 1 && *id <= kMaxLanguageId) {
            m_section = static_cast<quint32>(*id);
        }
    }

    void ReadEntry(QStringView line) {
        const qsizetype equals = line.indexOf(u'=');
        if (m_section == kNoSection || equals < 0) {
            return;
        }
        const auto number = ReadDecimal(line.first(equals).trimmed());
        if (!number || *number > 0xFFFFFFFFu) {
            return;
        }
        auto text = Unescape(line.sliced(equals + 1).trimmed());
        if (!text) {
            return;
        }
        m_texts.insert(Key(static_cast<quint32>(*number), m_section), *std::move(text));
    }

    QHash<quint64, QString>& m_texts;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringConverter::Flag::Stateless};
    quint32 m_section = kNoSection;
};

}  // namespace

bool MessageCatalogue::Load(const QString& path) {
    m_texts.clear();
    m_loaded = false;
    // Only a regular file: a FIFO would block the start-up and a device never ends.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray bytes = ReadCapped(file);
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) {
        rest = rest.sliced(3);
    }
    Parser parser(m_texts);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        parser.ReadLine(end < 0 ? rest : rest.first(end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
    m_loaded = true;
    return true;
}

QString MessageCatalogue::Text(quint32 number, quint32 languageId) const {
    return m_texts.value(Key(number, languageId));
}

QString MessageCatalogue::Format(quint32 number, quint32 languageId,
                                 const QStringList& inserts) const {
    return ExpandInserts(Text(number, languageId), inserts);
}

QString MessageCatalogue::Format(quint32 number, quint32 languageId, quint32 argument) const {
    return Format(number, languageId, QStringList{QString::number(argument)});
}

QString ExpandInserts(const QString& text, const QStringList& inserts) {
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'%' || i + 1 == size) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next >= u'1' && next <= u'9') {
            qsizetype index = next.unicode() - u'0';
            if (i + 1 < size && text[i + 1] >= u'0' && text[i + 1] <= u'9') {
                index = index * 10 + (text[++i].unicode() - u'0');
            }
            // "%1!d!": the inserts are text already, so the printf form has nothing to do.
            if (i + 1 < size && text[i + 1] == u'!') {
                const qsizetype close = text.indexOf(u'!', i + 2);
                if (close > 0) {
                    i = close;
                }
            }
            if (index <= inserts.size()) {
                out += inserts[index - 1];
            }
        } else if (next == u'0') {
            break;
        } else if (next == u'n') {
            out += u'\n';
        } else {
            out += next;
        }
    }
    return out;
}

}  // namespace platform
