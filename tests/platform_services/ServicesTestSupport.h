#pragma once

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
