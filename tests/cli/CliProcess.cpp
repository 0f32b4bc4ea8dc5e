#include "CliProcess.h"

#include <grp.h>
#include <unistd.h>

#include <optional>

#include <QProcess>
#include <QProcessEnvironment>

#include "TestPaths.h"

QList<QByteArray> ToolResult::ErrLines() const {
    QList<QByteArray> lines = err.split('\n');
    EXPECT_TRUE(lines.back().isEmpty()) << "stderr does not end with LF: " << err.constData();
    lines.removeLast();
    return lines;
}

void CliTest::SetUp() {
    ASSERT_TRUE(m_temp.isValid());
}

namespace {

ToolResult RunTool(const QTemporaryDir& temp, const QStringList& args, std::optional<uid_t> uid) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BREVIA_COMMON_APPDATA", temp.filePath("shared"));
    env.insert("BREVIA_COMMON_DOCUMENTS", temp.filePath("shared"));
    env.remove("BREVIA_OS_VERSION");

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(temp.path());
    if (uid) {
        process.setChildProcessModifier([id = *uid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
                ::_exit(99);
            }
        });
    }
    process.start(BREVIA_CLI_PATH, args);
    ToolResult result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the tool did not finish normally: " << args.join(' ').toStdString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

}  // namespace

ToolResult CliTest::Run(const QStringList& args) const {
    return RunTool(m_temp, args, std::nullopt);
}

ToolResult CliTest::RunAs(unsigned uid, const QStringList& args) const {
    return RunTool(m_temp, args, static_cast<uid_t>(uid));
}

QString CliTest::Fixture(const QString& name) {
    return QString(BREVIA_TEST_DATA_DIR "/cli/") + name;
}

QString CliTest::TempPath(const QString& name) const {
    return m_temp.filePath(name);
}

void ExpectRefused(const ToolResult& result) {
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty()) << result.out.constData();
    EXPECT_EQ(result.ErrLines().size(), 1) << result.err.constData();
}
