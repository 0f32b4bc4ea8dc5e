#include "platform/LanguageResources.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

#include "platform/ModulePath.h"

namespace platform {

namespace {

constexpr qsizetype kMaxKeyBytes = 256;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '_' || c == '.' || c == '-';
}

QByteArrayView Trimmed(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The escapes are undone on bytes, before decoding, so that a fault can never come from the
// decoder's view of a half character.
bool Unescape(QByteArrayView raw, QByteArray& out) {
    out.clear();
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
            out.append(c);
            continue;
        }
        if (++i == raw.size()) {
            return false;
        }
        switch (raw[i]) {
            case 'n':
                out.append('\n');
                break;
            case 't':
                out.append('\t');
                break;
            case '\\':
                out.append('\\');
                break;
            default:
                return false;
        }
    }
    return true;
}

bool HasControlChars(QByteArrayView line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

// One key=value line, or a fault. Blank and comment lines give an empty key.
bool ParseLine(QByteArrayView line, QString& key, QString& value) {
    key.clear();
    if (line.size() > kMaxResourceLineBytes || HasControlChars(line)) {
        return false;
    }
    const QByteArrayView content = Trimmed(line);
    if (content.isEmpty() || content.front() == '#') {
        return true;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) {
        return false;
    }
    const QByteArrayView rawKey = Trimmed(line.first(equals));
    if (rawKey.isEmpty() || rawKey.size() > kMaxKeyBytes ||
        !std::all_of(rawKey.begin(), rawKey.end(), IsKeyChar)) {
        return false;
    }
    QByteArray bytes;
    if (!Unescape(line.sliced(equals + 1), bytes)) {
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        return false;
    }
    key = QString::fromLatin1(rawKey);
    value = std::move(decoded);
    return true;
}

QString IdKey(const char* prefix, int id) {
    return QString::fromLatin1(prefix) + QString::number(id);
}

}  // namespace

ResourceTextsRead ParseResourceTexts(QByteArrayView bytes, ResourceTexts& texts) {
    ResourceTextsRead read;
    const bool cut = bytes.size() > kMaxResourceFileBytes;
    if (cut) {
        // Only whole lines of the allowed part count; the cut one is where reading stopped.
        bytes = bytes.first(kMaxResourceFileBytes);
        bytes = bytes.first(bytes.lastIndexOf('\n') + 1);
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    qsizetype lineNumber = 0;
    qsizetype start = 0;
    QString key;
    QString value;
    while (start < bytes.size()) {
        ++lineNumber;
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (!ParseLine(line, key, value)) {
            read.faultLine = lineNumber;
            return read;
        }
        if (!key.isEmpty()) {
            if (read.keys == kMaxResourceKeys) {
                read.faultLine = lineNumber;
                return read;
            }
            texts.insert(key, value);
            ++read.keys;
        }
        start = next;
    }
    if (cut) {
        read.faultLine = lineNumber + 1;
        return read;
    }
    read.complete = true;
    return read;
}

ResourceTextsRead ReadResourceTexts(QIODevice& device, ResourceTexts& texts) {
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
        return {};
    }
    if (!device.isReadable()) {
        return {};
    }
    // One byte past the cap tells an over-long input from one that fills it exactly.
    const QByteArray bytes = device.read(kMaxResourceFileBytes + 1);
    return ParseResourceTexts(bytes, texts);
}

bool ReadResourceTextsFile(const QString& path, ResourceTexts& texts, ResourceTextsRead* read) {
    if (read != nullptr) {
        *read = {};
    }
    // A folder or a pipe by that name is no resource file, and opening a pipe could block.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const ResourceTextsRead result = ReadResourceTexts(file, texts);
    if (read != nullptr) {
        *read = result;
    }
    return true;
}

ResourceTextsRead LanguageResources::LoadBase(QByteArrayView bytes) {
    m_base.clear();
    return ParseResourceTexts(bytes, m_base);
}

ResourceTextsRead LanguageResources::LoadBase(QIODevice& device) {
    m_base.clear();
    return ReadResourceTexts(device, m_base);
}

bool LanguageResources::LoadBaseFile(const QString& path, ResourceTextsRead* read) {
    m_base.clear();
    return ReadResourceTextsFile(path, m_base, read);
}

bool LanguageResources::LoadLanguageFile(const QString& path, ResourceTextsRead* read) {
    m_language.clear();
    m_hasLanguageFile = ReadResourceTextsFile(path, m_language, read);
    return m_hasLanguageFile;
}

bool LanguageResources::LoadLanguageFileFrom(const QString& folder, ResourceTextsRead* read) {
    return LoadLanguageFile(QDir(folder).filePath(QString::fromLatin1(kLanguageFileName)), read);
}

bool LanguageResources::LoadLanguageFileBesideProgram(ResourceTextsRead* read) {
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        m_language.clear();
        m_hasLanguageFile = false;
        if (read != nullptr) {
            *read = {};
        }
        return false;
    }
    return LoadLanguageFileFrom(QString::fromStdString(folder), read);
}

QString LanguageResources::Text(const QString& key) const {
    const auto language = m_language.constFind(key);
    if (language != m_language.constEnd()) {
        return *language;
    }
    return m_base.value(key);
}

bool LanguageResources::Contains(const QString& key) const {
    return m_language.contains(key) || m_base.contains(key);
}

QStringList LanguageResources::Keys() const {
    QStringList keys = m_base.keys();
    for (auto it = m_language.constBegin(); it != m_language.constEnd(); ++it) {
        if (!m_base.contains(it.key())) {
            keys.append(it.key());
        }
    }
    keys.sort();
    return keys;
}

QString LanguageResources::CommandText(int commandId) const {
    return Text(IdKey("command/", commandId));
}

QString LanguageResources::ToolTip(int commandId) const {
    return Text(IdKey("toolbar/", commandId));
}

QString LanguageResources::DialogTitle(int dialogId) const {
    return Text(IdKey("dialog/", dialogId) + QStringLiteral("/title"));
}

QString LanguageResources::ControlText(int dialogId, int controlId) const {
    return Text(IdKey("dialog/", dialogId) + QLatin1Char('/') + QString::number(controlId));
}

QString LanguageResources::StringText(int stringId) const {
    return Text(IdKey("string/", stringId));
}

QList<int> LanguageResources::ControlIds(int dialogId) const {
    const QString prefix = IdKey("dialog/", dialogId) + QLatin1Char('/');
    QList<int> ids;
    for (const QString& key : Keys()) {
        if (!key.startsWith(prefix)) {
            continue;
        }
        bool isNumber = false;
        const int id = key.sliced(prefix.size()).toInt(&isNumber);
        if (isNumber) {
            ids.append(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace platform
