#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BookTestSupport.h"
#include "book/BookSession.h"
#include "book/CAddrConfigDoc.h"
#include "book/JoinedBook.h"
#include "platform/FileTestSupport.h"
#include "support/ScopedEnvironment.h"

namespace {

using book::SessionResult;
using booktest::CrLf;
using booktest::Exists;
using booktest::ReadBytes;
using booktest::WriteBytes;

const std::string kOtherBook = CrLf({"// This is Halvorn Brevia Utility Data.",
                                     "[MAIL_ADDR]=1,9,Other Desk,other@example.com,",
                                     "[PC_ADDR]=2,40,Other Share,otherpc,1,"});

class BookSessionTest : public booktest::BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        std::filesystem::create_directories(CopyFolder());
        std::filesystem::create_directories(BookFolder());
        m_tmp.emplace("TMP", CopyFolder());
        WriteBytes(BookPath(), booktest::FixtureBytes("sample-book-1033.dat"));
        m_document = std::make_unique<CAddrConfigDoc>(CurrentEdition());
        m_session = std::make_unique<book::BookSession>(*m_document);
    }
    void TearDown() override {
        m_session.reset();
        m_tmp.reset();
        BookTest::TearDown();
    }

public:
    std::string CopyFolder() const { return TempPath("copies"); }
    std::string BookFolder() const { return TempPath("shared"); }
    std::string BookPath() const { return BookFolder() + "/address.dat"; }
    std::vector<std::string> Copies() const { return testsupport::ListFolder(CopyFolder()); }
    // The book Apply writes from the copies as they are now.
    std::string Joined() const {
        return JoinWorkingCopies(m_session->MailWorkPath(), m_session->PcWorkPath())
            .value_or(std::string());
    }
    // Puts a new file at the name in one rename, as another writer of the book would.
    void ReplaceBook(const std::string& bytes) const {
        const std::string fresh = BookFolder() + "/fresh";
        WriteBytes(fresh, bytes);
        std::filesystem::rename(fresh, BookPath());
    }

protected:
    std::optional<testsupport::ScopedEnvironment> m_tmp;
    std::unique_ptr<CAddrConfigDoc> m_document;
    std::unique_ptr<book::BookSession> m_session;
};

TEST_F(BookSessionTest, OpenSplitsTheBookIntoBothCopiesAndTheEndRemovesThem) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    EXPECT_EQ(m_session->DataPath(), BookPath());
    EXPECT_TRUE(m_session->HasWorkingCopies());
    const std::string mail = ReadBytes(m_session->MailWorkPath());
    const std::string pc = ReadBytes(m_session->PcWorkPath());
    EXPECT_NE(mail.find("Front Desk"), std::string::npos);
    EXPECT_EQ(mail.find("Scan Share"), std::string::npos);
    EXPECT_NE(pc.find("Scan Share"), std::string::npos);
    EXPECT_EQ(pc.find("Sales Team"), std::string::npos);
    EXPECT_EQ(Copies().size(), 2u);

    m_session.reset();
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(ReadBytes(BookPath()), booktest::FixtureBytes("sample-book-1033.dat"));
}

TEST_F(BookSessionTest, OpenWithoutTheBooksFolderMakesNoCopies) {
    EXPECT_EQ(m_session->Open(TempPath("missing/address.dat")), SessionResult::NoWorkingCopies);
    EXPECT_FALSE(m_session->HasWorkingCopies());
    EXPECT_TRUE(m_session->MailWorkPath().empty());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(BookSessionTest, OnlyAnotherRegularFileAtTheNameCountsAsAChange) {
    struct Case {
        const char* what;
        void (*change)(const BookSessionTest& test);
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](const BookSessionTest&) {}, false},
        {"a new book", [](const BookSessionTest& t) { t.ReplaceBook(kOtherBook); }, true},
        {"the book removed",
         [](const BookSessionTest& t) { std::filesystem::remove(t.BookPath()); }, false},
        {"a link to another file",
         [](const BookSessionTest& t) {
             WriteBytes(t.BookFolder() + "/elsewhere", kOtherBook);
             std::filesystem::remove(t.BookPath());
             std::filesystem::create_symlink(t.BookFolder() + "/elsewhere", t.BookPath());
         },
         false},
        {"a folder",
         [](const BookSessionTest& t) {
             std::filesystem::remove(t.BookPath());
             std::filesystem::create_directory(t.BookPath());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(BookFolder());
        std::filesystem::create_directories(BookFolder());
        WriteBytes(BookPath(), booktest::FixtureBytes("sample-book-1033.dat"));
        book::BookSession session(*m_document);
        ASSERT_EQ(session.Open(BookPath()), SessionResult::Done);
        EXPECT_FALSE(session.BookChangedSinceRead());
        c.change(*this);
        EXPECT_EQ(session.BookChangedSinceRead(), c.changed);
    }
}

TEST_F(BookSessionTest, WriteBookReplacesTheBookAndTakesItAsRead) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    ReplaceBook(kOtherBook);
    ASSERT_TRUE(m_session->BookChangedSinceRead());

    ASSERT_EQ(m_session->WriteBook(), SessionResult::Done);
    EXPECT_EQ(ReadBytes(BookPath()), Joined());
    EXPECT_NE(ReadBytes(BookPath()).find("Scan Share"), std::string::npos);
    EXPECT_FALSE(m_session->BookChangedSinceRead());
}

