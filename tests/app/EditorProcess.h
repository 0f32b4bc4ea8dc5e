#pragma once

#include <signal.h>
#include <sys/prctl.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "AppTestSupport.h"

namespace apptest {

// bin/brevia with the test's environment; killed when the test ends.
class EditorProcess {
public:
    explicit EditorProcess(const QProcessEnvironment& environment) {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // A test that stops half way leaves no editor running.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start(BinFile(QStringLiteral("brevia")), QStringList());
        EXPECT_TRUE(m_process.waitForStarted(10000)) << m_process.errorString().toStdString();
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;
    ~EditorProcess() { Kill(); }

    bool IsRunning() const { return m_process.state() == QProcess::Running; }

    // Its exit code once it has ended by itself; -1 when it crashed or still runs. The test's
    // event loop runs meanwhile, so that windows of the test can answer it.
    int WaitForExit(int timeoutMs = 30000) {
        if (!QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                             timeoutMs)) {
            return -1;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    void Signal(int signalNumber) {
        if (m_process.state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
        }
    }

    // SIGKILL, as a crash ends it.
    void Kill() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
};

}  // namespace apptest
