#include "AppTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include <QDir>
#include <QFile>

#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"

namespace apptest {
namespace {

std::string UniqueShmPrefix() {
    static std::atomic<int> counter{0};
    return "brv-apptest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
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

QByteArray TaggedCatalogue() {
    struct Language {
        int id;
        const char* tag;
    };
    constexpr Language kLanguages[] = {{1033, "en"}, {1041, "ja"}, {1031, "de"},
                                       {1036, "fr"}, {1040, "it"}, {1028, "tw"}};
    constexpr int kNumbers[] = {100, 101, 102, 200, 214, 215, 312, 1000, 1005, 1013, 1019};
    QByteArray text = "# test catalogue\n";
    for (const Language& language : kLanguages) {
        text += "[" + QByteArray::number(language.id) + "]\n";
        for (int number : kNumbers) {
            text += QByteArray::number(number) + "=" + language.tag + "-" +
                    QByteArray::number(number) + "\n";
        }
        for (int number : {1001, 1002}) {
            text += QByteArray::number(number) + "=" + language.tag + "-" +
                    QByteArray::number(number) + " %1\n";
        }
    }
    return text;
}

QString BinFile(const QString& name) {
    return QStringLiteral(BREVIA_BIN_DIR "/") + name;
}

AppTest::AppTest()
    : m_root(QDir::tempPath() + QStringLiteral("/brv-app-XXXXXX")),
      m_shmPrefix(UniqueShmPrefix()),
      m_runtime("BREVIA_RUNTIME_DIR", RuntimeFolder().toStdString()),
      m_lcAll("LC_ALL", "C"),
      m_lcMessages("LC_MESSAGES", std::nullopt),
      m_lang("LANG", std::nullopt) {}

void AppTest::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    // The shared product folder is the installer's: the editor keeps its book there.
    for (const QString& folder : {ProgramFolder(), RuntimeFolder(),
                                  m_root.filePath(QStringLiteral("shared/Halvorn/Brevia"))}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The runtime folder is used only when nobody else can write to it.
    ASSERT_TRUE(QFile::setPermissions(RuntimeFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_savedLanguage = platform::LanguageId();
    m_savedCodePage = platform::CodePage();
    UseNewSettingsFolder();
    platform::SetSharedMemoryPrefix(m_shmPrefix);
    m_resources = platform::LanguageResources();
}

void AppTest::TearDown() {
    platform::RemoveSharedMemoryBlock(kSharedMemoryName);
    platform::SetSharedMemoryPrefix(std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    platform::SetLanguageId(m_savedLanguage);
    platform::SetCodePage(m_savedCodePage);
    GuiTest::TearDown();
}

void AppTest::UseNewSettingsFolder() {
    m_settingsFolder = m_root.filePath(QStringLiteral("settings/%1").arg(++m_settingsRound));
    ASSERT_TRUE(QDir().mkpath(m_settingsFolder));
    platform::SetMachineSettingsFolder(m_settingsFolder.toStdString());
}

void AppTest::WriteSettings(const QStringList& lines) {
    UseNewSettingsFolder();
    ASSERT_TRUE(QDir().mkpath(SettingsFolder() + QStringLiteral("/Halvorn")));
    QByteArray text = "[General]\n";
    for (const QString& line : lines) {
        text += line.toUtf8() + "\n";
    }
    WriteFile(SettingsFolder() + QStringLiteral("/Halvorn/Brevia.conf"), text);
}

void AppTest::PutCatalogue(Catalogue catalogue) {
    const QString target = ProgramFolder() + QStringLiteral("/BrevMsg");
    QFile::remove(target);
    switch (catalogue) {
        case Catalogue::None:
            break;
        case Catalogue::Tagged:
            WriteFile(target, TaggedCatalogue());
            break;
        case Catalogue::Shipped:
            CopyFile(BinFile(QStringLiteral("BrevMsg")), target);
            break;
    }
}

void AppTest::PutLanguageFile(const QString& code) {
    CopyFile(BinFile(QStringLiteral("lang/brevLC.%1.txt").arg(code)),
             ProgramFolder() + QStringLiteral("/brevLC"));
}

void AppTest::SetLocaleVariable(const char* variable, const char* value) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        ::unsetenv(name);
    }
    ::setenv(variable, value, 1);
}

std::unique_ptr<CMainFrame> AppTest::CreateFrame() {
    m_resources = platform::LanguageResources();
    EXPECT_TRUE(m_resources.LoadBaseFile(QString::fromLatin1(platform::kBaseTextsResource)));
    m_resources.LoadLanguageFileFrom(ProgramFolder());
    auto frame = std::make_unique<CMainFrame>(m_resources, ProgramFolder());
    const int created = frame->OnCreate();
    EXPECT_EQ(created, 0);
    if (created != 0) {
        return nullptr;
    }
    return frame;
}

std::unique_ptr<CMainFrame> AppTest::CreateFrameIn(const QString& language, Catalogue catalogue) {
    SetLanguage(language);
    PutCatalogue(catalogue);
    return CreateFrame();
}

QProcessEnvironment AppTest::ChildEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString shared = m_root.filePath(QStringLiteral("shared"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BREVIA_RUNTIME_DIR"), RuntimeFolder());
    env.insert(QStringLiteral("BREVIA_SHM_PREFIX"), QString::fromStdString(m_shmPrefix));
    env.insert(QStringLiteral("BREVIA_SETTINGS_DIR"), SettingsFolder());
    env.insert(QStringLiteral("BREVIA_COMMON_APPDATA"), shared);
    env.insert(QStringLiteral("BREVIA_COMMON_DOCUMENTS"), shared);
    env.remove(QStringLiteral("BREVIA_OS_VERSION"));
    // The framework's per-user settings and Qt's own runtime files stay in the test's folder.
    env.insert(QStringLiteral("HOME"), m_root.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString key = QString::fromLatin1(name);
        if (const char* value = std::getenv(name); value != nullptr) {
            env.insert(key, QString::fromLocal8Bit(value));
        } else {
            env.remove(key);
        }
    }
    return env;
}

}  // namespace apptest
