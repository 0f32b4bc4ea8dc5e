#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "book/AddressEntry.h"

namespace book {

// The 100 group records of the book, shared by mail and PC groups, and every operation on their
// membership. Member names compare case-insensitively and multibyte-aware.
class GroupTable {
public:
    // Asked to take the list row of a group off the list when its last member goes.
    using DeleteRowCallback = std::function<void(std::int32_t regNo)>;

    explicit GroupTable(Edition edition);

    Edition GetEdition() const { return m_edition; }
    void SetEdition(Edition edition) { m_edition = edition; }

    void SetDeleteRowCallback(DeleteRowCallback callback) { m_deleteRow = std::move(callback); }

    void ResetGroups();
    // Stores a whole record in the first free one; members are taken from the front slots.
    bool AddGroupRecord(const GroupRecord& record);
    // Adds one member to the group, making the group's record when it has none.
    bool AddGroupMember(std::int32_t groupRegNo, std::int32_t kind, const std::string& password,
                        GroupMember member);
    // Copies the in-use slots in slot order, at most `max` and at most out.size().
    int GetGroupMembers(std::int32_t groupRegNo, int max, std::span<GroupMember> out) const;
    bool GetGroupPassword(std::int32_t groupRegNo, std::string& password) const;
    int GetGroupMemberCount(std::int32_t groupRegNo) const;
    bool DeleteGroup(std::int32_t groupRegNo);
    // Takes the member out of every group; true when a group lost its last member and was freed.
    bool RemoveMemberEverywhere(const std::string& name);
    // Overwrites the member's slot in every group that holds it; true when any slot changed.
    bool UpdateMemberEverywhere(const std::string& oldName, std::int32_t groupRegNo,
                                std::int32_t kind, const std::string& password,
                                const GroupMember& member);

    const std::array<GroupRecord, kMaxGroups>& Records() const { return m_records; }

private:
    GroupRecord* Find(std::int32_t regNo);
    const GroupRecord* Find(std::int32_t regNo) const;
    void Free(GroupRecord& record);
    void SetRegNo(GroupRecord& record, std::int32_t regNo);
    std::size_t IndexOf(const GroupRecord& record) const {
        return static_cast<std::size_t>(&record - m_records.data());
    }

    std::array<GroupRecord, kMaxGroups> m_records;
    std::array<std::int32_t, kMaxGroups> m_regNos{};  // m_records[i].regNo, for quick lookups
    DeleteRowCallback m_deleteRow;
    Edition m_edition;
};

}  // namespace book
