#include "cli/CliText.h"

#include <QByteArray>
#include <QStringDecoder>

#include "platform/CodePageText.h"

namespace cli {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::string> ArgumentToCodePage(std::string_view utf8, std::uint32_t codePage,
                                              std::string& error) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text =
        decoder.decode(QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (decoder.hasError()) {
        error = "the text is not valid UTF-8";
        return std::nullopt;
    }
    platform::ConversionError conversion;
    std::optional<std::string> bytes = platform::EncodeCodePage(text, codePage, &conversion);
    if (!bytes) {
        error = conversion.message;
    }
    return bytes;
}

std::optional<std::string> ParseHexBytes(std::string_view hex, std::string& error) {
    std::string bytes;
    std::size_t i = 0;
    while (i < hex.size()) {
        if (IsBlank(hex[i])) {
            ++i;
            continue;
        }
        const int high = HexDigit(hex[i]);
        const int low = i + 1 < hex.size() ? HexDigit(hex[i + 1]) : -1;
        if (high < 0 || low < 0) {
            error = "--hex needs pairs of hex digits, as in \"8140\" or \"81 40\"";
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

QString DisplayDecoder::Decode(std::string_view bytes, const std::string& where) {
    bool ok = true;
    QString text = platform::DecodeForDisplay(bytes, m_codePage, &ok);
    if (!ok) {
        if (m_invalidFields++ == 0) {
            m_firstInvalid = where;
        }
    }
    return text;
}

std::string DisplayDecoder::Warning() const {
    return "warning: " + std::to_string(m_invalidFields) +
           (m_invalidFields == 1 ? " field holds" : " fields hold") +
           " bytes not valid in code page " + std::to_string(m_codePage) +
           ", shown as U+FFFD (first: " + m_firstInvalid + ")";
}

std::string ToUtf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace cli
