#include "platform/TextEncoding.h"

#include <unicode/ucsdet.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/MultiByte.h"

namespace platform {
namespace {

// The detector reads its whole sample at once; this much of the lines with non-ASCII bytes tells
// it as much as a whole file would.
constexpr std::size_t kSampleBytes = 64 * 1024;
constexpr std::size_t kSampleLineBytes = 1024;
// Below this the detector is guessing.
constexpr int kSureConfidence = 50;

}  // namespace

bool HasNonAscii(std::string_view bytes) {
    // Eight bytes at a time: most files are ASCII almost throughout.
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        if ((word & 0x8080808080808080ULL) != 0) {
            return true;
        }
    }
    return std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string_view WholeUtf8(std::string_view text) {
    std::size_t at = text.size();
    std::size_t trailing = 0;
    while (at > 0 && trailing < 3 && (static_cast<unsigned char>(text[at - 1]) & 0xC0) == 0x80) {
        --at;
        ++trailing;
    }
    if (at == 0) {
        return text;
    }
    const auto lead = static_cast<unsigned char>(text[at - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > trailing + 1 ? text.substr(0, at - 1) : text;
}

std::optional<CharsetGuess> GuessCharset(std::string_view sample) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status),
                                                                              &ucsdet_close);
    if (U_FAILURE(status) || !detector) {
        return std::nullopt;
    }
    ucsdet_setText(detector.get(), sample.data(),
                   static_cast<std::int32_t>(std::min<std::size_t>(sample.size(), 0x7FFFFFFF)),
                   &status);
    const UCharsetMatch* match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || match == nullptr) {
        return std::nullopt;
    }
    const char* name = ucsdet_getName(match, &status);
    const std::int32_t confidence = ucsdet_getConfidence(match, &status);
    if (U_FAILURE(status) || name == nullptr) {
        return std::nullopt;
    }
    return CharsetGuess{name, confidence};
}

TextEncodingSurvey::TextEncodingSurvey(std::uint32_t codePage)
    : m_codePage(codePage), m_utf8(QStringConverter::Utf8) {}

void TextEncodingSurvey::Feed(std::string_view bytes) {
    if (m_byteOrderMark || bytes.empty()) {
        return;
    }
    if (m_start.size() < kUtf8ByteOrderMark.size()) {
        m_start.append(bytes.substr(0, kUtf8ByteOrderMark.size() - m_start.size()));
        if (m_start == kUtf8ByteOrderMark) {
            m_byteOrderMark = true;
            return;
        }
    }
    const bool nonAscii = HasNonAscii(bytes);
    m_nonAscii = m_nonAscii || nonAscii;
    if (nonAscii && !m_utf8.hasError()) {
        m_scratch.resize(m_utf8.requiredSpace(static_cast<qsizetype>(bytes.size())));
        m_utf8.appendToBuffer(m_scratch.data(), QByteArrayView(bytes.data(), bytes.size()));
        m_longSequence = m_longSequence || std::any_of(bytes.begin(), bytes.end(), [](char c) {
                             return static_cast<unsigned char>(c) >= 0xE0;
                         });
    } else if (!nonAscii && !m_utf8.hasError()) {
        // ASCII after a lead byte is an invalid sequence; the decoder has to see it.
        m_scratch.resize(m_utf8.requiredSpace(1));
        m_utf8.appendToBuffer(m_scratch.data(), QByteArrayView(bytes.data(), 1));
    }
    if (m_sample.size() < kSampleBytes) {
        KeepSample(bytes, nonAscii);
    }
}

void TextEncodingSurvey::KeepSample(std::string_view bytes, bool nonAscii) {
    const auto keep = [this](std::string_view part) {
        if (m_line.size() < kSampleLineBytes) {
            m_line.append(part.substr(0, kSampleLineBytes - m_line.size()));
        }
    };
    if (!nonAscii) {
        // The lines between the piece's first line end and its last are ASCII: not sampled.
        const std::size_t first = bytes.find('\n');
        if (first == std::string_view::npos) {
            keep(bytes);
            return;
        }
        keep(bytes.substr(0, first));
        EndSampleLine();
        keep(bytes.substr(bytes.rfind('\n') + 1));
        return;
    }
    for (;;) {
        const std::size_t end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        m_lineNonAscii = m_lineNonAscii || HasNonAscii(part);
        keep(part);
        if (end == std::string_view::npos) {
            return;
        }
        EndSampleLine();
        bytes.remove_prefix(end + 1);
        if (m_sample.size() >= kSampleBytes) {
            return;
        }
    }
}

void TextEncodingSurvey::EndSampleLine() {
    if (m_lineNonAscii && m_sample.size() < kSampleBytes) {
        m_sample.append(WholeUtf8(m_line));
        m_sample += '\n';
    }
    m_line.clear();
    m_lineNonAscii = false;
}

TextEncoding TextEncodingSurvey::Decide() {
    if (m_byteOrderMark) {
        return TextEncoding::Utf8;
    }
    if (!m_nonAscii) {
        return TextEncoding::CodePage;  // the same bytes either way
    }
    // A sequence still open at the end is invalid too.
    m_scratch.resize(m_utf8.requiredSpace(1));
    m_utf8.appendToBuffer(m_scratch.data(), QByteArrayView("\n", 1));
    if (m_utf8.hasError()) {
        return TextEncoding::CodePage;
    }
    if (IsDoubleByteCodePage(m_codePage) && !m_longSequence) {
        return TextEncoding::CodePage;
    }
    EndSampleLine();
    const std::optional<CharsetGuess> guess = GuessCharset(m_sample);
    return guess && guess->name == "UTF-8" && guess->confidence >= kSureConfidence
               ? TextEncoding::Utf8
               : TextEncoding::CodePage;
}

}  // namespace platform
