#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The records every part of the program passes around. Text fields hold bytes of the process code
// page.
namespace book {

enum AddrKind : std::uint16_t {
    MailAddress = 1,
    PcAddress = 2,
    MailGroup = 3,
    MailGroupMember = 4,  // marks a member line in the data file; never the kind of an entry
    PcGroup = 5,
    PcGroupMember = 6,  // likewise, for PC groups
};

// The two sides of the book. Where both are meant (reading or counting the whole book) the call
// has its own overload without a side.
enum class Side {
    Mail,
    Pc,
};

// The edition a book is read and written for: the Japanese one (interface language 1041) carries
// second names, a versioned header and the members' second names.
enum class Edition {
    Standard,
    Japanese,
};

constexpr Edition EditionOf(std::uint32_t languageId) {
    return languageId == 1041 ? Edition::Japanese : Edition::Standard;
}

constexpr int kMaxGroups = 100;
constexpr int kMaxMembers = 30;
constexpr int kMaxEntriesPerSide = 100;
// Bytes of the process code page a display name (either of the two) and a comment may hold.
constexpr std::size_t kMaxNameBytes = 16;
constexpr std::size_t kMaxCommentBytes = 64;

// One destination or one group as listed.
struct AddressEntry {
    std::uint16_t kind = 0;
    std::int32_t regNo = 0;
    std::string name;
    std::string address;         // mail or PC address; empty for groups
    std::uint16_t folderNo = 0;  // PC destinations only
    std::string password;        // PC groups only
    std::string comment;
    std::int32_t checkLevel = 0;  // fault score of a CSV import; never stored in the file
    std::string name2;            // second name, Japanese edition only

    bool operator==(const AddressEntry&) const = default;
};

// One member slot of a group; in use while `name` is not empty. `name` is the member's key.
struct GroupMember {
    std::string name;
    std::string address;
    std::string folderNo;  // decimal text; members of PC groups
    std::string name2;

    bool InUse() const { return !name.empty(); }
    bool operator==(const GroupMember&) const = default;
};

// One group in the document's table; free while `regNo` is 0.
struct GroupRecord {
    std::int32_t regNo = 0;
    std::int32_t memberCount = 0;
    std::int32_t kind = 0;
    std::string password;
    std::array<GroupMember, kMaxMembers> members;

    bool operator==(const GroupRecord&) const = default;
};

}  // namespace book
