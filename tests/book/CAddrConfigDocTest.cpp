#include <memory>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/CAddrConfigDoc.h"

namespace {

class CAddrConfigDocTest : public booktest::BookTest {};

TEST_F(CAddrConfigDocTest, ANewDocumentStartsWithEmptyGroups) {
    const CAddrConfigDoc doc(CurrentEdition());
    EXPECT_TRUE(doc.GroupTable().Records() == book::GroupTable(book::Edition::Standard).Records());
}

TEST_F(CAddrConfigDocTest, OperationsReachTheDocumentsOwnTableAndCallbacks) {
    CAddrConfigDoc doc(CurrentEdition());
    std::vector<std::int32_t> deletedRows;
    std::vector<std::string> messages;
    doc.SetDeleteRowCallback([&](std::int32_t regNo) { deletedRows.push_back(regNo); });
    doc.SetMessageCallback([&](const std::string& text) { messages.push_back(text); });

    const std::string path = TempPath("book.dat");
    booktest::WriteBytes(path, booktest::FixtureBytes("sample-book-1033.dat"));
    ASSERT_EQ(doc.CountEntries(path), 6);
    std::vector<book::AddressEntry> entries(4);
    ASSERT_EQ(doc.ReadBook(path, entries), 4);
    EXPECT_EQ(doc.GetGroupMemberCount(12), 1);
    EXPECT_EQ(doc.GroupTable().Records()[0].regNo, 12);

    EXPECT_TRUE(doc.RemoveMemberEverywhere("Front Desk"));
    EXPECT_EQ(deletedRows, std::vector<std::int32_t>{12});

    entries.push_back(booktest::Entry(0, 1, "Odd"));
    EXPECT_TRUE(doc.WriteBook(path, entries));
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
