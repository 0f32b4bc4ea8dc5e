#include <optional>
#include <ostream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "book/CAddrConfigDoc.h"
#include "cli/BookFiles.h"
#include "cli/CliText.h"
#include "cli/Command.h"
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

// A PC group's password is a secret of the scanner's users: shown only when asked for.
QJsonObject EntryJson(const book::AddressEntry& entry, DisplayDecoder& text, bool withPasswords) {
    const std::string of = " of entry " + std::to_string(entry.regNo);
    QJsonObject json;
    json["kind"] = entry.kind;
    json["regNo"] = entry.regNo;
    json["name"] = text.Decode(entry.name, "name" + of);
    json["address"] = text.Decode(entry.address, "address" + of);
    json["folderNo"] = entry.folderNo;
    if (withPasswords) {
        json["password"] = text.Decode(entry.password, "password" + of);
    }
    json["comment"] = text.Decode(entry.comment, "comment" + of);
    json["name2"] = text.Decode(entry.name2, "name2" + of);
    return json;
}

QJsonObject GroupJson(const book::GroupRecord& record, DisplayDecoder& text, bool withPasswords) {
    const std::string group = " of group " + std::to_string(record.regNo);
    QJsonArray members;
    for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
        const book::GroupMember& member = record.members[slot];
        if (!member.InUse()) {
            continue;
        }
        const std::string of = " of member " + std::to_string(slot) + group;
        QJsonObject json;
        json["slot"] = static_cast<int>(slot);
        json["name"] = text.Decode(member.name, "name" + of);
        json["address"] = text.Decode(member.address, "address" + of);
        json["folderNo"] = text.Decode(member.folderNo, "folderNo" + of);
        json["name2"] = text.Decode(member.name2, "name2" + of);
        members.append(json);
    }
    QJsonObject json;
    json["regNo"] = record.regNo;
    json["kind"] = record.kind;
    json["memberCount"] = record.memberCount;
    if (withPasswords) {
        json["password"] = text.Decode(record.password, "password" + group);
    }
    json["members"] = members;
    return json;
}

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

    CAddrConfigDoc doc(book::EditionOf(context.options.languageId));
    const std::vector<book::AddressEntry> entries = LoadBook(doc, path, side);

    DisplayDecoder text(context.options.codePage);
    QJsonArray entryArray;
    for (const book::AddressEntry& entry : entries) {
        entryArray.append(EntryJson(entry, text, withPasswords));
    }
    QJsonArray groupArray;
    for (const book::GroupRecord& record : doc.GroupTable().Records()) {
        if (record.regNo != 0) {
            groupArray.append(GroupJson(record, text, withPasswords));
        }
    }
    QJsonObject root;
    root["entries"] = entryArray;
    root["groups"] = groupArray;

    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    context.out.write(json.constData(), json.size());
    if (const auto shared = SharedGroupNumbers(entries); !shared.empty()) {
        context.Warn("warning: a mail group and a PC group share number " +
                     std::to_string(shared.front()) + "; their members are shown merged");
    }
    if (text.HadInvalidBytes()) {
        context.Warn(text.Warning());
    }
    return kExitOk;
}

}  // namespace cli
