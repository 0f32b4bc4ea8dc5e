// The other process of the two-process tests. Usage:
//   lock <name>                       hold the single-instance lock: "held", "busy" or "failed"
//   window <title>                    own the title: "registered" or "refused", then one line
//                                     per request: "raise" or "message <msg> <wParam> <lParam>"
//   shm-write <name> <index> <value>  write a word of the shared block: "written" or "failed"
//   shm-read <name> <index>           print a word of the shared block, or "failed"
//   raise <title>                     ask the title's owner to come to the top: "raised" or
//                                     "missing"
//   exe                               print the executable's path and folder, one a line
//   lock-file <path>                  hold a shared flock on the file: "held" or "failed"
//   send <title> <msg>                send the title's owner a message: "sent" or "refused"
//   mkdir <path>                      make a folder open to all: "made" or "failed"
//   as-user <uid> <mode> ...          any of the above as another user (run as root)
// It ends with its parent, so a test that fails leaves no process behind.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QStringList>

#include "platform/ModulePath.h"
#include "platform/SharedMemoryBlock.h"
#include "platform/SingleInstanceLock.h"
#include "platform/WindowDirectory.h"

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int HoldLock(QCoreApplication& app, const QString& name) {
    platform::SingleInstanceLock lock;
    if (!lock.Acquire(name.toStdString())) {
        Say(lock.AlreadyHeld() ? "busy" : "failed");
        return 1;
    }
    Say("held");
    return app.exec();
}

int OwnWindow(QCoreApplication& app, const QString& title) {
    platform::WindowRegistration window;
    QObject::connect(&window, &platform::WindowRegistration::raiseRequested, [] { Say("raise"); });
    QObject::connect(&window, &platform::WindowRegistration::messageReceived,
                     [](quint32 msg, quint64 wParam, qint64 lParam) {
                         std::printf("message %u %llu %lld\n", msg,
                                     static_cast<unsigned long long>(wParam),
                                     static_cast<long long>(lParam));
                         std::fflush(stdout);
                     });
    if (!window.Register(title)) {
        Say("refused");
        return 1;
    }
    Say("registered");
    return app.exec();
}

int TouchBlock(const QStringList& args) {
    platform::SharedMemoryBlock block;
    if (args.size() < 4 || !block.Open(args[2].toStdString())) {
        Say("failed");
        return 1;
    }
    const std::size_t index = args[3].toULong();
    if (args[1] == "shm-write") {
        const bool written = args.size() > 4 && block.WriteWord(index, args[4].toUInt());
        Say(written ? "written" : "failed");
        return written ? 0 : 1;
    }
    const std::optional<std::uint32_t> value = block.ReadWord(index);
    if (!value) {
        Say("failed");
        return 1;
    }
    std::printf("%u\n", *value);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The user changes first: a change of user clears the parent-death signal.
    if (argc > 3 && std::strcmp(argv[1], "as-user") == 0) {
        const auto id = static_cast<uid_t>(std::strtoul(argv[2], nullptr, 10));
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
            Say("failed");
            return 1;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == "lock" && args.size() == 3) {
        return HoldLock(app, args[2]);
    }
    if (mode == "window" && args.size() == 3) {
        return OwnWindow(app, args[2]);
    }
    if (mode == "shm-write" || mode == "shm-read") {
        return TouchBlock(args);
    }
    if (mode == "raise" && args.size() == 3) {
        Say(platform::BringWindowToTop(args[2]) ? "raised" : "missing");
        return 0;
    }
    if (mode == "lock-file" && args.size() == 3) {
        const int fd = ::open(args[2].toLocal8Bit().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
            Say("failed");
            return 1;
        }
        Say("held");
        return app.exec();
    }
    if (mode == "send" && args.size() == 4) {
        Say(platform::SendWindowMessage(args[2], args[3].toUInt(), 0, 0) ? "sent" : "refused");
        return 0;
    }
    if (mode == "mkdir" && args.size() == 3) {
        const QByteArray path = args[2].toLocal8Bit();
        const bool made =
            ::mkdir(path.constData(), 0777) == 0 && ::chmod(path.constData(), 0777) == 0;
        Say(made ? "made" : "failed");
        return made ? 0 : 1;
    }
    if (mode == "exe") {
        Say(platform::ExecutablePath().c_str());
        Say(platform::ExecutableFolder().c_str());
        return 0;
    }
    Say("usage");
    return 2;
}
