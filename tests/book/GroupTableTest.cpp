#include <array>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/GroupTable.h"
#include "platform/NameFolding.h"
#include "platform/ProcessLocale.h"

namespace {

using book::GroupMember;
using book::GroupRecord;
using booktest::Member;
using booktest::MemberNames;
using booktest::RecordOf;
using Names = std::vector<std::string>;

class GroupTableTest : public booktest::BookTest {
protected:
    // A group built member by member, as the reader builds it.
    void AddGroup(std::int32_t regNo, std::initializer_list<const char*> names,
                  std::int32_t kind = book::MailGroupMember) {
        for (const char* name : names) {
            ASSERT_TRUE(m_groups.AddGroupMember(regNo, kind, "",
                                                Member(name, std::string(name) + "@example.com")))
                << name;
        }
    }

    std::vector<std::int32_t> m_deletedRows;

    void WatchDeletedRows() {
        m_groups.SetDeleteRowCallback(
            [this](std::int32_t regNo) { m_deletedRows.push_back(regNo); });
    }
};

TEST_F(GroupTableTest, FullTableRefusesAnotherGroupAndRefillsTheFreedRecord) {
    for (int regNo = 1; regNo <= book::kMaxGroups; ++regNo) {
        GroupRecord record;
        record.regNo = regNo;
        record.kind = book::MailGroupMember;
        record.memberCount = 1;
        record.members[0] = Member("Member " + std::to_string(regNo));
        ASSERT_TRUE(m_groups.AddGroupRecord(record)) << regNo;
    }
    const auto before = m_groups.Records();
    GroupRecord extra;
    extra.regNo = 101;
    extra.kind = book::PcGroupMember;
    extra.password = "4321";
    extra.memberCount = 1;
    extra.members[0] = Member("Late", "latepc", "9");

    EXPECT_FALSE(m_groups.AddGroupRecord(extra));
    // A member of a group without a record needs a free record too.
    EXPECT_FALSE(m_groups.AddGroupMember(102, book::MailGroupMember, "", Member("Other")));
    EXPECT_TRUE(m_groups.Records() == before) << "a refused group changed the table";

    ASSERT_TRUE(m_groups.DeleteGroup(57));
    ASSERT_TRUE(m_groups.AddGroupRecord(extra));
    EXPECT_EQ(m_groups.Records()[56], extra);
    EXPECT_FALSE(m_groups.AddGroupRecord(extra)) << "the table is full again";
}

TEST_F(GroupTableTest, FullGroupRefusesThirtyFirstMember) {
    for (int i = 0; i < book::kMaxMembers; ++i) {
        ASSERT_TRUE(
            m_groups.AddGroupMember(5, book::PcGroupMember, "", Member("Pc " + std::to_string(i))));
    }
    const GroupRecord before = *RecordOf(m_groups, 5);

    EXPECT_FALSE(m_groups.AddGroupMember(5, book::PcGroupMember, "", Member("Pc 30")));
    EXPECT_EQ(m_groups.GetGroupMemberCount(5), 30);
    EXPECT_EQ(*RecordOf(m_groups, 5), before);
}

TEST_F(GroupTableTest, NameAlreadyInGroupIsNotAddedAgain) {
    struct Case {
        std::uint32_t codePage;
        const char* existing;
        const char* added;
        bool stored;
    } const cases[] = {
        {1252, "Front Desk", "Front Desk", false},
        {1252, "Front Desk", "FRONT desk", false},
        {1252, "\x82\x41", "\x82\x61", false},  // single bytes in 1252: letters fold
        // Letters beyond ASCII fold as in the list and the editors.
        {1252, "\xC9mile", "\xE9MILE", false},
        {932, "\x82\x60", "\x82\x81", false},  // full-width A and a
        // Two double-byte characters whose trail bytes differ only as ASCII letters would: they
        // are different characters, and folding must not touch a trail byte.
        {932, "\x82\x41", "\x82\x61", true},
        {932,
         "\x83\x41"
         "x",
         "\x83\x41"
         "X",
         false},
        // Names longer than the eight characters the signature takes at a time, with letters
        // beyond ASCII before, across and after the eighth.
        {1252, "Front Desk Annex", "FRONT DESK ANNEX", false},
        {1252, "Front Desk Annex", "Front Desk Annez", true},
        {1252, "Reception \xC9mile", "RECEPTION \xE9MILE", false},
        {1252, "\xC9mile Reception", "\xE9MILE RECEPTION", false},
        {1252, "Recepti\xC9n", "RECEPTI\xE9N", false},
        {932, "Scan \x82\x60\x82\x60 Room", "SCAN \x82\x81\x82\x81 room", false},
        {932, "Scan \x82\x60\x82\x60 Room", "Scan \x82\x60\x82\x61 Room", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.existing) + " then " +
                     ::testing::PrintToString(c.added) + " in " + std::to_string(c.codePage));
        m_groups.ResetGroups();
        platform::SetCodePage(c.codePage);
        ASSERT_TRUE(
            m_groups.AddGroupMember(3, book::MailGroupMember, "", Member(c.existing, "first")));

        EXPECT_EQ(m_groups.AddGroupMember(3, book::MailGroupMember, "", Member(c.added, "second")),
                  c.stored);
        EXPECT_EQ(m_groups.GetGroupMemberCount(3), c.stored ? 2 : 1);
        EXPECT_EQ(RecordOf(m_groups, 3)->members[0], Member(c.existing, "first"));
    }
}

