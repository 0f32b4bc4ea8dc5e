#include "ViewFileTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTest>

#include "framework/CommandIds.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SystemFacts.h"

namespace filetest {
namespace {

std::string UniqueShmPrefix() {
    static std::atomic<int> counter{0};
    return "brv-filetest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
}

}  // namespace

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

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

int ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<std::string>& value)
    : m_name(name) {
    if (const char* old = std::getenv(name); old != nullptr) {
        m_old = old;
    }
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

ViewFileTest::ViewFileTest()
    : m_root(QDir::tempPath() + QStringLiteral("/brv-files-XXXXXX")),
      m_shmPrefix(UniqueShmPrefix()),
      // Working copies go to the shared folder, never to a TMP of the machine.
      m_tmp("TMP", std::nullopt),
      m_runtime("BREVIA_RUNTIME_DIR", RuntimeFolder().toStdString()) {}

void ViewFileTest::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    const QString program = m_root.filePath(QStringLiteral("program"));
    const QString settings = m_root.filePath(QStringLiteral("settings"));
    for (const QString& folder :
         {program, settings + QStringLiteral("/Halvorn"), RuntimeFolder(), TempFolder(),
          ProductFolder(4), ProductFolder(5), ProductFolder(6)}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The runtime folder is used only when nobody else can write to it.
    ASSERT_TRUE(QFile::setPermissions(RuntimeFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BREVIA_BIN_DIR "/BrevMsg"),
                            program + QStringLiteral("/BrevMsg")));
    WriteBytes(
        settings + QStringLiteral("/Halvorn/Brevia.conf"),
        "[General]\nLanguage=English\nInstallPath=" + QFile::encodeName(ProductFolder(4)) + "\n");

    m_savedLanguage = platform::LanguageId();
    m_savedCodePage = platform::CodePage();
    platform::SetMachineSettingsFolder(settings.toStdString());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData,
                                  m_root.filePath(QStringLiteral("appdata")).toStdString());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments,
                                  m_root.filePath(QStringLiteral("documents")).toStdString());
    platform::SetSharedMemoryPrefix(m_shmPrefix);
    WriteBytes(ProductFolder(6) + QStringLiteral("/address.dat"), kBook);
    StartEditor(6);
}

void ViewFileTest::TearDown() {
    StopEditor();
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    platform::SetSharedMemoryPrefix(std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    platform::SetOsVersion(std::nullopt);
    platform::SetLanguageId(m_savedLanguage);
    platform::SetCodePage(m_savedCodePage);
    GuiTest::TearDown();
}

void ViewFileTest::StartEditor(int osVersion) {
    m_osVersion = osVersion;
    platform::SetOsVersion(platform::OsVersion{true, osVersion});
    const QString program = m_root.filePath(QStringLiteral("program"));
    m_resources = platform::LanguageResources();
    ASSERT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    m_resources.LoadLanguageFileFrom(program);
    m_doc = std::make_unique<CAddrConfigDoc>();
    m_frame = std::make_unique<CMainFrame>(m_resources, program);
    ASSERT_EQ(m_frame->OnCreate(), 0);
    m_frame->resize(720, 480);
    m_view = new CAddrConfigView(*m_doc, m_frame.get());
    m_frame->setCentralWidget(m_view);
    CAddrConfigView* view = m_view;
    m_doc->SetDeleteRowCallback([view](std::int32_t regNo) { view->DeleteRowByNumber(regNo); });
    m_view->OnInitialUpdate();
    m_view->ConnectCommands();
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
            return m_root.filePath(QStringLiteral("documents/Halvorn/Brevia"));
        case 6:
            return m_root.filePath(QStringLiteral("appdata/Halvorn/Brevia"));
        default:
            return m_root.filePath(QStringLiteral("install"));
    }
}

QString ViewFileTest::DataFile() const {
    return ProductFolder(m_osVersion) + QStringLiteral("/address.dat");
}

QProcessEnvironment ViewFileTest::ChildEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BREVIA_RUNTIME_DIR"), RuntimeFolder());
    env.insert(QStringLiteral("BREVIA_SHM_PREFIX"), QString::fromStdString(m_shmPrefix));
    env.insert(QStringLiteral("BREVIA_COMMON_APPDATA"), m_root.filePath(QStringLiteral("appdata")));
    env.insert(QStringLiteral("BREVIA_COMMON_DOCUMENTS"),
               m_root.filePath(QStringLiteral("documents")));
    env.insert(QStringLiteral("BREVIA_SETTINGS_DIR"), m_root.filePath(QStringLiteral("settings")));
    env.insert(QStringLiteral("BREVIA_OS_VERSION"), QString::number(m_osVersion));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    env.remove(QStringLiteral("TMP"));
    return env;
}

unsigned ViewFileTest::ApplyState() const {
    return m_frame->Commands().GetMenuState(framework::ID_FILE_APPLY);
}

void ViewFileTest::AddMailRow(const std::string& name, const std::string& number) {
    m_view->AddRow(0, "", {name, number, name + "@example.net", "added"});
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