TEST_F(BookSessionTest, WriteBookReplacesALinkAtTheNameAndLeavesWhatItPointsTo) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string victim = TempPath("victim");
    WriteBytes(victim, "keep");
    std::filesystem::remove(BookPath());
    std::filesystem::create_symlink(victim, BookPath());

    ASSERT_EQ(m_session->WriteBook(), SessionResult::Done);
    EXPECT_EQ(ReadBytes(victim), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(BookPath()));
    EXPECT_EQ(ReadBytes(BookPath()), Joined());
}

TEST_F(BookSessionTest, WriteBookRefusesAFolderMovedAwayFromTheBooksPath) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string moved = TempPath("moved");
    std::filesystem::rename(BookFolder(), moved);
    std::filesystem::create_directories(BookFolder());

    EXPECT_EQ(m_session->WriteBook(), SessionResult::NotWritten);
    EXPECT_FALSE(Exists(BookPath()));
    EXPECT_EQ(ReadBytes(moved + "/address.dat"), booktest::FixtureBytes("sample-book-1033.dat"));
}

TEST_F(BookSessionTest, StoreSideReplacesOnlyThatSidesCopy) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string pc = ReadBytes(m_session->PcWorkPath());
    const std::vector<book::AddressEntry> entries = {
        booktest::Entry(book::MailAddress, 5, "New Desk", "new@example.com", "Hall")};

    ASSERT_EQ(m_session->StoreSide(book::Side::Mail, entries), SessionResult::Done);
    EXPECT_EQ(ReadBytes(m_session->MailWorkPath()), m_document->FormatBook(entries));
    EXPECT_EQ(ReadBytes(m_session->PcWorkPath()), pc);
    ASSERT_EQ(m_session->WriteBook(), SessionResult::Done);
    EXPECT_NE(ReadBytes(BookPath()).find("New Desk"), std::string::npos);
    EXPECT_EQ(ReadBytes(BookPath()).find("Front Desk"), std::string::npos);
}

TEST_F(BookSessionTest, WithoutWorkingCopiesNothingIsStoredOrWritten) {
    ASSERT_EQ(m_session->Open(TempPath("missing/address.dat")), SessionResult::NoWorkingCopies);
    const std::vector<book::AddressEntry> entries = {booktest::Entry(book::MailAddress, 5, "Desk")};
    EXPECT_EQ(m_session->StoreSide(book::Side::Mail, entries), SessionResult::NoWorkingCopies);
    EXPECT_EQ(m_session->StoreSide(book::Side::Pc, entries), SessionResult::NoWorkingCopies);
    EXPECT_EQ(m_session->WriteBook(), SessionResult::NotWritten);
    EXPECT_FALSE(Exists(TempPath("missing/address.dat")));
}

TEST_F(BookSessionTest, WriteBookToWritesAnotherFileThatDoesNotBecomeTheBook) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string other = TempPath("saved.dat");
    ASSERT_EQ(m_session->WriteBookTo(other), SessionResult::Done);
    EXPECT_EQ(ReadBytes(other), Joined());
    EXPECT_FALSE(m_session->BookChangedSinceRead());
    EXPECT_EQ(m_session->DataPath(), BookPath());

    EXPECT_EQ(m_session->WriteBookTo(TempPath("missing/saved.dat")), SessionResult::NotWritten);
}

TEST_F(BookSessionTest, ImportBookMakesBothCopiesAnewAndRemovesTheOldOnes) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string oldMail = m_session->MailWorkPath();
    const std::string oldPc = m_session->PcWorkPath();
    const std::string source = TempPath("import.dat");
    WriteBytes(source, kOtherBook);

    ASSERT_EQ(m_session->ImportBook(source), SessionResult::Done);
    EXPECT_NE(m_session->MailWorkPath(), oldMail);
    EXPECT_NE(m_session->PcWorkPath(), oldPc);
    EXPECT_FALSE(Exists(oldMail));
    EXPECT_FALSE(Exists(oldPc));
    EXPECT_EQ(Copies().size(), 2u);
    EXPECT_NE(ReadBytes(m_session->MailWorkPath()).find("Other Desk"), std::string::npos);
    EXPECT_NE(ReadBytes(m_session->PcWorkPath()).find("Other Share"), std::string::npos);
    // The book itself is untouched until Apply, and the import is no change made by someone else.
    EXPECT_EQ(ReadBytes(BookPath()), booktest::FixtureBytes("sample-book-1033.dat"));
    EXPECT_FALSE(m_session->BookChangedSinceRead());
}

TEST_F(BookSessionTest, AnImportThatCannotBeReadKeepsTheCopiesBefore) {
    ASSERT_EQ(m_session->Open(BookPath()), SessionResult::Done);
    const std::string oldMail = m_session->MailWorkPath();
    const std::string mailBytes = ReadBytes(oldMail);
    const std::string folder = TempPath("a-folder.dat");
    std::filesystem::create_directory(folder);

    EXPECT_EQ(m_session->ImportBook(folder), SessionResult::NoWorkingCopies);
    EXPECT_EQ(m_session->MailWorkPath(), oldMail);
    EXPECT_EQ(ReadBytes(oldMail), mailBytes);
    EXPECT_EQ(Copies().size(), 2u);
}

}  // namespace
