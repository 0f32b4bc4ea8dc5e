#include <optional>
#include <ostream>

#include "book/BookText.h"
#include "cli/BookFiles.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "cli/DumpJson.h"
#include "cli/ExitCode.h"

namespace cli {
namespace {

// "all" is no side: the whole book.
bool ParseSide(const std::string& text, std::optional<book::Side>& side) {
    if (text == "all") {
        side = std::nullopt;
    } else if (text == "mail") {
        side = book::Side::Mail;
    } else if (text == "pc") {
        side = book::Side::Pc;
    } else {
        return false;
    }
    return true;
}

// The texts of one record, decoded in the order the warning of bytes that do not decode has
// always named them, then written with the keys in order of their names.
class DumpWriter {
public:
    DumpWriter(DisplayDecoder& text, bool withPasswords, DumpJson& json)
        : m_text(text), m_withPasswords(withPasswords), m_json(json) {}

    // A PC group's password is a secret of the scanner's users: shown only when asked for.
    void Entry(const book::EntryView& entry) {
        const auto where = [&entry](const char* field) {
            return [field, &entry] {
                return std::string(field) + " of entry " + std::to_string(entry.regNo);
            };
        };
        m_text.DecodeUtf8(entry.name, m_name, where("name"));
        m_text.DecodeUtf8(entry.address, m_address, where("address"));
        if (m_withPasswords) {
            m_text.DecodeUtf8(entry.password, m_password, where("password"));
        }
        m_text.DecodeUtf8(entry.comment, m_comment, where("comment"));
        m_text.DecodeUtf8(entry.name2, m_name2, where("name2"));
        m_json.Item().BeginObject();
        m_json.Key("address").String(m_address);
        m_json.Key("comment").String(m_comment);
        m_json.Key("folderNo").Number(entry.folderNo);
        m_json.Key("kind").Number(entry.kind);
        m_json.Key("name").String(m_name);
        m_json.Key("name2").String(m_name2);
        if (m_withPasswords) {
            m_json.Key("password").String(m_password);
        }
        m_json.Key("regNo").Number(entry.regNo);
        m_json.End();
    }

    void Group(const book::BookText& book, const book::GroupView& group) {
        const std::string of = " of group " + std::to_string(group.regNo);
        m_json.Item().BeginObject();
        m_json.Key("kind").Number(group.kind);
        m_json.Key("memberCount").Number(group.memberCount);
        m_json.Key("members").BeginArray();
        // A group read from a file holds its members in its first slots.
        for (int slot = 0; slot < group.memberCount; ++slot) {
            const book::MemberView& member = book.MemberAt(group, slot);
            const auto where = [&of, slot](const char* field) {
                return [field, &of, slot] {
                    return std::string(field) + " of member " + std::to_string(slot) + of;
                };
            };
            m_text.DecodeUtf8(member.name, m_name, where("name"));
            m_text.DecodeUtf8(member.address, m_address, where("address"));
            m_text.DecodeUtf8(member.folderNo, m_folderNo, where("folderNo"));
            m_text.DecodeUtf8(member.name2, m_name2, where("name2"));
            m_json.Item().BeginObject();
            m_json.Key("address").String(m_address);
            m_json.Key("folderNo").String(m_folderNo);
            m_json.Key("name").String(m_name);
            m_json.Key("name2").String(m_name2);
            m_json.Key("slot").Number(slot);
            m_json.End();
        }
        m_json.End();
        if (m_withPasswords) {
            m_text.DecodeUtf8(group.password, m_password, [&of] { return "password" + of; });
            m_json.Key("password").String(m_password);
        }
        m_json.Key("regNo").Number(group.regNo);
        m_json.End();
    }

private:
    DisplayDecoder& m_text;
    bool m_withPasswords;
    DumpJson& m_json;
    // Room reused from field to field.
    std::string m_name, m_address, m_folderNo, m_password, m_comment, m_name2;
};

}  // namespace

int RunDump(const CommandContext& context, const std::vector<std::string>& args) {
    CommandArgs parsed;
    std::string error;
    if (!ParseCommandArgs(args, {"--side"}, parsed, error, {"--passwords"})) {
        return context.UsageError("dump: " + error);
    }
    if (parsed.positional.size() != 1) {
        return context.UsageError("dump needs exactly one FILE");
    }
    std::optional<book::Side> side;
    if (const auto sideText = parsed.Option("--side"); sideText && !ParseSide(*sideText, side)) {
        return context.UsageError("dump: --side is mail, pc or all, not \"" + *sideText + "\"");
    }
    const std::string& path = parsed.positional.front();
    if (!IsReadableInput(path)) {
        return context.UsageError(CannotReadText(path));
    }
    const bool withPasswords = parsed.Has("--passwords");

    book::BookText book;
    ReadBookText(path, side, book::EditionOf(context.options.languageId), book);

    DisplayDecoder text(context.options.codePage);
    DumpJson json;
    // Decoded text is longer than the book's bytes, and the layout adds more.
    json.Reserve(4 * book.Bytes().Text().size() + 64);
    DumpWriter writer(text, withPasswords, json);
    json.BeginObject().Key("entries").BeginArray();
    for (const book::EntryView& entry : book.Entries()) {
        writer.Entry(entry);
    }
    json.End().Key("groups").BeginArray();
    for (const book::GroupView& group : book.Groups()) {
        writer.Group(book, group);
    }
    json.End().End();

    context.out.write(json.Text().data(), static_cast<std::streamsize>(json.Text().size()));
    if (const auto shared = SharedGroupNumbers(book.Entries()); !shared.empty()) {
        context.Warn("warning: a mail group and a PC group share number " +
                     std::to_string(shared.front()) + "; their members are shown merged");
    }
    if (text.HadInvalidBytes()) {
        context.Warn(text.Warning());
    }
    return kExitOk;
}

}  // namespace cli
