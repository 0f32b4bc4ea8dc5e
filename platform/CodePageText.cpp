#include "platform/CodePageText.h"

#include <memory>
#include <optional>
#include <vector>

#include <QByteArrayView>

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

// One decoder and one encoder per code page and thread, made on first use: making one looks the
// converter up by name, which cost more than the conversion of a field. A converter's error flag
// survives resetState(), so one that failed is replaced by a fresh one before it is used again.
// Each stays where it was made: Qt before 6.7.1 loses the errors of a converter that was moved
// (CVE-2024-33861), so they live on the heap and are never moved or assigned.
template <typename Converter>
class ConverterCache {
public:
    Converter& For(std::uint32_t codePage) {
        for (Entry& entry : m_entries) {
            if (entry.codePage == codePage) {
                if (entry.converter->hasError()) {
                    entry.converter = Make(codePage);
                }
                return *entry.converter;
            }
        }
        m_entries.push_back(Entry{codePage, Make(codePage)});
        return *m_entries.back().converter;
    }

private:
    struct Entry {
        std::uint32_t codePage;
        std::unique_ptr<Converter> converter;
    };

    static std::unique_ptr<Converter> Make(std::uint32_t codePage) {
        return std::make_unique<Converter>(ConverterName(codePage).constData(),
                                           QStringConverter::Flag::Stateless);
    }

    // A process uses one or two code pages: a short list searched in order is quickest.
    std::vector<Entry> m_entries;
};

// A conversion with the thread's converter of the code page: nothing when the code page is not
// known, otherwise the result and in `clean` whether every character converted.
std::optional<QString> Decode(std::string_view bytes, std::uint32_t codePage, bool& clean) {
    thread_local ConverterCache<QStringDecoder> decoders;
    QStringDecoder& decoder = decoders.For(codePage);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    clean = !decoder.hasError();
    return text;
}

std::optional<QByteArray> Encode(const QString& text, std::uint32_t codePage, bool& clean) {
    thread_local ConverterCache<QStringEncoder> encoders;
    QStringEncoder& encoder = encoders.For(codePage);
    if (!encoder.isValid()) {
        return std::nullopt;
    }
    QByteArray bytes = encoder.encode(text);
    clean = !encoder.hasError();
    return bytes;
}

std::string UnknownCodePage(std::uint32_t codePage) {
    return "code page " + std::to_string(codePage) + " is not known";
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
    bool clean = false;
    return Decode({}, codePage, clean).has_value();
}

std::optional<QString> DecodeCodePage(std::string_view bytes, std::uint32_t codePage,
                                      ConversionError* error) {
    bool clean = false;
    std::optional<QString> text = Decode(bytes, codePage, clean);
    if (!text) {
        if (error) {
            error->message = UnknownCodePage(codePage);
        }
        return std::nullopt;
    }
    if (clean) {
        return text;
    }
    if (error) {
        // Find the first character that fails on its own, for a message that points at it.
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            const std::size_t len = CharLengthAt(bytes, pos, codePage);
            bool fine = false;
            Decode(bytes.substr(pos, len), codePage, fine);
            if (!fine) {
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
    bool clean = false;
    std::optional<QString> text = Decode(bytes, codePage, clean);
    clean = clean && text.has_value();
    if (ok) {
        *ok = clean;
    }
    if (clean) {
        return *std::move(text);
    }
    // Decode character by character so that each bad one becomes exactly one U+FFFD.
    QString out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t len = CharLengthAt(bytes, pos, codePage);
        bool fine = false;
        std::optional<QString> part = Decode(bytes.substr(pos, len), codePage, fine);
        if (part && fine) {
            out += *part;
        } else {
            out += QChar(QChar::ReplacementCharacter);
        }
        pos += len;
    }
    return out;
}

std::optional<std::string> EncodeCodePage(const QString& text, std::uint32_t codePage,
                                          ConversionError* error) {
    bool clean = false;
    const std::optional<QByteArray> bytes = Encode(text, codePage, clean);
    if (!bytes) {
        if (error) {
            error->message = UnknownCodePage(codePage);
        }
        return std::nullopt;
    }
    if (clean) {
        return std::string(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    }
    if (error) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, len);
            bool fine = false;
            Encode(ch, codePage, fine);
            if (!fine) {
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
