#include "book/BookText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "book/BookPass.h"
#include "book/GroupTable.h"

namespace book {

bool BookBytes::Reserve(std::size_t size, std::size_t keep) {
    if (size <= m_room && m_data) {
        return true;
    }
    // Made without zeroing: only the bytes read and the padding are ever looked at.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[size + kPadding]);
    if (!grown) {
        return false;
    }
    if (keep > 0) {
        std::memcpy(grown.get(), m_data.get(), keep);
    }
    m_data = std::move(grown);
    m_room = size;
    return true;
}

void BookBytes::Pad() {
    std::memset(m_data.get() + m_size, 0, kPadding);
}

bool BookBytes::Adopt(int fd) {
    m_size = 0;
    m_readError = false;
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !Reserve(static_cast<std::size_t>(info.st_size), 0)) {
        if (fd >= 0) {
            ::close(fd);
        }
        Reserve(0, 0);
        if (m_data) {
            Pad();
        }
        return false;
    }
    const auto wanted = static_cast<std::size_t>(info.st_size);
    // One read unless the system hands the bytes over in parts; a file that grew since the fstat
    // is read as it was then.
    while (m_size < wanted) {
        const ssize_t got = ::read(fd, m_data.get() + m_size, wanted - m_size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // As a line reader stops: the lines read whole are kept, the one cut off is not.
            m_readError = true;
            std::size_t end = m_size;
            while (end > 0 && m_data[end - 1] != '\n' && m_data[end - 1] != '\r') {
                --end;
            }
            // A CR at the end might have had its LF still to come.
            if (end > 0 && end == m_size && m_data[end - 1] == '\r') {
                --end;
                while (end > 0 && m_data[end - 1] != '\n' && m_data[end - 1] != '\r') {
                    --end;
                }
            }
            m_size = end;
            break;
        }
        if (got == 0) {
            break;
        }
        m_size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    Pad();
    return true;
}

bool BookBytes::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        m_size = 0;
        m_readError = false;
        return false;
    }
    return Adopt(fd);
}

void BookBytes::Assign(std::string_view bytes) {
    m_size = 0;
    m_readError = false;
    if (!Reserve(bytes.size(), 0)) {
        throw std::bad_alloc();
    }
    if (!bytes.empty()) {
        std::memcpy(m_data.get(), bytes.data(), bytes.size());
    }
    m_size = bytes.size();
    Pad();
}

void BookBytes::AppendLine(std::string_view line) {
    const std::size_t needed = m_size + line.size() + 1;
    if (needed > m_room && !Reserve(std::max(needed, 2 * m_room), m_size)) {
        throw std::bad_alloc();
    }
    if (!line.empty()) {
        std::memcpy(m_data.get() + m_size, line.data(), line.size());
    }
    m_size += line.size();
    m_data[m_size++] = '\n';
    Pad();
}

std::string_view TextArena::Keep(std::string text) {
    return m_texts.emplace_back(std::move(text));
}

void EntryView::CopyTo(AddressEntry& entry) const {
    entry.kind = kind;
    entry.regNo = regNo;
    entry.name.assign(name);
    entry.address.assign(address);
    entry.folderNo = folderNo;
    entry.password.assign(password);
    entry.comment.assign(comment);
    entry.checkLevel = 0;
    entry.name2.assign(name2);
}

AddressEntry EntryView::ToEntry() const {
    AddressEntry entry;
    CopyTo(entry);
    return entry;
}

// What the one pass keeps for a BookText: the side's entries, and the members as GroupTable's
// AddGroupMember would place them in an empty table.
class BookText::Sink {
public:
    Sink(BookText& text, std::optional<Side> side) : m_text(text), m_side(side) {}

