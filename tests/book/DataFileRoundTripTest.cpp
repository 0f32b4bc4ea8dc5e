#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "platform/ProcessLocale.h"

namespace {

using book::AddressEntry;
using book::DataFile;
using book::GroupMember;
using book::GroupTable;

// The number with leading zeros to `width` digits, as "%0*d" would write it.
std::string Padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// A full book: 100 entries on each side (50 destinations and 50 groups), and 100 groups of 30
// members, so that the group table is full. Mail groups take the numbers 51 to 100 and PC groups
// 1 to 50, so that one table holds both sides, as it does while the whole file is read.
class FullBook {
public:
    explicit FullBook(bool japanese) : m_japanese(japanese) {
        for (int r = 1; r <= 100; ++r) {
            m_entries.push_back(r <= 50 ? MailDestination(r) : MailGroup(r));
        }
        for (int r = 1; r <= 100; ++r) {
            m_entries.push_back(r <= 50 ? PcGroup(r) : PcDestination(r));
        }
    }

    const std::vector<AddressEntry>& Entries() const { return m_entries; }
    // Fills the table with the groups' members, group by group in the order of the entries.
    void AddGroups(GroupTable& groups) const {
        for (const AddressEntry& entry : m_entries) {
            if (entry.kind != book::MailGroup && entry.kind != book::PcGroup) {
                continue;
            }
            ASSERT_TRUE(groups.AddGroupMember(entry.regNo, entry.kind, entry.password, {}));
            for (int j = 0; j < book::kMaxMembers; ++j) {
                // Members are destinations of the group's side, a different run for each group.
                const int member = (entry.regNo + j) % 50;
                const AddressEntry& dest = entry.kind == book::MailGroup
                                               ? m_entries[static_cast<std::size_t>(member)]
                                               : m_entries[static_cast<std::size_t>(150 + member)];
                GroupMember slot{dest.name, dest.address,
                                 dest.kind == book::PcAddress ? std::to_string(dest.folderNo) : "",
                                 dest.name2};
                ASSERT_TRUE(groups.AddGroupMember(entry.regNo, entry.kind, entry.password, slot));
            }
        }
    }

private:
    // Second names and comments mix double-byte characters whose trail bytes are "[", "\" and
    // letters with single-byte text; other languages use a byte of their own code page.
    std::string SecondName(const char* kana, int r) const {
        return m_japanese ? kana + Padded(r, 3) : std::string();
    }
    std::string Comment(const char* word, int r) const {
        return (m_japanese ? std::string("\x95\x5c ") : std::string("Caf\xe9 ")) + word + " " +
               std::to_string(r);
    }

    AddressEntry MailDestination(int r) const {
        AddressEntry e =
            booktest::Entry(book::MailAddress, r, "Mail " + Padded(r, 3),
                            "user" + Padded(r, 3) + "@example.com", Comment("desk", r));
        e.name2 = SecondName("\x83\x81\x81\x5b\x83\x8b", r);
        return e;
    }
    AddressEntry MailGroup(int r) const {
        AddressEntry e = booktest::Entry(book::MailGroup, r, "Mail Team " + Padded(r, 3), "",
                                         Comment("team", r));
        e.name2 = SecondName("\x83\x4f\x83\x8b\x81\x5b\x83\x76", r);
        return e;
    }
    AddressEntry PcDestination(int r) const {
        AddressEntry e = booktest::Entry(book::PcAddress, r, "PC " + Padded(r, 3),
                                         "scanpc" + Padded(r, 3) + ".local", Comment("share", r));
        e.folderNo = static_cast<std::uint16_t>(r == 100 ? 65535 : r * 611);
        e.name2 = SecondName("\x83\x5c\x83\x74\x83\x67", r);
        return e;
    }
    AddressEntry PcGroup(int r) const {
        AddressEntry e =
            booktest::Entry(book::PcGroup, r, "PC Team " + Padded(r, 3), "", Comment("pcs", r));
        e.password = Padded(r * 1234567 % 100000000, 8);
        e.name2 = SecondName("\x83\x7d\x83\x8b\x83\x60", r);
        return e;
    }

    bool m_japanese;
    std::vector<AddressEntry> m_entries;
};

class DataFileRoundTripTest : public booktest::BookTest,
                              public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void SetUp() override {
        BookTest::SetUp();
        UseLanguage(GetParam());
    }

    // A fresh document's reading of the file: entries and table.
    struct Reading {
        explicit Reading(book::Edition edition) : groups(edition) {}
        std::vector<AddressEntry> entries;
        GroupTable groups;
    };
    void ReadInto(const std::string& path, Reading& reading) {
        DataFile file(reading.groups);
        reading.entries.assign(200, AddressEntry{});
        const int stored = file.ReadBook(path, reading.entries);
        ASSERT_EQ(stored, 200);
    }
    std::string EmptyFile(const char* name) {
        const std::string path = TempPath(name);
        booktest::WriteBytes(path, "");
        return path;
    }
};

TEST_P(DataFileRoundTripTest, FullBookSurvivesWriteReadWrite) {
    const FullBook book(GetParam() == platform::kLanguageJapanese);
    book.AddGroups(m_groups);
    ASSERT_EQ(m_groups.GetGroupMemberCount(100), 30);
    const std::string first = EmptyFile("first.dat");
    const std::string second = EmptyFile("second.dat");
    ASSERT_TRUE(m_file.WriteBook(first, book.Entries()));

    Reading one(CurrentEdition());
    ReadInto(first, one);
    EXPECT_EQ(one.entries, book.Entries());
    booktest::ExpectSameTable(one.groups, m_groups);

    ASSERT_TRUE(DataFile(one.groups).WriteBook(second, one.entries));
    EXPECT_TRUE(booktest::ReadBytes(first) == booktest::ReadBytes(second))
        << "the second write differs from the first";

    Reading two(CurrentEdition());
    ReadInto(second, two);
    EXPECT_EQ(two.entries, one.entries);
    booktest::ExpectSameTable(two.groups, one.groups);

    EXPECT_EQ(m_file.CountEntries(second, book::Side::Mail), 100);
    EXPECT_EQ(m_file.CountEntries(second, book::Side::Pc), 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, DataFileRoundTripTest,
                         ::testing::Values(platform::kLanguageEnglish,
                                           platform::kLanguageJapanese));

}  // namespace
