// A start that cannot take the book's lock names the reason in a message box, since a start from
// the desktop menu has no terminal to read.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QFileInfo>

#include "AppTestSupport.h"
#include "app/CAddrConfigApp.h"
#include "app/EditLock.h"
#include "app/StartRefusal.h"
#include "framework/MessageBox.h"
#include "framework/MessageBoxHook.h"
#include "platform/SingleInstanceLock.h"

namespace {

using app::EditLockRefusal;
using apptest::AppTest;
using apptest::Catalogue;

constexpr uid_t kOtherUser = 65534;

QString NameOf(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

TEST(RefusalMessageTest, EachReasonHasItsMessageAndInserts) {
    EditLockRefusal held;
    held.holder = platform::LockHolder{42, 0, std::time_t{86400 * 365}};
    const QString since =
        QDateTime::fromSecsSinceEpoch(86400 * 365).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    EditLockRefusal unknown;
    EditLockRefusal noTime;
    noTime.holder = platform::LockHolder{42, 0, std::nullopt};
    EditLockRefusal notAllowed;
    notAllowed.reason = EditLockRefusal::Reason::NotAllowed;
    notAllowed.folder = "/var/lib/Halvorn/Brevia";
    notAllowed.group = "brevia";
    EditLockRefusal unsafe;
    unsafe.reason = EditLockRefusal::Reason::Unsafe;
    unsafe.folder = "/srv/book";
    struct Case {
        const EditLockRefusal& refusal;
        std::uint32_t number;
        QStringList inserts;
    };
    const Case cases[] = {
        {held, 1105, {NameOf(0), since}},
        {unknown, 1106, {}},
        {noTime, 1106, {}},
        {notAllowed, 1107, {"/var/lib/Halvorn/Brevia", "brevia"}},
        {unsafe, 1108, {"/srv/book"}},
    };
    for (const Case& c : cases) {
        const app::RefusalMessage message = app::RefusalMessageFor(c.refusal);
        EXPECT_EQ(message.number, c.number);
        EXPECT_EQ(message.inserts, c.inserts);
    }
}

class StartRefusalTest : public AppTest {
protected:
    QString BookFolder() const { return SharedFolder() + QStringLiteral("/Halvorn/Brevia"); }
    std::string LockPath() const { return BookFolder().toStdString() + "/.brevia-edit.lock"; }

    // The start of a second copy whose lock another holds, with no window of this user to raise:
    // the one box it shows.
    framework::ShownMessageBox RefusedStart() {
        CAddrConfigApp second(ProgramFolder(), StartUpContext());
        m_boxes.QueueAnswer(framework::IDOK);
        EXPECT_FALSE(second.InitApplication());
        EXPECT_TRUE(second.StartRefused());
        EXPECT_EQ(second.MainFrame(), nullptr);
        if (m_boxes.Shown().size() != 1) {
            ADD_FAILURE() << m_boxes.Shown().size() << " boxes";
            return {};
        }
        return m_boxes.Shown().front();
    }

    // Opens every folder above the book's for the other user.
    void OpenFoldersToOthers() {
        for (QString folder = BookFolder(); folder.size() > 1 && folder != QStringLiteral("/tmp");
             folder = QFileInfo(folder).path()) {
            ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0755), 0) << folder.toStdString();
        }
    }
};

TEST_F(StartRefusalTest, BookHeldByAnotherCopyNamesWhoAndSinceWhen) {
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    platform::SingleInstanceLock first;
    ASSERT_TRUE(app::AcquireEditLock(first));
    const framework::ShownMessageBox box = RefusedStart();
    EXPECT_EQ(box.caption, "Error");
    EXPECT_TRUE(box.text.startsWith("The address book is already being edited by " +
                                    NameOf(::geteuid()) + " since "))
        << box.text.toStdString();
    // This process holds it, so since this process started: today or a moment before.
    EXPECT_TRUE(box.text.contains(QDateTime::currentDateTime().addSecs(-3600).toString("yyyy-")))
        << box.text.toStdString();
}