    void Line(LineKey key, pass::Fields& fields, pass::SecondName rule) {
        ++m_text.m_countedLines;
        switch (key) {
            case LineKey::Mail:
            case LineKey::Pc: {
                ++m_text.m_entryLines[key == LineKey::Mail ? 0 : 1];
                if (!pass::WantsSide(key, m_side)) {
                    return;
                }
                EntryView& entry = m_text.m_entries.emplace_back();
                pass::ReadEntry(key, fields, rule, entry);
                if (pass::IsGroupKind(entry.kind)) {
                    Place(entry.regNo, entry.kind,
                          entry.kind == PcGroup ? entry.password : std::string_view(), {});
                }
                return;
            }
            case LineKey::MailMember:
            case LineKey::PcMember: {
                ++m_text.m_memberLines;
                // Read in place, and taken back when the groups keep it not.
                MemberView& member = m_text.m_members.emplace_back();
                pass::ReadMemberHead(fields, member);
                if (Place(member.groupRegNo, member.kind, {}, member.name)) {
                    pass::ReadMemberTail(key, fields, rule, member);
                } else {
                    m_text.m_members.pop_back();
                }
                return;
            }
            case LineKey::Version:
            case LineKey::Other:
                return;
        }
    }

private:
    // GroupTable::AddGroupMember on an empty table, with the member's name only (none for a
    // group's entry line): true when the member, the last of m_members, was kept.
    bool Place(std::int32_t regNo, std::int32_t kind, std::string_view password,
               std::string_view name) {
        // Number 0 marks a free record.
        if (regNo == 0) {
            return false;
        }
        if (const GroupView* found = m_text.FindGroup(regNo); found != nullptr) {
            const auto index = static_cast<std::size_t>(found - m_text.m_groups.data());
            GroupView& group = m_text.m_groups[index];
            if (group.memberCount + 1 > kMaxMembers || name.empty()) {
                return false;
            }
            auto& signatures = m_text.m_signatures[index];
            const std::uint32_t signature = MemberNameSignature(name);
            const bool like = Test(m_text.m_signatureBits[index], signature);
            // The names are read only where a signature matches, which for a name new to the
            // group seldom happens.
            for (int slot = 0; like && slot < group.memberCount; ++slot) {
                if (signatures[static_cast<std::size_t>(slot)] == signature &&
                    SameMemberName(m_text.MemberAt(group, slot).name, name)) {
                    return false;
                }
            }
            signatures[static_cast<std::size_t>(group.memberCount)] = signature;
            Set(m_text.m_signatureBits[index], signature);
            Keep(group);
            return true;
        }
        if (m_text.m_groups.size() >= static_cast<std::size_t>(kMaxGroups)) {
            return false;
        }
        GroupView& group = m_text.m_groups.emplace_back();
        auto& signatures = m_text.m_signatures.emplace_back();
        auto& bits = m_text.m_signatureBits.emplace_back();
        group.regNo = regNo;
        group.kind = kind;
        group.password = password;
        if (name.empty()) {
            return false;
        }
        signatures[0] = MemberNameSignature(name);
        Set(bits, signatures[0]);
        Keep(group);
        return true;
    }

    static bool Test(const std::array<std::uint64_t, 8>& bits, std::uint32_t signature) {
        return (bits[(signature >> 6) & 7] >> (signature & 63) & 1) != 0;
    }
    static void Set(std::array<std::uint64_t, 8>& bits, std::uint32_t signature) {
        bits[(signature >> 6) & 7] |= std::uint64_t{1} << (signature & 63);
    }

    void Keep(GroupView& group) {
        group.members[static_cast<std::size_t>(group.memberCount++)] =
            static_cast<std::uint32_t>(m_text.m_members.size() - 1);
    }

    BookText& m_text;
    std::optional<Side> m_side;
};

void BookText::Parse(Edition edition, std::optional<Side> side) {
    m_arena.Clear();
    m_entries.clear();
    m_members.clear();
    m_groups.clear();
    m_signatures.clear();
    m_signatureBits.clear();
    m_entryLines = {};
    m_countedLines = 0;
    m_memberLines = 0;
    m_haveLast = false;
    m_groups.reserve(kMaxGroups);
    m_signatures.reserve(kMaxGroups);
    m_signatureBits.reserve(kMaxGroups);
    Sink sink(*this, side);
    pass::ReadLines(m_bytes.Text(), edition, m_arena, sink);
}

const GroupView* BookText::SearchGroup(std::int32_t regNo) const {
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].regNo == regNo) {
            m_lastRegNo = regNo;
            m_lastIndex = i;
            m_haveLast = true;
            return &m_groups[i];
        }
    }
    return nullptr;
}

}  // namespace book
