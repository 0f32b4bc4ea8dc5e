#include "ViewFileTest.h"

#include "support/EntryFixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/SharedMemoryBlock.h"
#include "support/ViewStart.h"

namespace filetest {

const QByteArray kMailCopy =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,1,Anna,anna@example.com,First\r\n"
    "[MAIL_ADDR]=1,2,Bert,bert@example.com,Second\r\n"
    "\r\n"
    "[MAIL_ADDR]=3,10,Team,Both of them\r\n"
    "[MAIL_ADDR_GM]=4,10,Anna,anna@example.com,\r\n";

const QByteArray kPcLines =
    "[PC_ADDR]=2,1,Scans,scanpc01,3,Inbox\r\n"
    "[PC_ADDR]=5,20,Backup,1234,Nightly\r\n"
    "[PC_ADDR_GM]=6,20,Scans,scanpc01,3\r\n";

// The PC lines come first and the group's empty line is missing: the book as another program
// may have left it, which Apply writes back in the joined order.
const QByteArray kBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[PC_ADDR]=2,1,Scans,scanpc01,3,Inbox\r\n"
    "[MAIL_ADDR]=1,2,Bert,bert@example.com,Second\r\n"
    "[MAIL_ADDR]=1,1,Anna,anna@example.com,First\r\n"
    "\r\n"
    "[PC_ADDR]=5,20,Backup,1234,Nightly\r\n"
    "[PC_ADDR_GM]=6,20,Scans,scanpc01,3\r\n"
    "[MAIL_ADDR]=3,10,Team,Both of them\r\n"
    "[MAIL_ADDR_GM]=4,10,Anna,anna@example.com,\r\n";

const QByteArray kOtherBook =
    "// This is Halvorn Brevia Utility Data.\r\n"
    "[MAIL_ADDR]=1,5,Dora,dora@example.org,Imported\r\n"
    "[MAIL_ADDR]=1,4,Carl,carl@example.org,Imported\n"
    "[PC_ADDR]=2,7,Plans,plotter,2,Imported\r\n"
    "[PC_ADDR]=2,8,Archive,fileserver,9,Imported";

// The book's folder tells the system versions apart. Working copies go to the shared folder, never
// to a TMP of the machine.
ViewFileTest::ViewFileTest()
    : m_sandbox("brv-files", {.splitSharedRoots = true, .ownTmp = false}) {}

void ViewFileTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(m_sandbox.Enter());
    for (const QString& folder : {TempFolder(), ProductFolder(4)}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    ASSERT_TRUE(QFile::copy(testsupport::BinFile(QStringLiteral("BrevMsg")),
                            m_sandbox.ProgramFolder() + QStringLiteral("/BrevMsg")));
    m_sandbox.WriteSettings(
        {QStringLiteral("Language=English"), QStringLiteral("InstallPath=") + ProductFolder(4)});
    WriteBytes(ProductFolder(6) + QStringLiteral("/address.dat"), kBook);
    StartEditor(6);
}

void ViewFileTest::TearDown() {
    StopEditor();
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    m_sandbox.Leave();
    GuiTest::TearDown();
}

void ViewFileTest::StartEditor(int osVersion) {
    m_osVersion = osVersion;
    m_sandbox.UseOsVersion(osVersion);
    const QString program = m_sandbox.ProgramFolder();
    StopEditor();
    m_resources = platform::LanguageResources();
    ASSERT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    m_resources.LoadLanguageFileFrom(program);
    m_setup = std::make_unique<app::UiSetup>(m_resources, program);
    m_doc = std::make_unique<CAddrConfigDoc>(book::EditionOf(m_setup->Context().languageId));
    m_frame = std::make_unique<CMainFrame>(m_setup->Context(), program);
    m_frame->OnCreate();
    m_frame->resize(720, 480);
    m_view = testsupport::AttachView(*m_doc, *m_frame);
}

void ViewFileTest::StopEditor() {
    // The window and its view go before the document they reach.
    m_frame.reset();
    m_view = nullptr;
    m_doc.reset();
}

void ViewFileTest::ShowWindow() {
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
}

QString ViewFileTest::ProductFolder(int osVersion) const {
    switch (osVersion) {
        case 5:
            return m_sandbox.DocumentsRoot() + QStringLiteral("/Halvorn/Brevia");
        case 6:
            return m_sandbox.AppDataRoot() + QStringLiteral("/Halvorn/Brevia");
        default:
            return m_sandbox.Path(QStringLiteral("install"));
    }
}

QString ViewFileTest::DataFile() const {
    return ProductFolder(m_osVersion) + QStringLiteral("/address.dat");
}

QProcessEnvironment ViewFileTest::ChildEnvironment() const {
    return m_sandbox.ChildEnvironment();
}

unsigned ViewFileTest::ApplyState() const {
    return m_frame->Commands().GetMenuState(framework::ID_FILE_APPLY);
}

void ViewFileTest::AddMailRow(const std::string& name, const std::string& number) {
    m_view->AddRecord(
        testsupport::MailEntry(name, std::stoi(number), name + "@example.net", "added"));
    m_view->Resort();
    m_view->SetDirty(1);
}

std::vector<std::string> ViewFileTest::Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < m_view->List().GetItemCount(); ++row) {
        texts.push_back(m_view->List().GetItemText(row, column));
    }
    return texts;
}

QByteArray ViewFileTest::JoinedCopies() const {
    const QByteArray mail = ReadBytes(QString::fromStdString(m_view->MailWorkPath()));
    const QByteArray pc = ReadBytes(QString::fromStdString(m_view->PcWorkPath()));
    const qsizetype end = pc.indexOf('\n');
    return mail + (end < 0 ? QByteArray() : pc.mid(end + 1));
}

void ViewFileTest::ExpectBoxes(const std::vector<std::uint32_t>& numbers) {
    const auto& shown = m_boxes.Shown();
    ASSERT_EQ(shown.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        SCOPED_TRACE("message " + std::to_string(numbers[i]));
        const bool report = numbers[i] >= 1100;
        EXPECT_EQ(shown[i].text, m_frame->GetMessageText(numbers[i]));
        EXPECT_FALSE(shown[i].text.isEmpty());
        EXPECT_EQ(shown[i].caption, m_frame->GetMessageText(report ? 214 : 215));
        EXPECT_EQ(shown[i].flags, report ? framework::MB_OK : framework::MB_YESNOCANCEL);
    }
    m_boxes.ClearShown();
}

}  // namespace filetest