TEST_F(StartRefusalTest, EveryLanguageNamesTheHolderInItsOwnText) {
    platform::SingleInstanceLock first;
    ASSERT_TRUE(app::AcquireEditLock(first));
    struct Case {
        const char* language;
        const char* opening;
    };
    const Case cases[] = {
        {"English", "The address book is already being edited by "},
        {"Japanese", "アドレス帳は "},
        {"TChinese", "地址簿已由 "},
        {"German", "Das Adressbuch wird bereits seit "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguage(QString::fromLatin1(c.language));
        PutCatalogue(Catalogue::Shipped);
        m_boxes.ClearShown();
        const framework::ShownMessageBox box = RefusedStart();
        EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.opening))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(NameOf(::geteuid()))) << box.text.toStdString();
        EXPECT_FALSE(box.caption.isEmpty());
    }
}

// A child that takes the user and group `id` and then runs `body`; killed when the test ends.
class OtherUserChild {
public:
    template <typename Body>
    OtherUserChild(uid_t id, Body body) {
        int channel[2];
        if (::pipe(channel) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            char answer = 'f';
            if (::setgroups(0, nullptr) == 0 && ::setgid(id) == 0 && ::setuid(id) == 0) {
                answer = body();
            }
            if (::write(channel[1], &answer, 1) != 1) {
                ::_exit(1);
            }
            ::pause();
            ::_exit(0);
        }
        ::close(channel[1]);
        if (m_pid > 0 && ::read(channel[0], &m_answer, 1) != 1) {
            m_answer = 0;
        }
        ::close(channel[0]);
    }
    OtherUserChild(const OtherUserChild&) = delete;
    OtherUserChild& operator=(const OtherUserChild&) = delete;
    ~OtherUserChild() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    char Answer() const { return m_answer; }

private:
    pid_t m_pid = -1;
    char m_answer = 0;
};

// The editor of another member of the book's group holds the book: the box names that user.
TEST_F(StartRefusalTest, BookHeldByAnotherUserNamesThatUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    SetLanguage(QStringLiteral("English"));
    PutCatalogue(Catalogue::Shipped);
    ASSERT_NO_FATAL_FAILURE(OpenFoldersToOthers());
    // The book's group is the other user's, as it would be for a member of the editors' group.
    const std::string folder = BookFolder().toStdString();
    ASSERT_EQ(::chown(folder.c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    {
        platform::SingleInstanceLock made;  // the lock file, made as the editor makes it
        ASSERT_TRUE(app::AcquireEditLock(made));
    }
    const std::string path = LockPath();
    OtherUserChild other(kOtherUser, [&path] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'h' : 'f';
    });
    ASSERT_EQ(other.Answer(), 'h');
    const framework::ShownMessageBox box = RefusedStart();
    EXPECT_TRUE(box.text.startsWith("The address book is already being edited by " +
                                    NameOf(kOtherUser) + " since "))
        << box.text.toStdString();
}

// A user outside the book's group may not take the lock: the reason says so, not that the book
// is in use.
TEST_F(StartRefusalTest, UserOutsideTheBooksGroupIsToldSo) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to play a second user";
    }
    ASSERT_NO_FATAL_FAILURE(OpenFoldersToOthers());
    const std::string folder = BookFolder().toStdString();
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    for (const bool lockExists : {false, true}) {
        SCOPED_TRACE(lockExists);
        if (lockExists) {
            platform::SingleInstanceLock made;
            ASSERT_TRUE(app::AcquireEditLock(made));
        }
        OtherUserChild other(kOtherUser, [] {
            platform::SingleInstanceLock lock;
            EditLockRefusal refusal;
            if (app::AcquireEditLock(lock, &refusal)) {
                return 'l';
            }
            return refusal.reason == EditLockRefusal::Reason::NotAllowed && refusal.group == "root"
                       ? 'n'
                       : 'o';
        });
        EXPECT_EQ(other.Answer(), 'n');
    }
}

}  // namespace
