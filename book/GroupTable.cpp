#include "book/GroupTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "platform/MultiByte.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"

namespace book {
namespace {

constexpr std::uint32_t kAllSlots = (1u << kMaxMembers) - 1;
static_assert(kMaxMembers < 32, "a record's slots are bits of one word");

unsigned FoldAscii(unsigned c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// An empty name is no member's key: it must never match the empty slots.
bool SameMember(const GroupMember& slot, std::string_view name) {
    return SameMemberName(slot.name, name);
}

// Mixes eight folded characters (fewer at the end of a name, the rest 0): when all are ASCII,
// as their bytes, so that an ASCII name hashes the same however its characters were found.
std::uint64_t MixCharacters(std::uint64_t hash, const std::uint16_t* characters) {
    std::uint64_t word = 0;
    bool ascii = true;
    for (int i = 0; i < 8; ++i) {
        ascii = ascii && characters[i] < 0x80;
    }
    if (ascii) {
        for (int i = 0; i < 8; ++i) {
            word |= static_cast<std::uint64_t>(characters[i]) << (8 * i);
        }
        return detail::MixSignature(hash, word);
    }
    for (int i = 0; i < 8; ++i) {
        word = word * 0x100000001B3u + characters[i] + 1;
    }
    return detail::MixSignature(hash, word ^ 0xA5A5A5A5A5A5A5A5u);
}

}  // namespace

bool SameMemberName(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && platform::MbsIEqual(a, b);
}

namespace detail {

std::uint32_t SignatureFrom(std::string_view name, std::size_t at, std::uint64_t hash) {
    // From the first eight that are not all ASCII on, character by character.
    const std::uint32_t codePage = platform::CodePage();
    const platform::NameFolding& folding = platform::NameFolding::Of(codePage);
    std::uint16_t characters[8] = {};
    std::size_t count = at;  // characters so far: the bytes before were ASCII
    int filled = 0;
    for (std::size_t i = at; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        unsigned character = byte;
        if (byte < 0x80) {
            character = FoldAscii(byte);  // as the folding has it, without the table
            ++i;
        } else {
            const std::size_t length = platform::CharLengthAt(name, i, codePage);
            if (length == 2) {
                character = (character << 8) | static_cast<unsigned char>(name[i + 1]);
            }
            i += length;
            character = folding.Fold(static_cast<std::uint16_t>(character));
        }
        characters[filled++] = static_cast<std::uint16_t>(character);
        ++count;
        if (filled == 8) {
            hash = MixCharacters(hash, characters);
            std::fill(std::begin(characters), std::end(characters), std::uint16_t{0});
            filled = 0;
        }
    }
    if (filled > 0) {
        hash = MixCharacters(hash, characters);
    }
    return FinishSignature(hash, count);
}

}  // namespace detail

GroupTable::GroupTable(Edition edition) : m_edition(edition) {}

// As assigning an empty member, keeping the texts' room.
void GroupTable::ClearSlot(GroupRecord& record, std::size_t slot) {
    GroupMember& member = record.members[slot];
    member.name.clear();
    member.address.clear();
    member.folderNo.clear();
    member.name2.clear();
    const std::size_t index = IndexOf(record);
    m_signatures[index][slot] = 0;
    m_usedSlots[index] &= ~(1u << slot);
}

void GroupTable::CopySlot(GroupRecord& record, std::size_t slot, const GroupMember& from) {
    GroupMember& member = record.members[slot];
    member.name.assign(from.name);
    member.address.assign(from.address);
    member.folderNo.assign(from.folderNo);
    member.name2.assign(from.name2);
    const std::size_t index = IndexOf(record);
    m_signatures[index][slot] = MemberNameSignature(member.name);
    m_touched[index] = true;
    if (member.InUse()) {
        m_usedSlots[index] |= 1u << slot;
    } else {
        m_usedSlots[index] &= ~(1u << slot);
    }
}

GroupMember& GroupTable::NameSlot(GroupRecord& record, std::size_t slot, std::string_view name,
                                  std::uint32_t signature) {
    GroupMember& member = record.members[slot];
    member.name.assign(name);
    const std::size_t index = IndexOf(record);
    m_signatures[index][slot] = signature;
    m_usedSlots[index] |= 1u << slot;
    m_touched[index] = true;
    return member;
}

// As assigning an empty record, keeping the texts' room.
void GroupTable::Free(GroupRecord& record) {
    SetRegNo(record, 0);
    record.memberCount = 0;
    record.kind = 0;
    record.password.clear();
    for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
        ClearSlot(record, slot);
    }
    m_touched[IndexOf(record)] = false;
}

void GroupTable::SetRegNo(GroupRecord& record, std::int32_t regNo) {
    record.regNo = regNo;
    m_regNos[IndexOf(record)] = regNo;
    m_touched[IndexOf(record)] = true;
    m_lastIndex = -1;
}

void GroupTable::ResetGroups() {
    // Only records changed since they were last freed need clearing; looking at every text of the
    // other ones would cost more than a whole read of a small book.
    for (GroupRecord& record : m_records) {
        if (m_touched[IndexOf(record)]) {
            Free(record);
        }
    }
}

GroupRecord* GroupTable::Find(std::int32_t regNo) {
    if (m_lastIndex >= 0 && m_lastRegNo == regNo) {
        return &m_records[static_cast<std::size_t>(m_lastIndex)];
    }
    // The numbers are mirrored in one small array: the records themselves are kilobytes apart.
    auto it = std::find(m_regNos.begin(), m_regNos.end(), regNo);
    if (it == m_regNos.end()) {
        return nullptr;
    }
    m_lastRegNo = regNo;
    m_lastIndex = static_cast<int>(it - m_regNos.begin());
    return &m_records[static_cast<std::size_t>(m_lastIndex)];
}

const GroupRecord* GroupTable::Find(std::int32_t regNo) const {
    return const_cast<GroupTable*>(this)->Find(regNo);
}

bool GroupTable::AddGroupRecord(const GroupRecord& record) {
    GroupRecord* target = Find(0);
    if (target == nullptr) {
        return false;
    }
    SetRegNo(*target, record.regNo);
    target->memberCount = record.memberCount;
    target->kind = record.kind;
    target->password = record.password;
    const bool withName2 = m_edition == Edition::Japanese;
    const auto copied = static_cast<std::size_t>(std::clamp(record.memberCount, 0, kMaxMembers));
    for (std::size_t i = 0; i < target->members.size(); ++i) {
        if (i < copied) {
            CopySlot(*target, i, record.members[i]);
            if (!withName2) {
                target->members[i].name2.clear();
            }
        } else {
            ClearSlot(*target, i);
        }
    }
    return true;
}

bool GroupTable::AddGroupMember(std::int32_t groupRegNo, std::int32_t kind,
                                const std::string& password, const GroupMember& member) {
    return AddGroupMember(groupRegNo, kind, password, member.name, [&member](GroupMember& slot) {
        slot.address.assign(member.address);
        slot.folderNo.assign(member.folderNo);
        slot.name2.assign(member.name2);
    });
}

GroupTable::Placement GroupTable::PlaceMember(std::int32_t groupRegNo, std::int32_t kind,
                                              const std::string& password, std::string_view name) {
    // Number 0 marks a free record; a member line naming it would fill a record nobody owns.
    if (groupRegNo == 0) {
        return {};
    }
    if (GroupRecord* record = Find(groupRegNo); record != nullptr) {
        // The entry line of a group read after its member lines brings no member.
        if (record->memberCount + 1 > kMaxMembers || name.empty()) {
            return {};
        }
        // The names are read only where a signature matches, which for a name new to the group
        // seldom happens; the look at all the signatures is one pass without a branch.
        const std::size_t index = IndexOf(*record);
        const auto& signatures = m_signatures[index];
        const std::uint32_t signature = MemberNameSignature(name);
        std::uint32_t like = 0;
        for (const std::uint32_t other : signatures) {
            like |= static_cast<std::uint32_t>(other == signature);
        }
        for (std::uint32_t used = like != 0 ? m_usedSlots[index] : 0; used != 0; used &= used - 1) {
            const auto slot = static_cast<std::size_t>(std::countr_zero(used));
            if (signatures[slot] == signature && SameMember(record->members[slot], name)) {
                return {};
            }
        }
        const std::uint32_t freeSlots = ~m_usedSlots[index] & kAllSlots;
        if (freeSlots == 0) {
            return {};
        }
        ++record->memberCount;
        const auto slot = static_cast<std::size_t>(std::countr_zero(freeSlots));
        return {true, &NameSlot(*record, slot, name, signature), true};
    }
    // Stored as AddGroupRecord stores a record of one member, without building a whole record
    // of thirty empty slots to copy from.
    GroupRecord* target = Find(0);
    if (target == nullptr) {
        return {};
    }
    Free(*target);
    SetRegNo(*target, groupRegNo);
    target->kind = kind;
    target->password = password;
    if (name.empty()) {
        return {true, nullptr, true};
    }
    target->memberCount = 1;
    return {true, &NameSlot(*target, 0, name, MemberNameSignature(name)),
            m_edition == Edition::Japanese};
}

int GroupTable::GetGroupMembers(std::int32_t groupRegNo, int max,
                                std::span<GroupMember> out) const {
    const GroupRecord* record = Find(groupRegNo);
    if (record == nullptr) {
        return 0;
    }
    const int limit = std::min<int>(max, static_cast<int>(out.size()));
    int copied = 0;
    for (const GroupMember& slot : record->members) {
        if (copied >= limit) {
            break;
        }
        if (slot.InUse()) {
            out[static_cast<std::size_t>(copied++)] = slot;
        }
    }
    return copied;
}

bool GroupTable::GetGroupPassword(std::int32_t groupRegNo, std::string& password) const {
    const GroupRecord* record = Find(groupRegNo);
    if (record == nullptr) {
        return false;
    }
    password = record->password;
    return true;
}

int GroupTable::GetGroupMemberCount(std::int32_t groupRegNo) const {
    const GroupRecord* record = Find(groupRegNo);
    return record == nullptr ? 0 : record->memberCount;
}

bool GroupTable::DeleteGroup(std::int32_t groupRegNo) {
    GroupRecord* record = Find(groupRegNo);
    if (record == nullptr) {
        return false;
    }
    Free(*record);
    return true;
}

bool GroupTable::RemoveMemberEverywhere(const std::string& name) {
    bool freed = false;
    const std::uint32_t signature = MemberNameSignature(name);
    for (GroupRecord& record : m_records) {
        const auto& signatures = m_signatures[IndexOf(record)];
        for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
            if (signatures[slot] != signature || !SameMember(record.members[slot], name)) {
                continue;
            }
            ClearSlot(record, slot);
            --record.memberCount;
            if (record.memberCount == 0) {
                if (m_deleteRow) {
                    m_deleteRow(record.regNo);
                }
                SetRegNo(record, 0);
                record.kind = 0;
                record.password.clear();
                freed = true;
            }
        }
    }
    return freed;
}

bool GroupTable::UpdateMemberEverywhere(const std::string& oldName, std::int32_t /*groupRegNo*/,
                                        std::int32_t /*kind*/, const std::string& /*password*/,
                                        const GroupMember& member) {
    bool changed = false;
    const std::uint32_t signature = MemberNameSignature(oldName);
    for (GroupRecord& record : m_records) {
        if (record.regNo == 0) {
            continue;
        }
        const auto& signatures = m_signatures[IndexOf(record)];
        int seen = 0;
        for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
            if (record.members[slot].InUse() && ++seen > record.memberCount) {
                break;
            }
            if (signatures[slot] == signature && SameMember(record.members[slot], oldName)) {
                CopySlot(record, slot, member);
                changed = true;
                break;
            }
        }
    }
    return changed;
}

}  // namespace book
