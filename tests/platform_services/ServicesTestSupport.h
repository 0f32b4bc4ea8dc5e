#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace services_test {

// Sets an environment variable for the test and puts the old value back afterwards; the helper
// processes inherit it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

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
