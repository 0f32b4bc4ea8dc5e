#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "support/ScopedEnvironment.h"

namespace services_test {

using testsupport::ScopedEnvironment;

// Every test of a named object gets a runtime folder of its own.
class RuntimeFolderTest : public ::testing::Test {
protected:
    RuntimeFolderTest();

    std::string Folder() const { return m_folder.path().toStdString(); }

    QTemporaryDir m_folder;
    ScopedEnvironment m_runtime;
};

// A test that plays a second user (uid 65534) beside this one, in a sticky runtime folder open to
// all as the system's lock folder is. Skipped unless the tests run as root, which can start the
// other side under an unprivileged id.
class OtherUserTest : public RuntimeFolderTest {
protected:
    void SetUp() override;

    // The helper's arguments, to run as the other user.
    static QStringList AsOtherUser(QStringList arguments);

    std::string m_shared;
    std::optional<ScopedEnvironment> m_sharedRuntime;
};

// The helper program in a second process, killed with SIGKILL when the test ends.
class HelperProcess {
public:
    explicit HelperProcess(const QStringList& arguments);
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    ~HelperProcess();

    // The next line it prints, without the newline; empty when none comes within the time.
    std::string ReadLine(int timeoutMs = 10000);
    // SIGKILL, as a crash would end it, and waits until it is gone.
    void Kill();
    // Waits until it ends by itself; its exit code, or -1.
    int WaitForExit(int timeoutMs = 10000);

private:
    QProcess m_process;
};

// Runs the helper to its end and returns its first line.
std::string RunHelper(const QStringList& arguments);

}  // namespace services_test
