#include "book/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "book/BookPass.h"
#include "book/LineKey.h"
#include "book/SharedDataFile.h"
#include "platform/AtomicFile.h"
#include "platform/CRuntime.h"
#include "platform/ProcessLocale.h"
#include "platform/TextFile.h"

namespace book {
namespace {

using pass::IsGroupKind;

// Makes sure the all-users copy of the data file exists, as every count and write does.
void TouchSharedDataFile() {
    const int kind = GetOsKind();
    if (kind == 1 || kind == 2) {
        EnsureSharedDataFile("address.dat", platform::TextFile::Mode::ReadWriteExisting);
    }
}

// The lines of a source handed over one at a time, as one text: no line holds a line end, so
// each one ended with an LF splits into the same lines again.
void CollectLines(platform::LineSource& lines, BookBytes& bytes) {
    bytes.Clear();
    std::string_view line;
    while (lines.ReadLineView(line)) {
        bytes.AppendLine(line);
    }
}

// A side counts its entry lines; no side, every line that is not ignored.
class CountSink {
public:
    explicit CountSink(std::optional<Side> side)
        : m_wanted(!side                 ? LineKey::Other
                   : *side == Side::Mail ? LineKey::Mail
                                         : LineKey::Pc) {}

    void Line(LineKey key, pass::Fields& /*fields*/, pass::SecondName /*rule*/) {
        m_count += m_wanted == LineKey::Other || key == m_wanted ? 1 : 0;
    }
    int Count() const { return m_count; }

private:
    LineKey m_wanted;
    int m_count = 0;
};

class MemberLineSink {
public:
    void Line(LineKey key, pass::Fields& /*fields*/, pass::SecondName /*rule*/) {
        m_count += key == LineKey::MailMember || key == LineKey::PcMember ? 1 : 0;
    }
    int Count() const { return m_count; }

private:
    int m_count = 0;
};

// ReadBook: the side's entries into the room there is (or, given a vector, every one of them),
// every member line into the table. Texts are copied only into what is kept: an entry beyond the
// room is not even split into fields, and a member the table refuses keeps nothing.
class ReadSink {
public:
    ReadSink(GroupTable& groups, std::optional<Side> side, std::span<AddressEntry> entries,
             TextArena& arena, std::vector<AddressEntry>* growing = nullptr)
        : m_groups(groups), m_side(side), m_entries(entries), m_arena(arena), m_growing(growing) {}

