#include "platform/CodePageText.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/MultiByte.h"

namespace platform {
namespace {

QByteArray ConverterName(std::uint32_t codePage) {
    // The Windows variant of Shift_JIS keeps ASCII in the low half and carries the vendor rows.
    if (codePage == 932) {
        return "windows-31j";
    }
    return "windows-" + QByteArray::number(codePage);
}

// Fresh converters each time: a converter's error flag survives resetState(), so a cached one
// would fail every conversion after its first bad byte.
QStringDecoder Decoder(std::uint32_t codePage) {
    return QStringDecoder(ConverterName(codePage).constData(), QStringConverter::Flag::Stateless);
}

QStringEncoder Encoder(std::uint32_t codePage) {
    return QStringEncoder(ConverterName(codePage).constData(), QStringConverter::Flag::Stateless);
}

QByteArray View(std::string_view bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) {
            out += ' ';
        }
        out += "0x";
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace

bool IsKnownCodePage(std::uint32_t codePage) {
    return Decoder(codePage).isValid();
}

std::optional<QString> DecodeCodePage(std::string_view bytes, std::uint32_t codePage,
                                      ConversionError* error) {
    QStringDecoder decoder = Decoder(codePage);
    if (!decoder.isValid()) {
        if (error) {
            error->message = "code page " + std::to_string(codePage) + " is not known";
        }
        return std::nullopt;
    }
    QString text = decoder.decode(View(bytes));
    if (!decoder.hasError()) {
        return text;
    }
    if (error) {
        // Find the first character that fails on its own, for a message that points at it.
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t len = CharLengthAt(bytes, pos, codePage);
            QStringDecoder one = Decoder(codePage);
            const QString ignored = one.decode(View(bytes.substr(pos, len)));
            if (one.hasError()) {
                break;
            }
            pos += len;
        }
        const std::size_t len = pos < bytes.size() ? CharLengthAt(bytes, pos, codePage) : 0;
        error->message = "bytes " + Hex(bytes.substr(pos, len)) + " at offset " +
                         std::to_string(pos) + " are not valid in code page " +
                         std::to_string(codePage);
    }
    return std::nullopt;
}

QString DecodeForDisplay(std::string_view bytes, std::uint32_t codePage, bool* ok) {
    QStringDecoder decoder = Decoder(codePage);
    QString text = decoder.isValid() ? decoder.decode(View(bytes)) : QString();
    const bool clean = decoder.isValid() && !decoder.hasError();
    if (ok) {
        *ok = clean;
    }
    if (clean) {
        return text;
    }
    // Decode character by character so that each bad one becomes exactly one U+FFFD.
    QString out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t len = CharLengthAt(bytes, pos, codePage);
        QStringDecoder one = Decoder(codePage);
        QString part = one.isValid() ? one.decode(View(bytes.substr(pos, len))) : QString();
        if (!one.isValid() || one.hasError()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += part;
        }
        pos += len;
    }
    return out;
}

std::optional<std::string> EncodeCodePage(const QString& text, std::uint32_t codePage,
                                          ConversionError* error) {
    QStringEncoder encoder = Encoder(codePage);
    if (!encoder.isValid()) {
        if (error) {
            error->message = "code page " + std::to_string(codePage) + " is not known";
        }
        return std::nullopt;
    }
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    if (error) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, len);
            QStringEncoder one = Encoder(codePage);
            const QByteArray ignored = one.encode(ch);
            if (one.hasError()) {
                error->message = "the character \"" + ch.toStdString() + "\" (U+" +
                                 QString::number(ch.toUcs4().value(0), 16)
                                     .toUpper()
                                     .rightJustified(4, u'0')
                                     .toStdString() +
                                 ") cannot be written in code page " + std::to_string(codePage);
                break;
            }
            i += len;
        }
    }
    return std::nullopt;
}

}  // namespace platform
