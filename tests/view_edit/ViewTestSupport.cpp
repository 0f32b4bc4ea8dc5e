#include "ViewTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QTest>

#include "app/CMainFrame.h"
#include "book/CAddrConfigDoc.h"
#include "framework/CodePageLineEdit.h"
#include "framework/ListControl.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "framework/ModalDialog.h"
#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SystemFacts.h"
#include "view/CAddrConfigView.h"

namespace viewtest {
namespace {

// Every edit field of the two destination editors.
constexpr int kEditorFields[] = {1005, 1006, 1028, 1010, 1017, 1030, 1036, 1012};

std::string UniqueShmPrefix() {
    static std::atomic<int> counter{0};
    return "brv-viewedit-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

std::string Join(std::string header, const std::vector<std::string>& lines) {
    std::string text = header + "\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name); old != nullptr) {
        m_old = old;
    }
    ::setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

std::string Book(const std::vector<std::string>& lines) {
    return Join("// This is Halvorn Brevia Utility Data.", lines);
}

std::string BookJa(const std::vector<std::string>& lines) {
    return Join("// This is Halvorn Brevia Utility Data.(v103)\r\n[VERSION]=103", lines);
}

ViewTest::ViewTest()
    : m_root(QDir::tempPath() + QStringLiteral("/brv-viewedit-XXXXXX")),
      m_runtime("BREVIA_RUNTIME_DIR", m_root.filePath(QStringLiteral("runtime")).toStdString()),
      m_tmp("TMP", m_root.filePath(QStringLiteral("tmp")).toStdString()),
      m_shmPrefix(UniqueShmPrefix()) {}

void ViewTest::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    const QDir root(m_root.path());
    for (const char* folder :
         {"program", "runtime", "tmp", "settings/Halvorn", "shared/Halvorn/Brevia"}) {
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    }
    // The lock and the window directory are used only in a folder nobody else can write to.
    ASSERT_TRUE(QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString catalogue = root.filePath(QStringLiteral("program/BrevMsg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BREVIA_BIN_DIR "/BrevMsg"), catalogue));

    m_savedLanguage = platform::LanguageId();
    m_savedCodePage = platform::CodePage();
    platform::SetMachineSettingsFolder(root.filePath(QStringLiteral("settings")).toStdString());
    const std::string shared = root.filePath(QStringLiteral("shared")).toStdString();
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, shared);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, shared);
    platform::SetOsVersion(platform::OsVersion{true, 6});
    platform::SetSharedMemoryPrefix(m_shmPrefix);
}

void ViewTest::TearDown() {
    GuiTest::TearDown();
    if (m_app != nullptr) {
        m_app->ExitInstance();
        m_app.reset();
    }
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    platform::SetSharedMemoryPrefix(std::nullopt);
    platform::SetOsVersion(std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    platform::SetLanguageId(m_savedLanguage);
    platform::SetCodePage(m_savedCodePage);
}

void ViewTest::Start(const std::string& book, const QString& language) {
    if (m_app != nullptr) {
        m_app->ExitInstance();
        m_app.reset();
        m_view = nullptr;
    }
    const QDir root(m_root.path());
    ASSERT_TRUE(WriteFile(root.filePath(QStringLiteral("settings/Halvorn/Brevia.conf")),
                          "[General]\nLanguage=" + language.toUtf8() + "\n"));
    ASSERT_TRUE(WriteFile(QString::fromStdString(DataPath()), QByteArray::fromStdString(book)));
    m_app = std::make_unique<CAddrConfigApp>(
        root.filePath(QStringLiteral("program")),
        [this](CAddrConfigDoc& document, CMainFrame& frame) {
            auto* view = new CAddrConfigView(document, &frame);
            frame.setCentralWidget(view);
            document.SetDeleteRowCallback(
                [view](std::int32_t regNo) { view->DeleteRowByNumber(regNo); });
            view->OnInitialUpdate();
            view->ConnectCommands();
            m_view = view;
        });
    ASSERT_TRUE(m_app->InitApplication());
    ASSERT_TRUE(m_app->InitInstance());
    ASSERT_NE(m_view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
}

CMainFrame& ViewTest::Frame() const {
    return *m_app->MainFrame();
}

CAddrConfigDoc& ViewTest::Document() const {
    return *m_app->Document();
}

framework::ListControl& ViewTest::List() const {
    return m_view->List();
}

void ViewTest::RunCommand(int id) {
    Frame().Commands().Execute(id);
}

void ViewTest::ActivateWindow() {
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
}

std::vector<std::string> ViewTest::Rows() const {
    std::vector<std::string> rows;
    const framework::ListControl& list = List();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string text;
        for (int column = 0; column < list.GetColumnCount(); ++column) {
            text += (column == 0 ? "" : "|") + list.GetItemText(row, column);
        }
        rows.push_back(text);
    }
    return rows;
}

int ViewTest::FindRow(const std::string& name) const {
    for (int row = 0; row < List().GetItemCount(); ++row) {
        if (List().GetItemText(row, 0) == name) {
            return row;
        }
    }
    return -1;
}

void ViewTest::Select(int row) {
    ASSERT_GE(row, 0);
    List().SetItemState(-1, 0, framework::LVIS_SELECTED);
    List().SetItemState(row, framework::LVIS_SELECTED | framework::LVIS_FOCUSED,
                        framework::LVIS_SELECTED | framework::LVIS_FOCUSED);
}

std::vector<book::GroupMember> ViewTest::Members(std::int32_t groupRegNo) const {
    std::vector<book::GroupMember> members(static_cast<std::size_t>(book::kMaxMembers));
    members.resize(static_cast<std::size_t>(
        Document().GetGroupMembers(groupRegNo, static_cast<int>(members.size()), members)));
    return members;
}

void ViewTest::QueueEditor(const Fields& typed, bool pressOk, EditorRun* run) {
    m_dialogs.QueueStep([typed, pressOk, run](framework::ModalDialog& dialog) {
        if (run != nullptr) {
            run->title = dialog.windowTitle();
            for (const int id : kEditorFields) {
                if (dialog.GetEdit(id) != nullptr) {
                    run->opened[id] = dialog.GetDlgItemText(id);
                }
            }
        }
        for (const auto& [id, text] : typed) {
            dialog.SetDlgItemText(id, std::string_view(text));
        }
        if (pressOk) {
            framework::PressOk(dialog);
        } else {
            framework::PressCancel(dialog);
        }
        if (run != nullptr) {
            run->closed = !dialog.IsOpen() && dialog.Result() == framework::IDOK;
        }
    });
}

void ViewTest::QueueAnswer(int answer) {
    m_boxes.QueueAnswer(answer);
}

int ViewTest::MessageNumberOf(const framework::ShownMessageBox& box) const {
    for (std::uint32_t number = 1000; number <= 1021; ++number) {
        const QString text = number == 1001 || number == 1002
                                 ? Frame().FormatMessageText(number, number == 1001 ? 100 : 30)
                                 : Frame().GetMessageText(number);
        if (!text.isEmpty() && text == box.text) {
            return static_cast<int>(number);
        }
    }
    return 0;
}

std::vector<int> ViewTest::ShownMessages() const {
    std::vector<int> numbers;
    for (const framework::ShownMessageBox& box : m_boxes.Shown()) {
        numbers.push_back(MessageNumberOf(box));
    }
    return numbers;
}

std::string ViewTest::DataPath() const {
    return m_root.filePath(QStringLiteral("shared/Halvorn/Brevia/address.dat")).toStdString();
}

std::string ViewTest::ReadDataFile() const {
    QFile file(QString::fromStdString(DataPath()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

}  // namespace viewtest