// The group table, the list's search and the editors decide "the same name" by one rule: a
// destination the editors let in as new is never taken for another's member here, and one they
// refuse as taken is.
TEST_F(GroupTableTest, MembersMatchByTheOneRuleOfLetterCase) {
    struct Case {
        std::uint32_t codePage;
        const char* member;
        const char* other;
        bool same;
    } const cases[] = {
        {1252, "Office", "office", true},
        {1252, "\xC9mile", "\xE9mile", true},  // Émile, émile
        {1252, "\xC9mile", "Emile", false},    // a different letter
        {1250,
         "\xA3\xF3"
         "d\xBA",
         "\xB3\xD3"
         "D\xAA",
         true},
        {932, "\x82\x60", "\x82\x81", true},   // full-width A, a
        {932, "\x83\x41", "\x83\x61", false},  // katakana whose trail bytes look like A and a
        {1253, "\xD3\xE1", "\xF2\xC1", true},  // sigma, final sigma
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.member) + " and " +
                     ::testing::PrintToString(c.other) + " in " + std::to_string(c.codePage));
        platform::SetCodePage(c.codePage);
        const bool same = c.same;
        ASSERT_EQ(platform::SameNameIgnoringCase(c.member, c.other, c.codePage), same)
            << "the list's search";

        m_groups.ResetGroups();
        ASSERT_TRUE(m_groups.AddGroupMember(3, book::MailGroupMember, "", Member(c.member, "m")));
        ASSERT_TRUE(m_groups.AddGroupMember(3, book::MailGroupMember, "", Member("Keep", "k")));
        EXPECT_EQ(m_groups.UpdateMemberEverywhere(c.other, 0, 0, "", Member("New", "n")), same);
        EXPECT_EQ(MemberNames(m_groups, 3),
                  same ? Names({"New", "Keep"}) : Names({c.member, "Keep"}));

        m_groups.ResetGroups();
        ASSERT_TRUE(m_groups.AddGroupMember(3, book::MailGroupMember, "", Member(c.member, "m")));
        ASSERT_TRUE(m_groups.AddGroupMember(3, book::MailGroupMember, "", Member("Keep", "k")));
        m_groups.RemoveMemberEverywhere(c.other);
        EXPECT_EQ(MemberNames(m_groups, 3), same ? Names({"Keep"}) : Names({c.member, "Keep"}));
    }
}

