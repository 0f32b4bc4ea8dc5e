#include "book/GroupTable.h"

#include <algorithm>

#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace book {
namespace {

// An empty name is no member's key: it must never match the empty slots.
bool SameMember(const GroupMember& slot, const std::string& name) {
    if (slot.name.size() != name.size() || name.empty()) {
        return false;
    }
    // The last bytes tell most names of a group apart before any character is walked.
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return fold(slot.name.back()) == fold(name.back()) && platform::MbsIEqual(slot.name, name);
}

void ClearSlot(GroupMember& slot) {
    slot = GroupMember{};
}

}  // namespace

GroupTable::GroupTable(Edition edition) : m_edition(edition) {
    ResetGroups();
}

void GroupTable::Free(GroupRecord& record) {
    record = GroupRecord{};
    m_regNos[IndexOf(record)] = 0;
}

void GroupTable::SetRegNo(GroupRecord& record, std::int32_t regNo) {
    record.regNo = regNo;
    m_regNos[IndexOf(record)] = regNo;
}

void GroupTable::ResetGroups() {
    for (GroupRecord& record : m_records) {
        // A record in use, or one a caller left members in, is cleared; the rest already are.
        if (record.regNo != 0 || record.memberCount != 0 || record.kind != 0 ||
            !record.password.empty() ||
            std::any_of(record.members.begin(), record.members.end(), [](const GroupMember& m) {
                return !m.name.empty() || !m.address.empty() || !m.folderNo.empty() ||
                       !m.name2.empty();
            })) {
            Free(record);
        }
    }
}

GroupRecord* GroupTable::Find(std::int32_t regNo) {
    // The numbers are mirrored in one small array: the records themselves are kilobytes apart.
    auto it = std::find(m_regNos.begin(), m_regNos.end(), regNo);
    return it == m_regNos.end() ? nullptr
                                : &m_records[static_cast<std::size_t>(it - m_regNos.begin())];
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
    const int copied = std::clamp(record.memberCount, 0, kMaxMembers);
    for (int i = 0; i < kMaxMembers; ++i) {
        GroupMember& slot = target->members[static_cast<std::size_t>(i)];
        if (i < copied) {
            const GroupMember& from = record.members[static_cast<std::size_t>(i)];
            slot.name = from.name;
            slot.address = from.address;
            slot.folderNo = from.folderNo;
            slot.name2 = withName2 ? from.name2 : std::string();
        } else {
            ClearSlot(slot);
        }
    }
    return true;
}

bool GroupTable::AddGroupMember(std::int32_t groupRegNo, std::int32_t kind,
                                const std::string& password, GroupMember member) {
    // Number 0 marks a free record; a member line naming it would fill a record nobody owns.
    if (groupRegNo == 0) {
        return false;
    }
    if (GroupRecord* record = Find(groupRegNo); record != nullptr) {
        if (record->memberCount + 1 > kMaxMembers) {
            return false;
        }
        // The entry line of a group read after its member lines brings no member.
        if (!member.InUse()) {
            return false;
        }
        GroupMember* free = nullptr;
        for (GroupMember& slot : record->members) {
            if (!slot.InUse()) {
                free = free != nullptr ? free : &slot;
            } else if (SameMember(slot, member.name)) {
                return false;
            }
        }
        if (free == nullptr) {
            return false;
        }
        ++record->memberCount;
        *free = std::move(member);
        return true;
    }
    // Stored as AddGroupRecord stores a record of one member, without building a whole record
    // of thirty empty slots to copy from.
    GroupRecord* target = Find(0);
    if (target == nullptr) {
        return false;
    }
    Free(*target);
    SetRegNo(*target, groupRegNo);
    target->kind = kind;
    target->password = password;
    if (member.InUse()) {
        if (m_edition != Edition::Japanese) {
            member.name2.clear();
        }
        target->memberCount = 1;
        target->members[0] = std::move(member);
    }
    return true;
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
    for (GroupRecord& record : m_records) {
        for (GroupMember& slot : record.members) {
            if (!SameMember(slot, name)) {
                continue;
            }
            ClearSlot(slot);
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
    for (GroupRecord& record : m_records) {
        if (record.regNo == 0) {
            continue;
        }
        int seen = 0;
        for (GroupMember& slot : record.members) {
            if (slot.InUse() && ++seen > record.memberCount) {
                break;
            }
            if (SameMember(slot, oldName)) {
                slot = member;
                changed = true;
                break;
            }
        }
    }
    return changed;
}

}  // namespace book
