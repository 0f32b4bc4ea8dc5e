#include "book/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "book/FieldReader.h"
#include "book/LineKey.h"
#include "book/SharedDataFile.h"
#include "platform/AtomicFile.h"
#include "platform/CRuntime.h"
#include "platform/ProcessLocale.h"
#include "platform/TextFile.h"

namespace book {
namespace {

constexpr int kSecondNameVersion = 103;

bool IsGroupKind(unsigned kind) {
    return kind == MailGroup || kind == PcGroup;
}

// Makes sure the all-users copy of the data file exists, as every count and write does.
void TouchSharedDataFile() {
    const int kind = GetOsKind();
    if (kind == 1 || kind == 2) {
        EnsureSharedDataFile("address.dat", platform::TextFile::Mode::ReadWriteExisting);
    }
}

// How the second name of the lines that follow is read.
enum class SecondName { None, Field, CopyOfName };

SecondName SecondNameRule(Edition edition, std::int32_t version) {
    if (edition != Edition::Japanese) {
        return SecondName::None;
    }
    return version >= kSecondNameVersion ? SecondName::Field : SecondName::CopyOfName;
}

void ReadSecondName(FieldReader& fields, SecondName rule, const std::string& name,
                    std::string& name2) {
    switch (rule) {
        case SecondName::Field:
            fields.ReadTextInto(name2);
            return;
        case SecondName::CopyOfName:
            name2 = name;
            return;
        case SecondName::None:
            break;
    }
    name2.clear();
}

// Every field of the entry is set, as a fresh entry would have it, into the room it has.
void ReadEntry(LineKey key, std::string_view value, SecondName rule, AddressEntry& entry) {
    FieldReader fields(value);
    entry.kind = static_cast<std::uint16_t>(fields.ReadNumber());
    entry.regNo = fields.ReadNumber();
    fields.ReadTextInto(entry.name);
    entry.address.clear();
    entry.folderNo = 0;
    entry.password.clear();
    if (key == LineKey::Mail) {
        if (entry.kind == MailAddress) {
            fields.ReadTextInto(entry.address);
        }
    } else if (entry.kind == PcAddress) {
        fields.ReadTextInto(entry.address);
        entry.folderNo = static_cast<std::uint16_t>(fields.ReadNumber());
    } else {
        fields.ReadTextInto(entry.password);
    }
    fields.ReadTextInto(entry.comment);
    entry.checkLevel = 0;
    ReadSecondName(fields, rule, entry.name, entry.name2);
}

// Fields go straight into the member's slot; `scratch` is the reader's own, reused from line to
// line for a name whose full-width spaces had to be replaced.
void ReadMemberLine(LineKey key, std::string_view value, SecondName rule, GroupTable& groups,
                    std::string& scratch) {
    FieldReader fields(value);
    const std::int32_t kind = fields.ReadNumber();
    const std::int32_t groupRegNo = fields.ReadNumber();
    const std::string_view name = fields.ReadTextView(scratch);
    // A group made by a member line before its entry line has no password yet.
    static const std::string kNoPassword;
    groups.AddGroupMember(groupRegNo, kind, kNoPassword, name, [&](GroupMember& slot) {
        fields.ReadTextInto(slot.address);
        // Old Japanese files have no folder field on mail member lines; every other reading
        // takes the third field, so a member never inherits the folder of the line before.
        if (!(key == LineKey::MailMember && rule == SecondName::CopyOfName)) {
            fields.ReadTextInto(slot.folderNo);
        } else {
            slot.folderNo.clear();
        }
        ReadSecondName(fields, rule, slot.name, slot.name2);
    });
}

bool WantsSide(LineKey key, std::optional<Side> side) {
    if (!side) {
        return true;
    }
    return key == LineKey::Mail ? *side == Side::Mail : *side == Side::Pc;
}

}  // namespace

std::string HeaderText(Edition edition) {
    const bool japanese = edition == Edition::Japanese;
    std::string text = japanese ? kHeaderLineJa : kHeaderLine;
    text += "\r\n";
    if (japanese) {
        text += kVersionLine;
        text += "\r\n";
    }
    return text;
}

int DataFile::Count(const std::string& path, std::optional<Side> side) const {
    if (m_touchSharedFile) {
        TouchSharedDataFile();
    }
    // Counting only reads: an input that is empty or cannot be written stays as it is.
    platform::TextFile file;
    if (!OpenForReading(path, file)) {
        return 0;
    }
    return Count(file, side);
}

int DataFile::Count(platform::LineSource& lines, std::optional<Side> side) const {
    std::string_view line;
    if (!lines.ReadLineView(line)) {
        return 0;
    }
    // A side counts its entry lines; no side, every line that is not ignored.
    const LineKey wanted = !side                 ? LineKey::Other
                           : *side == Side::Mail ? LineKey::Mail
                                                 : LineKey::Pc;
    int count = 0;
    std::string_view value;
    while (lines.ReadLineView(line)) {
        if (wanted == LineKey::Other ? !IsIgnoredLine(line) : KeyOf(line, value) == wanted) {
            ++count;
        }
    }
    return count;
}

int DataFile::CountMemberLines(const std::string& path) const {
    platform::TextFile file;
    std::string_view line;
    if (!OpenForReading(path, file) || !file.ReadLineView(line)) {
        return 0;
    }
    int count = 0;
    std::string_view value;
    while (file.ReadLineView(line)) {
        const LineKey key = KeyOf(line, value);
        count += key == LineKey::MailMember || key == LineKey::PcMember ? 1 : 0;
    }
    return count;
}

int DataFile::Read(const std::string& path, std::optional<Side> side,
                   std::span<AddressEntry> entries) const {
    platform::TextFile file;
    if (!OpenForReading(path, file)) {
        return 0;
    }
    return Read(file, side, entries);
}

int DataFile::Read(platform::LineSource& lines, std::optional<Side> side,
                   std::span<AddressEntry> entries) const {
    std::string_view line;
    lines.ReadLineView(line);  // the header, whatever it holds
    std::int32_t version = 100;
    const Edition edition = m_groups.GetEdition();
    SecondName rule = SecondNameRule(edition, version);
    std::string memberName;
    const GroupMember noMember;
    std::size_t stored = 0;
    // Read to the end even when the entries are full: member lines of the last groups follow
    // their entry lines.
    while (lines.ReadLineView(line)) {
        if (IsIgnoredLine(line)) {
            continue;
        }
        std::string_view value;
        const LineKey key = KeyOf(line, value);
        if (key == LineKey::Version) {
            version = platform::Atol(value);
            rule = SecondNameRule(edition, version);
        } else if (key == LineKey::Mail || key == LineKey::Pc) {
            if (!WantsSide(key, side) || stored >= entries.size()) {
                continue;
            }
            AddressEntry& entry = entries[stored++];
            ReadEntry(key, value, rule, entry);
            if (IsGroupKind(entry.kind)) {
                m_groups.AddGroupMember(entry.regNo, entry.kind,
                                        entry.kind == PcGroup ? entry.password : std::string(),
                                        noMember);
            }
        } else if (key == LineKey::MailMember || key == LineKey::PcMember) {
            ReadMemberLine(key, value, rule, m_groups, memberName);
        }
    }
    return static_cast<int>(stored);
}

int DataFile::WriteGroupMembers(std::string& out, int kind, std::int32_t groupRegNo) const {
    const std::string prefix =
        std::string(kind == MailGroup ? "[MAIL_ADDR_GM]=4," : "[PC_ADDR_GM]=6,") +
        std::to_string(groupRegNo) + ",";
    const int count = m_groups.GetGroupMemberCount(groupRegNo);
    if (count <= 0) {
        return 0;
    }
    std::array<GroupMember, kMaxMembers> members;
    const int got = m_groups.GetGroupMembers(groupRegNo, count, members);
    for (int i = 0; i < got; ++i) {
        const GroupMember& member = members[static_cast<std::size_t>(i)];
        out += prefix;
        out += member.name;
        out += ',';
        out += member.address;
        out += ',';
        out += member.folderNo;
        if (m_groups.GetEdition() == Edition::Japanese) {
            out += ',';
            out += member.name2;
        }
        out += "\r\n";
    }
    return got;
}

std::string DataFile::FormatBook(std::span<const AddressEntry> entries) const {
    std::string out = HeaderText(m_groups.GetEdition());
    for (const AddressEntry& entry : entries) {
        const unsigned kind = entry.kind;
        if (IsGroupKind(kind)) {
            out += "\r\n";
        }
        if (kind == MailAddress || kind == MailGroup) {
            out += KeyText(LineKey::Mail);
            out += '=';
            out += std::to_string(kind);
        } else if (kind == PcAddress || kind == PcGroup) {
            out += KeyText(LineKey::Pc);
            out += '=';
            out += std::to_string(kind);
        } else if (kind < MailAddress || kind > PcGroupMember) {
            if (m_message) {
                m_message("Error: Unsupported Addr Type");
            }
        }
        // A member-line kind gets neither key nor kind either: the reader skips such a line.
        out += ',';
        out += std::to_string(entry.regNo);
        out += ',';
        out += entry.name;
        out += ',';
        if (!IsGroupKind(kind)) {
            out += entry.address;
            out += ',';
        }
        if (kind == PcAddress) {
            out += std::to_string(entry.folderNo);
            out += ',';
        } else if (kind == PcGroup) {
            out += entry.password;
            out += ',';
        }
        out += entry.comment;
        if (m_groups.GetEdition() == Edition::Japanese) {
            out += ',';
            out += entry.name2;
        }
        out += "\r\n";
        if (IsGroupKind(kind)) {
            WriteGroupMembers(out, static_cast<int>(kind), entry.regNo);
        }
    }
    return out;
}

void DataFile::TrustWorkingCopy(const std::string& path, const platform::FileIdentity& identity) {
    m_copies[path] = identity;
}

bool DataFile::OpenForReading(const std::string& path, platform::TextFile& file) const {
    const auto copy = m_copies.find(path);
    if (copy == m_copies.end()) {
        return file.Open(path, platform::TextFile::Mode::Read);
    }
    return file.Adopt(platform::OpenSameFile(path, copy->second, O_RDONLY));
}

bool DataFile::WriteBook(const std::string& path, std::span<const AddressEntry> entries) const {
    const auto copy = m_copies.find(path);
    if (copy != m_copies.end()) {
        // The name is replaced as a name: whatever was put there is never written through.
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_dev != copy->second.device || info.st_ino != copy->second.inode) {
            return false;
        }
        if (m_touchSharedFile) {
            TouchSharedDataFile();
        }
        return platform::ReplaceFileAtomically(path, FormatBook(entries), nullptr, &copy->second,
                                               platform::LinkRule::Replace);
    }
    if (!platform::IsWritableExistingFile(path)) {
        return false;
    }
    if (m_touchSharedFile) {
        TouchSharedDataFile();
    }
    return platform::ReplaceFileAtomically(path, FormatBook(entries));
}

}  // namespace book
