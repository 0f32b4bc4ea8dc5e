#include "ViewTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <QDir>
#include <QFile>
#include <QTest>

#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SystemFacts.h"

namespace viewtest {
namespace {

std::string UniqueShmPrefix() {
    static std::atomic<int> counter{0};
    return "brv-viewtest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
}

QString BinFile(const QString& name) {
    return QStringLiteral(BREVIA_BIN_DIR "/") + name;
}

void CopyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

}  // namespace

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

std::string BookText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// TMP would take the working copies out of the shared folder; the tests keep them there.
ViewTest::ViewTest()
    : m_root(QDir::tempPath() + QStringLiteral("/brv-view-XXXXXX")),
      m_shmPrefix(UniqueShmPrefix()),
      m_tmp("TMP", std::nullopt) {}

void ViewTest::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    m_savedLanguage = platform::LanguageId();
    m_savedCodePage = platform::CodePage();
    const QDir root(m_root.path());
    for (const QString& folder : {QStringLiteral("program"), QStringLiteral("settings/Halvorn"),
                                  QStringLiteral("shared/Halvorn/Brevia")}) {
        ASSERT_TRUE(root.mkpath(folder));
    }
    CopyFile(BinFile(QStringLiteral("BrevMsg")), ProgramFolder() + QStringLiteral("/BrevMsg"));
    platform::SetMachineSettingsFolder(root.filePath(QStringLiteral("settings")).toStdString());
    platform::SetOsVersion(platform::OsVersion{true, 6});
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData,
                                  SharedFolder().toStdString());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments,
                                  SharedFolder().toStdString());
    platform::SetSharedMemoryPrefix(m_shmPrefix);
    ASSERT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
}

void ViewTest::TearDown() {
    GuiTest::TearDown();
    m_frame.reset();  // the view goes with its window, before the document
    m_view = nullptr;
    m_doc.reset();
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    platform::SetSharedMemoryPrefix(std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    platform::SetOsVersion(std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    platform::SetCodePage(m_savedCodePage);
    platform::SetLanguageId(m_savedLanguage);
}

std::string ViewTest::DataFilePath() const {
    return SharedFolder().toStdString() + "/Halvorn/Brevia/address.dat";
}

void ViewTest::WriteDataFile(const std::string& bytes) {
    ASSERT_TRUE(WriteBytes(DataFilePath(), bytes));
}

void ViewTest::Start(const QString& language, bool show) {
    const QDir root(m_root.path());
    QFile settings(root.filePath(QStringLiteral("settings/Halvorn/Brevia.conf")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[General]\nLanguage=" + language.toUtf8() + "\n");
    settings.close();
    if (language == QStringLiteral("TChinese")) {
        CopyFile(BinFile(QStringLiteral("lang/brevLC.zh_TW.txt")),
                 ProgramFolder() + QStringLiteral("/brevLC"));
    }
    m_resources.LoadLanguageFileFrom(ProgramFolder());

    m_doc = std::make_unique<CAddrConfigDoc>();
    m_frame = std::make_unique<CMainFrame>(m_resources, ProgramFolder());
    ASSERT_EQ(m_frame->OnCreate(), 0);
    m_frame->resize(720, 480);
    m_view = new CAddrConfigView(*m_doc, m_frame.get());
    m_frame->setCentralWidget(m_view);
    CAddrConfigView* view = m_view;
    m_doc->SetDeleteRowCallback([view](std::int32_t regNo) { view->DeleteRowByNumber(regNo); });
    m_view->OnInitialUpdate();
    m_view->ConnectCommands();
    if (show) {
        ShowWindow();
    }
}

void ViewTest::ShowWindow() {
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
}

void ViewTest::ShowSide(int mode) {
    ASSERT_EQ(View().SetDisplayMode(mode), 1);
    View().ReloadSide(mode);
    View().SetDisplayModeShown(mode);
}

std::vector<Row> ViewTest::Rows() const {
    std::vector<Row> rows;
    const int columns = List().GetColumnCount();
    for (int row = 0; row < List().GetItemCount(); ++row) {
        Row shown;
        for (int column = 0; column < columns; ++column) {
            shown.texts.push_back(List().GetItemText(row, column));
        }
        shown.icon = List().GetIconIndex(row);
        shown.key = List().GetItemData(row);
        rows.push_back(std::move(shown));
    }
    return rows;
}

std::vector<std::string> ViewTest::Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < List().GetItemCount(); ++row) {
        texts.push_back(List().GetItemText(row, column));
    }
    return texts;
}

std::vector<int> ViewTest::ColumnWidths() const {
    std::vector<int> widths;
    for (int column = 0; column < List().GetColumnCount(); ++column) {
        widths.push_back(List().GetColumnWidth(column));
    }
    return widths;
}

int ViewTest::FullLastWidth() const {
    int used = 0;
    for (int column = 0; column + 1 < List().GetColumnCount(); ++column) {
        used += List().GetColumnWidth(column);
    }
    return List().GetWindowWidth() - used - 4;
}

}  // namespace viewtest
