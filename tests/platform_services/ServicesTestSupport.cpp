#include "ServicesTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace services_test {
namespace {

// The window registrations answer through an event loop, which needs an application object.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "platform_services_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QCoreApplication(argc, argv);
    }
    void TearDown() override {
        delete m_app;
        m_app = nullptr;
    }

private:
    QCoreApplication* m_app = nullptr;
};

[[maybe_unused]] const ::testing::Environment* const g_application =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

RuntimeFolderTest::RuntimeFolderTest()
    : m_runtime("BREVIA_RUNTIME_DIR", m_folder.path().toStdString()) {}

void OtherUserTest::SetUp() {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    ASSERT_EQ(::chmod(Folder().c_str(), 0755), 0);
    m_shared = Folder() + "/shared";
    std::filesystem::create_directory(m_shared);
    ASSERT_EQ(::chmod(m_shared.c_str(), 01777), 0);
    m_sharedRuntime.emplace("BREVIA_RUNTIME_DIR", m_shared);
}

QStringList OtherUserTest::AsOtherUser(QStringList arguments) {
    arguments.prepend(QStringLiteral("65534"));
    arguments.prepend(QStringLiteral("as-user"));
    return arguments;
}

HelperProcess::HelperProcess(const QStringList& arguments) {
    m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(BREVIA_SERVICES_HELPER, arguments);
    m_process.waitForStarted(10000);
}

HelperProcess::~HelperProcess() {
    Kill();
}

std::string HelperProcess::ReadLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() ||
            !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // A process that has ended may still have left its last line unread.
            if (!m_process.canReadLine()) {
                return {};
            }
        }
    }
    return m_process.readLine().trimmed().toStdString();
}

void HelperProcess::Kill() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

int HelperProcess::WaitForExit(int timeoutMs) {
    if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning) {
        return -1;
    }
    return m_process.exitCode();
}

std::string RunHelper(const QStringList& arguments) {
    HelperProcess helper(arguments);
    const std::string line = helper.ReadLine();
    helper.WaitForExit();
    return line;
}

}  // namespace services_test