TEST_F(GroupTableTest, RemovedMemberLeavesHoleThatTheNextMemberFills) {
    AddGroup(7, {"Ann", "Bob", "Cid"});

    EXPECT_FALSE(m_groups.RemoveMemberEverywhere("BOB"));
    EXPECT_EQ(MemberNames(m_groups, 7), (Names{"Ann", "Cid"}));
    EXPECT_EQ(m_groups.GetGroupMemberCount(7), 2);
    EXPECT_FALSE(RecordOf(m_groups, 7)->members[1].InUse());

    AddGroup(7, {"Dan", "Eve"});
    const GroupRecord& record = *RecordOf(m_groups, 7);
    EXPECT_EQ(record.members[1].name, "Dan");
    EXPECT_EQ(record.members[3].name, "Eve");
    EXPECT_EQ(MemberNames(m_groups, 7), (Names{"Ann", "Dan", "Cid", "Eve"}));
    EXPECT_EQ(record.memberCount, 4);
}

TEST_F(GroupTableTest, GetGroupMembersStopsAtMaxAndAtTheOutputSize) {
    AddGroup(7, {"Ann", "Bob", "Cid", "Dan"});
    ASSERT_FALSE(m_groups.RemoveMemberEverywhere("Ann"));

    std::array<GroupMember, book::kMaxMembers> out;
    EXPECT_EQ(m_groups.GetGroupMembers(7, 2, out), 2);
    EXPECT_EQ(out[0].name, "Bob");
    EXPECT_EQ(out[1].name, "Cid");
    EXPECT_FALSE(out[2].InUse()) << "wrote past max";

    std::array<GroupMember, 1> small;
    EXPECT_EQ(m_groups.GetGroupMembers(7, book::kMaxMembers, small), 1);
    EXPECT_EQ(small[0].name, "Bob");
    EXPECT_EQ(m_groups.GetGroupMembers(7, 0, out), 0);
}

TEST_F(GroupTableTest, UpdateRenamesTheMemberInEveryGroupInItsSlot) {
    AddGroup(1, {"Ann", "Xia", "Bob"});
    AddGroup(2, {"xia", "Cid"});
    AddGroup(3, {"Cid", "Dan"});
    const GroupRecord untouched = *RecordOf(m_groups, 3);
    const GroupMember renamed = Member("Yan", "yan@example.com", "", "");

    EXPECT_TRUE(m_groups.UpdateMemberEverywhere("XIA", 0, 0, "", renamed));
    EXPECT_EQ(RecordOf(m_groups, 1)->members[1], renamed);
    EXPECT_EQ(RecordOf(m_groups, 2)->members[0], renamed);
    EXPECT_EQ(MemberNames(m_groups, 1), (Names{"Ann", "Yan", "Bob"}));
    EXPECT_EQ(MemberNames(m_groups, 2), (Names{"Yan", "Cid"}));
    EXPECT_EQ(*RecordOf(m_groups, 3), untouched);
    EXPECT_EQ(m_groups.GetGroupMemberCount(1), 3);

    const auto before = m_groups.Records();
    EXPECT_FALSE(m_groups.UpdateMemberEverywhere("Nobody", 0, 0, "", renamed));
    EXPECT_TRUE(m_groups.Records() == before);
}

TEST_F(GroupTableTest, UpdateFindsMemberBehindHoleAndChangesOneSlotPerGroup) {
    AddGroup(1, {"Ann", "Bob", "Cid"});
    ASSERT_FALSE(m_groups.RemoveMemberEverywhere("Bob"));
    EXPECT_TRUE(m_groups.UpdateMemberEverywhere("Cid", 0, 0, "", Member("Cyd")));
    EXPECT_EQ(RecordOf(m_groups, 1)->members[2].name, "Cyd");

    // The editors store whole records, which may repeat a name.
    GroupRecord twice;
    twice.regNo = 2;
    twice.memberCount = 2;
    twice.members[0] = Member("Dan");
    twice.members[1] = Member("DAN");
    ASSERT_TRUE(m_groups.AddGroupRecord(twice));
    EXPECT_TRUE(m_groups.UpdateMemberEverywhere("dan", 0, 0, "", Member("Don")));
    EXPECT_EQ(MemberNames(m_groups, 2), (Names{"Don", "DAN"}));
}

