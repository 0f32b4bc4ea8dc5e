#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/ScopedEnvironment.h"

namespace testsupport {

// A file built into bin/ ("BrevMsg", "lang/brevLC.zh_TW.txt", "brevia").
QString BinFile(const QString& name);

// Where a sandbox puts what the fixtures disagree on.
struct SandboxLayout {
    // The two all-users roots apart ("appdata", "documents"), so that a test can tell which one
    // the book was found in; otherwise both are "shared".
    bool splitSharedRoots = false;
    // TMP names the sandbox's "tmp"; otherwise it is cleared, and the working copies stay in the
    // shared folder beside the book.
    bool ownTmp = false;
};

// A temp folder that every process-wide setting the program reads is pointed into for one test:
// the machine settings, both all-users roots, the system version (6), the runtime folder of the
// lock and window directory, the shared memory prefix and TMP; the language and code page are put
// back as they were. So no test meets the machine's book, settings, lock or shared memory block,
// nor another test's.
class TestSandbox {
public:
    // `tag` names the temp folder ("<tag>-XXXXXX") and begins the shared memory prefix.
    explicit TestSandbox(const char* tag, SandboxLayout layout = {});
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;
    ~TestSandbox();

    // Makes the folders (program, settings/Halvorn, runtime for the owner alone, Halvorn/Brevia in
    // each all-users root) and points the settings at them. Call it from SetUp: a folder that
    // cannot be made fails the test.
    void Enter();
    // Puts every setting back; the fixture removes its shared memory block before. Harmless twice.
    void Leave();

    QString Path(const QString& relative) const { return m_root.filePath(relative); }
    QString Root() const { return m_root.path(); }
    QString ProgramFolder() const { return Path(QStringLiteral("program")); }
    // The folder that holds Halvorn/Brevia.conf now.
    QString SettingsFolder() const { return m_settingsFolder; }
    QString RuntimeFolder() const { return Path(QStringLiteral("runtime")); }
    QString TmpFolder() const { return Path(QStringLiteral("tmp")); }
    QString AppDataRoot() const;
    QString DocumentsRoot() const;

    // Points the machine settings at another folder, made if missing.
    void UseSettingsFolder(const QString& folder);
    // Writes Halvorn/Brevia.conf in the settings folder with these lines under [General].
    void WriteSettings(const QStringList& lines) const;
    void UseOsVersion(int major);

    // The environment for a program run by the test: offscreen, with the sandbox's folders and
    // names in place of the machine's, the framework's per-user files and Qt's runtime files
    // included.
    QProcessEnvironment ChildEnvironment() const;

private:
    QTemporaryDir m_root;
    SandboxLayout m_layout;
    std::string m_shmPrefix;
    QString m_settingsFolder;
    int m_osVersion = 6;
    bool m_entered = false;
    std::uint32_t m_savedCodePage = 0;
    std::optional<ScopedEnvironment> m_runtime;
    std::optional<ScopedEnvironment> m_tmp;
};

}  // namespace testsupport
