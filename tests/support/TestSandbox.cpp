#include "support/TestSandbox.h"

#include <unistd.h>

#include <atomic>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "TestPaths.h"
#include "platform/MachineSettings.h"
#include "platform/ProcessLocale.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SystemFacts.h"
#include "platform/UserSettings.h"
#include "support/ByteFiles.h"

namespace testsupport {
namespace {

// Unique within the machine: the process id; within the process: a count.
std::string UniqueShmPrefix(const char* tag) {
    static std::atomic<int> counter{0};
    return std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) +
           "-";
}

}  // namespace

QString BinFile(const QString& name) {
    return QStringLiteral(BREVIA_BIN_DIR "/") + name;
}

TestSandbox::TestSandbox(const char* tag, SandboxLayout layout)
    : m_root(QDir::tempPath() + QLatin1Char('/') + QString::fromLatin1(tag) +
             QStringLiteral("-XXXXXX")),
      m_layout(layout),
      m_shmPrefix(UniqueShmPrefix(tag)) {}

TestSandbox::~TestSandbox() {
    Leave();
}

QString TestSandbox::AppDataRoot() const {
    return Path(m_layout.splitSharedRoots ? QStringLiteral("appdata") : QStringLiteral("shared"));
}

QString TestSandbox::DocumentsRoot() const {
    return Path(m_layout.splitSharedRoots ? QStringLiteral("documents") : QStringLiteral("shared"));
}

void TestSandbox::Enter() {
    // Saved first, so that Leave puts back the real values even after a failed Enter.
    m_entered = true;
    m_savedCodePage = platform::CodePage();
    ASSERT_TRUE(m_root.isValid());
    m_runtime.emplace("BREVIA_RUNTIME_DIR", RuntimeFolder().toStdString());
    m_tmp.emplace("TMP", m_layout.ownTmp ? std::optional(TmpFolder().toStdString()) : std::nullopt);
    for (const QString& folder :
         {ProgramFolder(), RuntimeFolder(), AppDataRoot() + QStringLiteral("/Halvorn/Brevia"),
          DocumentsRoot() + QStringLiteral("/Halvorn/Brevia")}) {
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    }
    if (m_layout.ownTmp) {
        ASSERT_TRUE(QDir().mkpath(TmpFolder()));
    }
    // The lock and the window directory are used only in a folder nobody else can write to.
    ASSERT_TRUE(QFile::setPermissions(RuntimeFolder(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    UseSettingsFolder(Path(QStringLiteral("settings")));
    ASSERT_TRUE(QDir().mkpath(SettingsFolder() + QStringLiteral("/Halvorn")));
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData,
                                  AppDataRoot().toStdString());
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments,
                                  DocumentsRoot().toStdString());
    UseOsVersion(6);
    platform::SetSharedMemoryPrefix(m_shmPrefix);
    // The user's own settings of this test, where a child process of it finds them too.
    platform::SetUserSettingsFolder(Path(QStringLiteral("config")).toStdString());
}

void TestSandbox::Leave() {
    if (!m_entered) {
        return;
    }
    m_entered = false;
    platform::SetSharedMemoryPrefix(std::nullopt);
    platform::SetUserSettingsFolder(std::nullopt);
    platform::SetOsVersion(std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonAppData, std::nullopt);
    platform::SetSharedFolderPath(platform::SharedFolder::CommonDocuments, std::nullopt);
    platform::SetMachineSettingsFolder(std::nullopt);
    platform::SetCodePage(m_savedCodePage);
    m_tmp.reset();
    m_runtime.reset();
}

void TestSandbox::UseSettingsFolder(const QString& folder) {
    m_settingsFolder = folder;
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    platform::SetMachineSettingsFolder(folder.toStdString());
}

void TestSandbox::WriteSettings(const QStringList& lines) const {
    ASSERT_TRUE(QDir().mkpath(SettingsFolder() + QStringLiteral("/Halvorn")));
    QByteArray text = "[General]\n";
    for (const QString& line : lines) {
        text += line.toUtf8() + "\n";
    }
    WriteBytes(SettingsFolder() + QStringLiteral("/Halvorn/Brevia.conf"), text);
}

void TestSandbox::UseOsVersion(int major) {
    m_osVersion = major;
    platform::SetOsVersion(platform::OsVersion{true, major});
}

QProcessEnvironment TestSandbox::ChildEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BREVIA_RUNTIME_DIR"), RuntimeFolder());
    env.insert(QStringLiteral("BREVIA_SHM_PREFIX"), QString::fromStdString(m_shmPrefix));
    env.insert(QStringLiteral("BREVIA_SETTINGS_DIR"), SettingsFolder());
    env.insert(QStringLiteral("BREVIA_COMMON_APPDATA"), AppDataRoot());
    env.insert(QStringLiteral("BREVIA_COMMON_DOCUMENTS"), DocumentsRoot());
    env.insert(QStringLiteral("BREVIA_OS_VERSION"), QString::number(m_osVersion));
    if (m_layout.ownTmp) {
        env.insert(QStringLiteral("TMP"), TmpFolder());
    } else {
        env.remove(QStringLiteral("TMP"));
    }
    env.insert(QStringLiteral("HOME"), Root());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    return env;
}

}  // namespace testsupport