TEST_F(GroupTableTest, RemovingTheOnlyMemberFreesEveryGroupAndAsksForItsRow) {
    WatchDeletedRows();
    AddGroup(5, {"Solo"});
    ASSERT_TRUE(m_groups.AddGroupMember(9, book::PcGroupMember, "1234", Member("solo", "pc", "3")));
    AddGroup(12, {"Solo", "Other"});

    EXPECT_TRUE(m_groups.RemoveMemberEverywhere("SOLO"));
    EXPECT_EQ(m_deletedRows, (std::vector<std::int32_t>{5, 9}));
    EXPECT_EQ(m_groups.Records()[0], GroupRecord{});
    EXPECT_EQ(m_groups.Records()[1], GroupRecord{});
    std::string password = "unchanged";
    EXPECT_FALSE(m_groups.GetGroupPassword(9, password));
    EXPECT_EQ(MemberNames(m_groups, 12), (Names{"Other"}));
    EXPECT_EQ(m_groups.GetGroupMemberCount(12), 1);
}

TEST_F(GroupTableTest, RemovingOneOfSeveralMembersFreesNothing) {
    WatchDeletedRows();
    AddGroup(1, {"Ann", "Bob"});
    AddGroup(2, {"Cid", "ann"});

    EXPECT_FALSE(m_groups.RemoveMemberEverywhere("Ann"));
    EXPECT_TRUE(m_deletedRows.empty());
    EXPECT_EQ(MemberNames(m_groups, 1), (Names{"Bob"}));
    EXPECT_EQ(MemberNames(m_groups, 2), (Names{"Cid"}));
}

TEST_F(GroupTableTest, EmptyNameMatchesNoSlot) {
    WatchDeletedRows();
    // A group read from its entry line before any member: every slot is empty.
    ASSERT_TRUE(m_groups.AddGroupMember(3, book::MailGroup, "", GroupMember{}));
    AddGroup(4, {"Ann"});
    const auto before = m_groups.Records();

    EXPECT_FALSE(m_groups.RemoveMemberEverywhere(""));
    EXPECT_FALSE(m_groups.UpdateMemberEverywhere("", 0, 0, "", Member("Zed")));
    EXPECT_TRUE(m_deletedRows.empty());
    EXPECT_TRUE(m_groups.Records() == before);
}

TEST_F(GroupTableTest, AddGroupRecordKeepsSecondNamesOnlyInJapanese) {
    struct Case {
        std::uint32_t language;
        const char* name2;
    } const cases[] = {
        {platform::kLanguageEnglish, ""},
        {platform::kLanguageTChinese, ""},
        {platform::kLanguageJapanese, booktest::kFrontKana},
    };
    GroupRecord record;
    record.regNo = 12;
    record.kind = book::MailGroupMember;
    record.memberCount = 1;
    record.members[0] = Member("Front Desk", "desk@example.com", "", booktest::kFrontKana);
    record.members[1] = Member("Beyond", "count");  // past memberCount: not copied
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        m_groups.ResetGroups();
        UseLanguage(c.language);
        ASSERT_TRUE(m_groups.AddGroupRecord(record));
        EXPECT_EQ(RecordOf(m_groups, 12)->members[0],
                  Member("Front Desk", "desk@example.com", "", c.name2));
        EXPECT_FALSE(RecordOf(m_groups, 12)->members[1].InUse());
        // A single member is copied as received.
        ASSERT_TRUE(m_groups.AddGroupMember(12, 4, "", Member("Sales", "s@x", "", "kana")));
        EXPECT_EQ(RecordOf(m_groups, 12)->members[1].name2, "kana");
    }
}

TEST_F(GroupTableTest, MemberOfUnknownGroupMakesTheRecord) {
    ASSERT_TRUE(
        m_groups.AddGroupMember(30, book::PcGroupMember, "1234", Member("Share", "pc", "3")));
    ASSERT_TRUE(m_groups.AddGroupMember(31, book::PcGroup, "99", GroupMember{}));

    GroupRecord expected;
    expected.regNo = 30;
    expected.kind = book::PcGroupMember;
    expected.password = "1234";
    expected.memberCount = 1;
    expected.members[0] = Member("Share", "pc", "3");
    EXPECT_EQ(m_groups.Records()[0], expected);
    std::string password;
    EXPECT_TRUE(m_groups.GetGroupPassword(31, password));
    EXPECT_EQ(password, "99");
    EXPECT_EQ(m_groups.GetGroupMemberCount(31), 0);
    EXPECT_EQ(RecordOf(m_groups, 31)->kind, book::PcGroup);
}