    void Line(LineKey key, pass::Fields& fields, pass::SecondName rule) {
        // A group made by a member line before its entry line has no password yet.
        static const std::string kNoPassword;
        static const GroupMember kNoMember;
        if (key == LineKey::Mail || key == LineKey::Pc) {
            if (!pass::WantsSide(key, m_side) ||
                (m_growing == nullptr && m_stored >= m_entries.size())) {
                return;
            }
            EntryView view;
            pass::ReadEntry(key, fields, rule, view);
            AddressEntry& entry =
                m_growing != nullptr ? m_growing->emplace_back() : m_entries[m_stored];
            ++m_stored;
            view.CopyTo(entry);
            if (IsGroupKind(entry.kind)) {
                m_groups.AddGroupMember(entry.regNo, entry.kind,
                                        entry.kind == PcGroup ? entry.password : kNoPassword,
                                        kNoMember);
            }
        } else if (key == LineKey::MailMember || key == LineKey::PcMember) {
            MemberView member;
            pass::ReadMemberHead(fields, member);
            m_groups.AddGroupMember(member.groupRegNo, member.kind, kNoPassword, member.name,
                                    [&](GroupMember& slot) {
                                        pass::ReadMemberTail(key, fields, rule, member);
                                        slot.address.assign(member.address);
                                        slot.folderNo.assign(member.folderNo);
                                        slot.name2.assign(member.name2);
                                    });
        }
        // Whatever the line made is copied by now.
        if (!m_arena.Empty()) {
            m_arena.Clear();
        }
    }
    int Stored() const { return static_cast<int>(m_stored); }

private:
    GroupTable& m_groups;
    std::optional<Side> m_side;
    std::span<AddressEntry> m_entries;
    TextArena& m_arena;
    std::vector<AddressEntry>* m_growing;
    std::size_t m_stored = 0;
};

template <typename Sink>
void RunPass(const BookBytes& bytes, Edition edition, Sink& sink) {
    TextArena arena;
    pass::ReadLines(bytes.Text(), edition, arena, sink);
}

// The writer's lines, for entries and members that own their texts and for views alike.
template <typename Entry>
void AppendEntryLine(std::string& out, const Entry& entry, bool japanese,
                     const DataFile::MessageCallback& message) {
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
        if (message) {
            message("Error: Unsupported Addr Type");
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
    if (japanese) {
        out += ',';
        out += entry.name2;
    }
    out += "\r\n";
}

std::string MemberPrefix(int kind, std::int32_t groupRegNo) {
    return std::string(kind == MailGroup ? "[MAIL_ADDR_GM]=4," : "[PC_ADDR_GM]=6,") +
           std::to_string(groupRegNo) + ",";
}

template <typename Member>
void AppendMemberLine(std::string& out, std::string_view prefix, const Member& member,
                      bool japanese) {
    out += prefix;
    out += member.name;
    out += ',';
    out += member.address;
    out += ',';
    out += member.folderNo;
    if (japanese) {
        out += ',';
        out += member.name2;
    }
    out += "\r\n";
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
    BookBytes bytes;
    if (!OpenForReading(path, bytes)) {
        return 0;
    }
    CountSink sink(side);
    RunPass(bytes, m_groups.GetEdition(), sink);
    return sink.Count();
}

int DataFile::Count(platform::LineSource& lines, std::optional<Side> side) const {
    BookBytes bytes;
    CollectLines(lines, bytes);
    CountSink sink(side);
    RunPass(bytes, m_groups.GetEdition(), sink);
    return sink.Count();
}

int DataFile::CountMemberLines(const std::string& path) const {
    BookBytes bytes;
    if (!OpenForReading(path, bytes)) {
        return 0;
    }
    MemberLineSink sink;
    RunPass(bytes, m_groups.GetEdition(), sink);
    return sink.Count();
}

int DataFile::Read(const std::string& path, std::optional<Side> side,
                   std::span<AddressEntry> entries) const {
    BookBytes bytes;
    if (!OpenForReading(path, bytes)) {
        return 0;
    }
    return Read(bytes, side, entries);
}

int DataFile::Read(platform::LineSource& lines, std::optional<Side> side,
                   std::span<AddressEntry> entries) const {
    BookBytes bytes;
    CollectLines(lines, bytes);
    return Read(bytes, side, entries);
}

int DataFile::Read(const BookBytes& bytes, std::optional<Side> side,
                   std::span<AddressEntry> entries) const {
    // Read to the end even when the entries are full: member lines of the last groups follow
    // their entry lines.
    TextArena arena;
    ReadSink sink(m_groups, side, entries, arena);
    pass::ReadLines(bytes.Text(), m_groups.GetEdition(), arena, sink);
    return sink.Stored();
}

int DataFile::ReadBook(const std::string& path, Side side,
                       std::vector<AddressEntry>& entries) const {
    entries.clear();
    BookBytes bytes;
    if (!OpenForReading(path, bytes)) {
        return 0;
    }
    TextArena arena;
    ReadSink sink(m_groups, side, {}, arena, &entries);
    pass::ReadLines(bytes.Text(), m_groups.GetEdition(), arena, sink);
    return sink.Stored();
}

bool DataFile::ReadBookText(const std::string& path, std::optional<Side> side,
                            BookText& text) const {
    const bool read = OpenForReading(path, text.Bytes());
    text.Parse(m_groups.GetEdition(), side);
    return read;
}

int DataFile::WriteGroupMembers(std::string& out, int kind, std::int32_t groupRegNo) const {
    const int count = m_groups.GetGroupMemberCount(groupRegNo);
    if (count <= 0) {
        return 0;
    }
    const std::string prefix = MemberPrefix(kind, groupRegNo);
    const bool japanese = m_groups.GetEdition() == Edition::Japanese;
    std::array<GroupMember, kMaxMembers> members;
    const int got = m_groups.GetGroupMembers(groupRegNo, count, members);
    for (int i = 0; i < got; ++i) {
        AppendMemberLine(out, prefix, members[static_cast<std::size_t>(i)], japanese);
    }
    return got;
}

std::string DataFile::FormatBook(std::span<const AddressEntry> entries) const {
    const bool japanese = m_groups.GetEdition() == Edition::Japanese;
    std::string out = HeaderText(m_groups.GetEdition());
    for (const AddressEntry& entry : entries) {
        AppendEntryLine(out, entry, japanese, m_message);
        if (IsGroupKind(entry.kind)) {
            WriteGroupMembers(out, entry.kind, entry.regNo);
        }
    }
    return out;
}

std::string DataFile::FormatBook(const BookText& text) const {
    const bool japanese = m_groups.GetEdition() == Edition::Japanese;
    std::string out = HeaderText(m_groups.GetEdition());
    out.reserve(text.Bytes().Text().size() + out.size());
    for (const EntryView& entry : text.Entries()) {
        AppendEntryLine(out, entry, japanese, m_message);
        if (!IsGroupKind(entry.kind)) {
            continue;
        }
        const GroupView* group = text.FindGroup(entry.regNo);
        if (group == nullptr || group->memberCount <= 0) {
            continue;
        }
        const std::string prefix = MemberPrefix(entry.kind, entry.regNo);
        for (int slot = 0; slot < group->memberCount; ++slot) {
            AppendMemberLine(out, prefix, text.MemberAt(*group, slot), japanese);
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

bool DataFile::OpenForReading(const std::string& path, BookBytes& bytes) const {
    const auto copy = m_copies.find(path);
    if (copy == m_copies.end()) {
        return bytes.Open(path);
    }
    return bytes.Adopt(platform::OpenSameFile(path, copy->second, O_RDONLY));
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
