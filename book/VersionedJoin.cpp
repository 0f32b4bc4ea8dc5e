#include "book/VersionedJoin.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "book/DataFile.h"
#include "book/LineKey.h"
#include "platform/CRuntime.h"

namespace book {
namespace {

constexpr std::int32_t kNoVersion = 100;
constexpr std::int32_t kSecondNameVersion = 103;

std::optional<std::int32_t> VersionOf(std::string_view line) {
    std::string_view value;
    if (KeyOf(line, value) != LineKey::Version) {
        return std::nullopt;
    }
    return platform::Atol(value);
}

bool HasSecondNames(std::int32_t version) {
    return version >= kSecondNameVersion;
}

// The raw fields of a value, taken the way the reader takes them, so that writing them again with
// commas between reads the same. A number with no comma after it reads 0 and leaves the rest.
class RawFields {
public:
    explicit RawFields(std::string_view value) : m_rest(value) {}

    std::string_view Number() {
        const std::size_t comma = m_rest.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        return Take(comma);
    }
    std::string_view Text() {
        const std::size_t comma = m_rest.find(',');
        return comma == std::string_view::npos ? Take(m_rest.size()) : Take(comma);
    }

private:
    std::string_view Take(std::size_t length) {
        const std::string_view field = m_rest.substr(0, length);
        m_rest.remove_prefix(std::min(length + 1, m_rest.size()));
        return field;
    }

    std::string_view m_rest;
};

void Append(std::string& out, std::string_view field) {
    out += ',';
    out += field;
}

}  // namespace

std::string AddSecondName(std::string_view line) {
    std::string_view value;
    const LineKey key = KeyOf(line, value);
    if (key == LineKey::Other || key == LineKey::Version) {
        return std::string(line);
    }
    const bool mailEntry = key == LineKey::Mail;
    const bool pcEntry = key == LineKey::Pc;
    const bool mailMember = key == LineKey::MailMember;
    const bool pcMember = key == LineKey::PcMember;
    RawFields fields(value);
    const std::string_view kindField = fields.Number();
    std::string out(KeyText(key));
    out += '=';
    out += kindField;
    Append(out, fields.Number());  // registration number, or the member's group
    const std::string_view name = fields.Text();
    Append(out, name);
    if (mailMember || pcMember) {
        Append(out, fields.Text());  // address
        // An old mail member line has no folder number; the new one has an empty field for it.
        Append(out, mailMember ? std::string_view() : fields.Text());
    } else {
        const auto kind = static_cast<std::uint16_t>(platform::Atol(kindField));
        if (mailEntry && kind == MailAddress) {
            Append(out, fields.Text());  // address
        } else if (pcEntry && kind == PcAddress) {
            Append(out, fields.Text());    // address
            Append(out, fields.Number());  // folder number
        } else if (pcEntry) {
            Append(out, fields.Text());  // password
        }
        Append(out, fields.Text());  // comment
    }
    Append(out, name);
    return out;
}

std::string JoinVersionedCopies(const std::vector<CopyLine>& mail,
                                const std::vector<std::string>& pc) {
    // The one version line the book keeps: the first of the highest version, with its line end.
    std::int32_t highest = kNoVersion;
    std::optional<CopyLine> versionLine;
    const auto note = [&](const std::string& text, std::string_view end) {
        const std::optional<std::int32_t> version = VersionOf(text);
        if (version && (!versionLine || *version > highest)) {
            highest = std::max(highest, *version);
            versionLine = CopyLine{text, end.empty() ? std::string_view("\r\n") : end};
        }
    };
    for (std::size_t i = 1; i < mail.size(); ++i) {
        note(mail[i].text, mail[i].end);
    }
    for (std::size_t i = 1; i < pc.size(); ++i) {
        note(pc[i], "\r\n");
    }
    const bool secondNames = HasSecondNames(highest);

    std::string out;
    // Each copy's lines after its header, the version lines left out, each converted when it was
    // written at a version without second names and the book has them.
    const auto appendBody = [&](std::size_t count, const auto& textAt, const auto& endAt) {
        std::int32_t version = kNoVersion;
        for (std::size_t i = 1; i < count; ++i) {
            const std::string& text = textAt(i);
            if (const std::optional<std::int32_t> own = VersionOf(text)) {
                version = *own;
                continue;
            }
            if (secondNames && !HasSecondNames(version)) {
                out += AddSecondName(text);
            } else {
                out += text;
            }
            out += endAt(i);
        }
    };

    if (!mail.empty()) {
        // The writer puts the versioned header before a version line with second names.
        const bool versioned = secondNames && mail[0].text == kHeaderLine;
        out += versioned ? std::string_view(kHeaderLineJa) : std::string_view(mail[0].text);
        out += mail[0].end.empty() ? std::string_view("\r\n") : mail[0].end;
    }
    if (versionLine) {
        out += versionLine->text;
        out += versionLine->end;
    }
    appendBody(
        mail.size(), [&](std::size_t i) -> const std::string& { return mail[i].text; },
        [&](std::size_t i) { return mail[i].end; });
    // A mail file made by hand may lack its last line end; the PC lines must not run into it.
    if (!out.empty() && out.back() != '\n') {
        out += "\r\n";
    }
    appendBody(
        pc.size(), [&](std::size_t i) -> const std::string& { return pc[i]; },
        [](std::size_t) { return std::string_view("\r\n"); });
    return out;
}

}  // namespace book
