#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "book/AddressEntry.h"

namespace book {

// Whether two names are one member of a group: the one rule of letter case, multibyte-aware. An
// empty name is no member's.
bool SameMemberName(std::string_view a, std::string_view b);
namespace detail {

inline constexpr std::uint64_t kEachByte = 0x0101010101010101u;

// Eight ASCII bytes with their upper-case letters made lower case, side by side: no byte
// carries into the next, since each is below 0x80.
inline std::uint64_t FoldAsciiWord(std::uint64_t bytes) {
    const std::uint64_t fromA = bytes + kEachByte * (0x80 - 'A');
    const std::uint64_t pastZ = bytes + kEachByte * (0x80 - 'Z' - 1);
    const std::uint64_t upper = fromA & ~pastZ & (kEachByte * 0x80);
    return bytes | (upper >> 2);
}

inline std::uint64_t MixSignature(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    return hash ^ (hash >> 32);
}

inline std::uint32_t FinishSignature(std::uint64_t hash, std::size_t characters) {
    hash = MixSignature(hash, characters);
    const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 29));
    return folded != 0 ? folded : 1;
}

// The rest of MemberNameSignature from the first eight bytes that are not all ASCII.
std::uint32_t SignatureFrom(std::string_view name, std::size_t at, std::uint64_t hash);

}  // namespace detail

// A hash of the name's characters as that rule folds them: equal for names that are one member,
// mostly different otherwise; 0 only for no name. The characters are taken eight at a time; an
// ASCII name, the most common, is folded eight bytes at a time without the code page's table.
// Inline: every member line of a book asks it.
inline std::uint32_t MemberNameSignature(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    std::uint64_t hash = 0;
    std::size_t at = 0;
    for (; at < name.size(); at += 8) {
        std::uint64_t bytes = 0;
        if (name.size() - at >= 8) {
            std::memcpy(&bytes, name.data() + at, 8);
        } else {
            for (std::size_t i = at; i < name.size(); ++i) {
                bytes |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]))
                         << (8 * (i - at));
            }
        }
        if ((bytes & (detail::kEachByte * 0x80)) != 0) {
            return detail::SignatureFrom(name, at, hash);
        }
        hash = detail::MixSignature(hash, detail::FoldAsciiWord(bytes));
    }
    return detail::FinishSignature(hash, name.size());
}

// The 100 group records of the book, shared by mail and PC groups, and every operation on their
// membership. Member names compare by the one rule of letter case (platform/NameFolding.h), as
// the list and the editors compare display names.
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
                        const GroupMember& member);
    // The same for a reader that has only the name so far: `fill(slot)` sets every other field of
    // the member's slot (never the name), and runs only when the member is added.
    template <typename Fill>
    bool AddGroupMember(std::int32_t groupRegNo, std::int32_t kind, const std::string& password,
                        std::string_view name, Fill&& fill) {
        const Placement placed = PlaceMember(groupRegNo, kind, password, name);
        if (placed.slot != nullptr) {
            fill(*placed.slot);
            if (!placed.withName2) {
                placed.slot->name2.clear();
            }
        }
        return placed.added;
    }
    // Copies the in-use slots in slot order, at most `max` and at most out.size().
    int GetGroupMembers(std::int32_t groupRegNo, int max, std::span<GroupMember> out) const;
    bool GetGroupPassword(std::int32_t groupRegNo, std::string& password) const;
    int GetGroupMemberCount(std::int32_t groupRegNo) const;
    bool DeleteGroup(std::int32_t groupRegNo);
    // Whether a group under the number can be stored now: its record is there, or one is free.
    bool HasRoomFor(std::int32_t groupRegNo) const {
        return Find(groupRegNo) != nullptr || Find(0) != nullptr;
    }
    // Takes the member out of every group; true when a group lost its last member and was freed.
    bool RemoveMemberEverywhere(const std::string& name);
    // Overwrites the member's slot in every group that holds it; true when any slot changed.
    bool UpdateMemberEverywhere(const std::string& oldName, std::int32_t groupRegNo,
                                std::int32_t kind, const std::string& password,
                                const GroupMember& member);

    const std::array<GroupRecord, kMaxGroups>& Records() const { return m_records; }

private:
    // Where AddGroupMember put the member: the slot holds the name and waits for the rest; a
    // record made for the member outside the Japanese edition keeps no second name.
    struct Placement {
        bool added = false;
        GroupMember* slot = nullptr;
        bool withName2 = true;
    };
    Placement PlaceMember(std::int32_t groupRegNo, std::int32_t kind, const std::string& password,
                          std::string_view name);
    GroupMember& NameSlot(GroupRecord& record, std::size_t slot, std::string_view name,
                          std::uint32_t signature);

    GroupRecord* Find(std::int32_t regNo);
    const GroupRecord* Find(std::int32_t regNo) const;
    void Free(GroupRecord& record);
    void ClearSlot(GroupRecord& record, std::size_t slot);
    void CopySlot(GroupRecord& record, std::size_t slot, const GroupMember& from);
    void SetRegNo(GroupRecord& record, std::int32_t regNo);
    std::size_t IndexOf(const GroupRecord& record) const {
        return static_cast<std::size_t>(&record - m_records.data());
    }

    // Emptied records and slots keep the room of their texts, so that reading a book again
    // reuses it instead of allocating every field anew.
    std::array<GroupRecord, kMaxGroups> m_records;
    std::array<std::int32_t, kMaxGroups> m_regNos{};  // m_records[i].regNo, for quick lookups
    // Per slot the signature of its member's name (0 while free), kept with every change of a
    // slot: a new member is checked against a group's thirty names without reading them. Two
    // words more than the slots, always 0, make the row a whole number of vector registers.
    static constexpr std::size_t kSignatureWords = 32;
    static_assert(kMaxMembers <= static_cast<int>(kSignatureWords));
    std::array<std::array<std::uint32_t, kSignatureWords>, kMaxGroups> m_signatures{};
    // Per record one bit for each slot in use.
    std::array<std::uint32_t, kMaxGroups> m_usedSlots{};
    // Per record whether anything in it was set since it was last freed: the only records a
    // reset has to clear. Every change of a record goes through SetRegNo, NameSlot or CopySlot.
    std::array<bool, kMaxGroups> m_touched{};
    // The last record found, until a number changes: a book lists a group's members together.
    mutable std::int32_t m_lastRegNo = 0;
    mutable int m_lastIndex = -1;
    DeleteRowCallback m_deleteRow;
    Edition m_edition;
};

}  // namespace book
