#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/AddressEntry.h"

// A book read in one pass over one buffer: the file's bytes read whole, and its entries, members
// and groups as views into them. The lines are those of platform::LineSource and the fields those
// of docs/data-file.md; nothing is copied but a field whose full-width spaces had to be made ASCII.
namespace book {

// The bytes of one file, read with one fstat and one read, followed by zero bytes that a scan
// may read past the end. The room is kept from file to file.
class BookBytes {
public:
    static constexpr std::size_t kPadding = 64;

    // Reads the open file whole and closes it. False, holding no bytes, when it is not a regular
    // file, or it cannot be read, or there is no memory for it; a read that fails part way keeps
    // the lines it completed.
    bool Adopt(int fd);
    // Opens the file for reading as platform::TextFile does (a FIFO cannot stall the open) and
    // reads it whole.
    bool Open(const std::string& path);
    // A copy of bytes held elsewhere.
    void Assign(std::string_view bytes);
    // Appends one line and an LF, for lines handed over one at a time.
    void AppendLine(std::string_view line);
    void Clear() { m_size = 0; }

    std::string_view Text() const { return {m_data.get(), m_size}; }
    bool HadReadError() const { return m_readError; }

private:
    // Room for `size` bytes and the padding; the bytes before `keep` are kept.
    bool Reserve(std::size_t size, std::size_t keep);
    void Pad();

    std::unique_ptr<char[]> m_data;
    std::size_t m_room = 0;  // without the padding
    std::size_t m_size = 0;
    bool m_readError = false;
};

// Texts made for fields whose full-width spaces were made ASCII. Views of them stay valid until
// Clear().
class TextArena {
public:
    std::string_view Keep(std::string text);
    void Clear() { m_texts.clear(); }
    bool Empty() const { return m_texts.empty(); }

private:
    std::deque<std::string> m_texts;  // a deque never moves what it holds
};

// An entry line's fields, as ReadBook fills an AddressEntry.
struct EntryView {
    std::uint16_t kind = 0;
    std::int32_t regNo = 0;
    std::string_view name;
    std::string_view address;
    std::uint16_t folderNo = 0;
    std::string_view password;
    std::string_view comment;
    std::string_view name2;

    // Sets every field of `entry` (checkLevel 0), reusing the room of its texts.
    void CopyTo(AddressEntry& entry) const;
    AddressEntry ToEntry() const;
};

// A member line's fields.
struct MemberView {
    std::int32_t kind = 0;  // the line's leading number
    std::int32_t groupRegNo = 0;
    std::string_view name;
    std::string_view address;
    std::string_view folderNo;
    std::string_view name2;
};

// A group as GroupTable holds it once the book is read into an empty table: made by its entry
// line or by its first member line, at most kMaxMembers members without two of one name.
struct GroupView {
    std::int32_t regNo = 0;
    std::int32_t kind = 0;  // 3 or 5 from an entry line, 4 or 6 from a member line
    std::string_view password;
    std::int32_t memberCount = 0;
    // The members in slot order, as indexes into BookText::Members().
    std::array<std::uint32_t, kMaxMembers> members{};
};

class BookText {
public:
    BookText() = default;
    BookText(const BookText&) = delete;
    BookText& operator=(const BookText&) = delete;
    BookText(BookText&&) = default;
    BookText& operator=(BookText&&) = default;

    // The bytes to read; Parse reads them.
    BookBytes& Bytes() { return m_bytes; }
    const BookBytes& Bytes() const { return m_bytes; }

    // Reads the bytes' lines for the edition: the side's entries (no side: both sides', in file
    // order), and every member line into the groups.
    void Parse(Edition edition, std::optional<Side> side);

    std::span<const EntryView> Entries() const { return m_entries; }
    // The members the groups keep, in the order of their lines.
    std::span<const MemberView> Members() const { return m_members; }
    // In the order the group table would hold them.
    std::span<const GroupView> Groups() const { return m_groups; }
    const MemberView& MemberAt(const GroupView& group, int slot) const {
        return m_members[group.members[static_cast<std::size_t>(slot)]];
    }
    // The first group under the number, or none.
    const GroupView* FindGroup(std::int32_t regNo) const {
        // A book lists a group's members together: the last group found is asked for again.
        if (m_haveLast && m_lastRegNo == regNo) {
            return &m_groups[m_lastIndex];
        }
        return SearchGroup(regNo);
    }

    // What CountEntries counts: entry lines of a side, and every line not ignored.
    int EntryLines(Side side) const { return m_entryLines[side == Side::Mail ? 0 : 1]; }
    int CountedLines() const { return m_countedLines; }
    // The member lines of either side, kept or not.
    int MemberLines() const { return m_memberLines; }

private:
    class Sink;

    const GroupView* SearchGroup(std::int32_t regNo) const;

    BookBytes m_bytes;
    TextArena m_arena;
    std::vector<EntryView> m_entries;
    std::vector<MemberView> m_members;
    std::vector<GroupView> m_groups;
    // Per group the signatures of its members' names, as GroupTable keeps them (0 for a free
    // slot); two words more than the slots make the row a whole number of vector registers.
    static constexpr std::size_t kSignatureWords = 32;
    std::vector<std::array<std::uint32_t, kSignatureWords>> m_signatures;
    // Per group one bit of 512 for each member's signature: a name new to the group mostly
    // finds its bit clear and needs no look at the signatures.
    std::vector<std::array<std::uint64_t, 8>> m_signatureBits;
    std::array<int, 2> m_entryLines{};
    int m_countedLines = 0;
    int m_memberLines = 0;
    // The last group found.
    mutable std::int32_t m_lastRegNo = 0;
    mutable std::size_t m_lastIndex = 0;
    mutable bool m_haveLast = false;
};

}  // namespace book