TEST_F(GroupTableTest, EmptyMemberForExistingGroupChangesNothing) {
    // A member line came before the group's entry line; the entry line brings its password too
    // late.
    ASSERT_TRUE(m_groups.AddGroupMember(30, book::PcGroupMember, "", Member("Share", "pc", "3")));
    const auto before = m_groups.Records();

    EXPECT_FALSE(m_groups.AddGroupMember(30, book::PcGroup, "1234", GroupMember{}));
    EXPECT_TRUE(m_groups.Records() == before);
    std::string password = "unset";
    EXPECT_TRUE(m_groups.GetGroupPassword(30, password));
    EXPECT_EQ(password, "");
}

TEST_F(GroupTableTest, GroupNumberZeroStoresNothing) {
    // 0 marks the free records: a member for group 0 must not land in one of them.
    const auto before = m_groups.Records();
    EXPECT_FALSE(m_groups.AddGroupMember(0, book::MailGroupMember, "", Member("Ann")));
    EXPECT_FALSE(m_groups.AddGroupMember(0, book::PcGroup, "1234", GroupMember{}));
    EXPECT_TRUE(m_groups.Records() == before);
    EXPECT_EQ(m_groups.GetGroupMemberCount(0), 0);
}

TEST_F(GroupTableTest, LookupsOfNumberNoRecordHoldsFindNothing) {
    AddGroup(1, {"Ann"});
    for (std::int32_t regNo : {2, -1, 101}) {
        SCOPED_TRACE(regNo);
        std::array<GroupMember, book::kMaxMembers> out;
        std::string password = "unchanged";
        EXPECT_EQ(m_groups.GetGroupMembers(regNo, book::kMaxMembers, out), 0);
        EXPECT_FALSE(m_groups.GetGroupPassword(regNo, password));
        EXPECT_EQ(password, "unchanged");
        EXPECT_EQ(m_groups.GetGroupMemberCount(regNo), 0);
        EXPECT_FALSE(m_groups.DeleteGroup(regNo));
    }
    EXPECT_EQ(MemberNames(m_groups, 1), (Names{"Ann"}));
}

TEST_F(GroupTableTest, LookupsTakeTheFirstRecordOfANumber) {
    GroupRecord first;
    first.regNo = 8;
    first.memberCount = 1;
    first.members[0] = Member("Ann");
    GroupRecord second = first;
    second.memberCount = 2;
    second.members[1] = Member("Bob");
    ASSERT_TRUE(m_groups.AddGroupRecord(first));
    ASSERT_TRUE(m_groups.AddGroupRecord(second));

    EXPECT_EQ(m_groups.GetGroupMemberCount(8), 1);
    ASSERT_TRUE(m_groups.DeleteGroup(8));
    EXPECT_EQ(m_groups.GetGroupMemberCount(8), 2);
    EXPECT_EQ(m_groups.Records()[0], GroupRecord{});
}

// Every way a record changes, including a group freed by its last member's removal and a record
// stored whole, must leave nothing behind for the next read.
TEST_F(GroupTableTest, ResetGroupsFreesEveryRecord) {
    AddGroup(1, {"Ann", "Bob"});
    ASSERT_TRUE(m_groups.AddGroupMember(2, book::PcGroup, "1234", Member("Share", "pc", "3")));
    AddGroup(3, {"Cid"});
    ASSERT_TRUE(m_groups.RemoveMemberEverywhere("Cid"));
    ASSERT_TRUE(m_groups.UpdateMemberEverywhere("Ann", 1, book::MailGroupMember, "",
                                                Member("Ann", "new@x")));
    GroupRecord whole;
    whole.regNo = 0;
    whole.memberCount = 1;
    whole.members[0] = Member("Dan", "d@x");
    ASSERT_TRUE(m_groups.AddGroupRecord(whole));
    m_groups.ResetGroups();
    const book::GroupTable fresh(book::Edition::Standard);
    EXPECT_TRUE(m_groups.Records() == fresh.Records());
}

}  // namespace
