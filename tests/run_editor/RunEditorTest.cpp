// The script behind `make run`, as an operator meets it on a terminal: each edition starts with its
// settings and its demo book, and Ctrl+C ends it as a normal end.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "TestPaths.h"
#include "support/ByteFiles.h"

namespace {

using testsupport::ReadBytes;

class RunEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // A build folder of the test's own whose programs are the built ones, so that the run
        // folder the script makes lies in the temp folder.
        std::filesystem::create_directories(Path("build"));
        std::filesystem::create_symlink(BREVIA_BIN_DIR, Path("build/bin"));
        std::filesystem::create_directories(Path("runtime"));
    }
    void TearDown() override {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) {
            ::close(m_master);
        }
    }

    std::string Path(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Starts the script from make, as `make run` does, on a terminal of its own, with the lock,
    // the window sockets and the shared memory block apart from every other test. Ctrl+C on the
    // terminal reaches make too unless the script keeps it away.
    void Start(const std::string& language) {
        m_output.clear();
        const std::string makefile = Path("Makefile");
        testsupport::WriteBytes(QString::fromStdString(makefile),
                                QByteArray::fromStdString("run:\n\tbash " BREVIA_RUN_SCRIPT " " +
                                                          Path("build") + " " + language + "\n"));
        m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            // As on a machine reached without a login session.
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("BREVIA_RUNTIME_DIR", Path("runtime").c_str(), 1);
            // The window place and column widths the editor keeps are the test's, not the user's.
            ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
            const std::string prefix = "brevia-run-" + std::to_string(::getpid()) + "-";
            ::setenv("BREVIA_SHM_PREFIX", prefix.c_str(), 1);
            ::execlp("make", "make", "-s", "-f", makefile.c_str(), "run",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // Reads the terminal until `done` holds or the time runs out; false at the end of the output.
    template <typename Done>
    bool ReadUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            pollfd wait{m_master, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            m_output.append(buffer, static_cast<std::size_t>(got));
        }
        return done();
    }

    // Waits for make to end; its exit code, or -1 when a signal ended it.
    int Wait() {
        ReadUntil([] { return false; }, std::chrono::seconds(30));
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
            return -1;
        }
        return WEXITSTATUS(status);
    }

    QTemporaryDir m_dir;
    pid_t m_pid = -1;
    int m_master = -1;
    std::string m_output;
};

TEST_F(RunEditorTest, EachEditionStartsOnItsDemoBookAndCtrlCEndsItNormally) {
    struct Case {
        const char* asked;
        const char* language;
        const char* codePage;
        const char* demo;
    } const cases[] = {
        {"japanese", "Japanese", "932", "address.ja.dat"},
        {"TChinese", "TChinese", "950", "address.zh_TW.dat"},
        {"English", "English", "1252", "address.dat"},
        {"GERMAN", "German", "1252", "address.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::string folder = Path("build/run/") + c.language + "/appdata/Halvorn/Brevia";
        ASSERT_NO_FATAL_FAILURE(Start(c.asked));
        // The editor is up once it has made its two working copies.
        const auto editorUp = [&] {
            return QDir(QString::fromStdString(folder))
                       .entryList({QStringLiteral("~UA*.tmp")}, QDir::Files | QDir::Hidden)
                       .size() == 2;
        };
        ASSERT_TRUE(ReadUntil(editorUp)) << m_output;
        EXPECT_NE(m_output.find(std::string(c.language) + " edition (code page " + c.codePage),
                  std::string::npos)
            << m_output;
        EXPECT_EQ(ReadBytes(folder + "/address.dat"),
                  ReadBytes(std::string(BREVIA_DEMO_DIR) + "/" + c.demo));
        EXPECT_EQ(ReadBytes(Path("build/run/") + c.language + "/settings/Halvorn/Brevia.conf"),
                  std::string("Language=") + c.language + "\nCodePage=" + c.codePage + "\n");

        ASSERT_EQ(::write(m_master, "\x03", 1), 1);
        EXPECT_EQ(Wait(), 0) << m_output;
        EXPECT_NE(m_output.find("ended with Ctrl+C"), std::string::npos) << m_output;
        EXPECT_EQ(m_output.find("make: ***"), std::string::npos) << m_output;
        // An offscreen run says nothing about the runtime folder or the window's size hints.
        for (const char* noise : {"XDG_RUNTIME_DIR", "propagateSizeHints"}) {
            EXPECT_EQ(m_output.find(noise), std::string::npos) << m_output;
        }
        ::close(m_master);
        m_master = -1;
    }
}

TEST_F(RunEditorTest, UnknownLanguageIsRefusedBeforeAnythingStarts) {
    ASSERT_NO_FATAL_FAILURE(Start("Klingon"));
    EXPECT_EQ(Wait(), 2);
    EXPECT_NE(m_output.find("unknown language 'Klingon'"), std::string::npos) << m_output;
    EXPECT_FALSE(std::filesystem::exists(Path("build/run")));
}

}  // namespace
