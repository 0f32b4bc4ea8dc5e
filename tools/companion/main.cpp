// brevia-companion-standin: plays the scanner's companion program for the editor's closing steps.
// It owns the companion's window title, says on stdout what reaches it, and reads the shared
// memory block when asked on stdin.
//
//   brevia-companion-standin [--block read|write|none]
//
// stdout, one line each:  "ready" once the title is owned;  "message MSG WPARAM LPARAM" for every
// window message;  "words W0 ... W7" (decimal) or "words none" after the command "words".
// stdin commands, one a line: "words", "quit". The program ends at "quit" or at the end of stdin.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "BlockView.h"
#include "platform/WindowDirectory.h"

namespace {

// The names the companion and the editor agree on.
constexpr const char* kCompanionTitle = "Brevia Scanner";
constexpr const char* kBlockName = "HvScannerAddrBook";

void PrintLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);  // a reader waits for each line
}

bool ParseAccess(int argc, char** argv, companion::BlockAccess& access) {
    access = companion::BlockAccess::Read;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        if (arg == "--block" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.rfind("--block=", 0) == 0) {
            value = arg.substr(8);
        } else {
            return false;
        }
        if (value == "read") {
            access = companion::BlockAccess::Read;
        } else if (value == "write") {
            access = companion::BlockAccess::Write;
        } else if (value == "none") {
            access = companion::BlockAccess::None;
        } else {
            return false;
        }
    }
    return true;
}

class CommandReader {
public:
    explicit CommandReader(companion::BlockView& block) : m_block(block) {}

    // Reads what stdin holds and runs every complete line; false at the end of stdin or "quit".
    bool ReadAvailable() {
        char buffer[512];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = m_pending.find('\n'); end != std::string::npos;
             end = m_pending.find('\n')) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!Run(line)) {
                return false;
            }
        }
        // A stuck writer must not grow the buffer without end.
        if (m_pending.size() > 4096) {
            m_pending.clear();
        }
        return true;
    }

private:
    bool Run(const std::string& command) {
        if (command == "quit") {
            return false;
        }
        if (command == "words") {
            m_block.Open(kBlockName);
            std::string line = "words";
            if (const auto words = m_block.ReadWords()) {
                for (std::uint32_t word : *words) {
                    line += " " + std::to_string(word);
                }
            } else {
                line += " none";
            }
            PrintLine(line);
        } else if (!command.empty()) {
            std::fprintf(stderr, "brevia-companion-standin: unknown command \"%s\"\n",
                         command.c_str());
        }
        return true;
    }

    companion::BlockView& m_block;
    std::string m_pending;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    companion::BlockAccess access = companion::BlockAccess::Read;
    if (!ParseAccess(argc, argv, access)) {
        std::fputs("usage: brevia-companion-standin [--block read|write|none]\n", stderr);
        return 2;
    }
    companion::BlockView block(access);
    block.Open(kBlockName);

    platform::WindowRegistration window;
    QObject::connect(&window, &platform::WindowRegistration::messageReceived,
                     [](quint32 msg, quint64 wParam, qint64 lParam) {
                         PrintLine("message " + std::to_string(msg) + " " + std::to_string(wParam) +
                                   " " + std::to_string(lParam));
                     });
    if (!window.Register(QString::fromLatin1(kCompanionTitle))) {
        std::fputs("brevia-companion-standin: the window title is owned by another program\n",
                   stderr);
        return 1;
    }

    CommandReader reader(block);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        if (!reader.ReadAvailable()) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    PrintLine("ready");
    return QCoreApplication::exec();
}
