#include "book/GroupTable.h"

#include <algorithm>

#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace book {
namespace {

// An empty name is no member's key: it must never match the empty slots.
bool SameMember(const GroupMember& slot, const std::string& name) {
    return slot.InUse() && !name.empty() && platform::MbsICmp(slot.name, name) == 0;
}

void ClearSlot(GroupMember& slot) {
    slot = GroupMember{};
}

}  // namespace

GroupTable::GroupTable() {
    ResetGroups();
}

void GroupTable::Free(GroupRecord& record) {
    record = GroupRecord{};
}

void GroupTable::ResetGroups() {
    for (GroupRecord& record : m_records) {
        Free(record);
    }
}

GroupRecord* GroupTable::Find(std::int32_t regNo) {
    auto it = std::find_if(m_records.begin(), m_records.end(),
                           [&](const GroupRecord& r) { return r.regNo == regNo; });
    return it == m_records.end() ? nullptr : &*it;
}

const GroupRecord* GroupTable::Find(std::int32_t regNo) const {
    return const_cast<GroupTable*>(this)->Find(regNo);
}

bool GroupTable::AddGroupRecord(const GroupRecord& record) {
    GroupRecord* target = Find(0);
    if (target == nullptr) {
        return false;
    }
    target->regNo = record.regNo;
    target->memberCount = record.memberCount;
    target->kind = record.kind;
    target->password = record.password;
    const bool withName2 = platform::LanguageId() == platform::kLanguageJapanese;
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
                                const std::string& password, const GroupMember& member) {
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
        const auto& slots = record->members;
        if (std::any_of(slots.begin(), slots.end(),
                        [&](const GroupMember& s) { return SameMember(s, member.name); })) {
            return false;
        }
        auto free = std::find_if(record->members.begin(), record->members.end(),
                                 [](const GroupMember& s) { return !s.InUse(); });
        if (free == record->members.end()) {
            return false;
        }
        ++record->memberCount;
        *free = member;
        return true;
    }
    GroupRecord fresh;
    fresh.regNo = groupRegNo;
    fresh.kind = kind;
    fresh.password = password;
    if (member.InUse()) {
        fresh.memberCount = 1;
        fresh.members[0] = member;
    }
    return AddGroupRecord(fresh);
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
                record.regNo = 0;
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
