#include "platform/WindowDirectory.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "ServicesTestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::BringWindowToTop;
using platform::FindWindowByTitle;
using platform::SendWindowMessage;
using platform::WindowRegistration;
using services_test::HelperProcess;
using services_test::RuntimeFolderTest;

const QString kScanner = QStringLiteral("Brevia Scanner  ");
const QString kBook = QStringLiteral("Address Book");

// A raw client of a registration's socket, to play a peer that misbehaves.
class RawPeer {
public:
    explicit RawPeer(const std::string& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        m_connected =
            ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() { ::close(m_fd); }

    bool Connected() const { return m_connected; }

    void Send(const std::string& bytes) {
        // The far end may drop us halfway through a large write; that is what is tested.
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count =
                ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
    }

    // True when the far end closed the connection without answering a byte.
    bool DroppedWithoutAnswer() {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, 10000) != 1) {
            return false;
        }
        char byte = 0;
        return ::recv(m_fd, &byte, 1, 0) <= 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

std::string Request(std::uint8_t kind, std::uint32_t msg = 0) {
    std::string bytes(28, '\0');
    std::memcpy(bytes.data(), "BWD\x01", 4);
    bytes[4] = static_cast<char>(kind);
    std::memcpy(&bytes[8], &msg, 4);  // little-endian machines only, as the tests run on
    return bytes;
}

class WindowDirectoryTest : public RuntimeFolderTest {};

TEST_F(WindowDirectoryTest, OwnWindowIsFoundAndServedDirectly) {
    EXPECT_FALSE(FindWindowByTitle(kBook));
    EXPECT_FALSE(BringWindowToTop(kBook));
    EXPECT_FALSE(SendWindowMessage(kBook, 1027, 0, 0));

    auto window = std::make_unique<WindowRegistration>();
    ASSERT_TRUE(window->Register(kBook));
    int raised = 0;
    std::vector<std::tuple<quint32, quint64, qint64>> messages;
    QObject::connect(window.get(), &WindowRegistration::raiseRequested, [&] { ++raised; });
    QObject::connect(window.get(), &WindowRegistration::messageReceived,
                     [&](quint32 msg, quint64 w, qint64 l) { messages.emplace_back(msg, w, l); });

    EXPECT_TRUE(FindWindowByTitle(kBook));
    EXPECT_FALSE(FindWindowByTitle(kBook + " "));
    EXPECT_FALSE(FindWindowByTitle(QStringLiteral("Address")));
    EXPECT_TRUE(BringWindowToTop(kBook));
    EXPECT_TRUE(SendWindowMessage(kBook, 1027, 5, -6));
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], std::make_tuple(quint32{1027}, quint64{5}, qint64{-6}));

    WindowRegistration twin;
    EXPECT_FALSE(twin.Register(kBook));
    EXPECT_FALSE(window->Register(kScanner));  // one title per registration
    EXPECT_FALSE(WindowRegistration().Register(QString()));

    window.reset();
    EXPECT_FALSE(FindWindowByTitle(kBook));
    EXPECT_TRUE(twin.Register(kBook));
}

TEST_F(WindowDirectoryTest, WindowOfAnotherProcessIsFoundRaisedAndMessaged) {
    HelperProcess scanner({"window", kScanner});
    ASSERT_EQ(scanner.ReadLine(), "registered");

    WindowRegistration twin;
    EXPECT_FALSE(twin.Register(kScanner));
    HelperProcess secondOwner({"window", kScanner});
    EXPECT_EQ(secondOwner.ReadLine(), "refused");

    EXPECT_TRUE(FindWindowByTitle(kScanner));
    EXPECT_FALSE(FindWindowByTitle(QStringLiteral("Brevia Scanner")));  // the exact title only

    EXPECT_TRUE(BringWindowToTop(kScanner));
    EXPECT_EQ(scanner.ReadLine(), "raise");
    EXPECT_TRUE(SendWindowMessage(kScanner, 1027, 0, 0));
    EXPECT_EQ(scanner.ReadLine(), "message 1027 0 0");
    EXPECT_TRUE(SendWindowMessage(kScanner, std::numeric_limits<quint32>::max(),
                                  std::numeric_limits<quint64>::max(),
                                  std::numeric_limits<qint64>::min()));
    EXPECT_EQ(scanner.ReadLine(), "message 4294967295 18446744073709551615 -9223372036854775808");

    // Connectable by this user alone.
    struct stat info {};
    ASSERT_EQ(::lstat(platform::WindowSocketPath(kScanner).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WindowDirectoryTest, TitleOfAKilledProcessIsTakenOver) {
    HelperProcess first({"window", kBook});
    ASSERT_EQ(first.ReadLine(), "registered");
    first.Kill();
    ASSERT_TRUE(std::filesystem::exists(platform::WindowSocketPath(kBook)));  // left behind

    EXPECT_FALSE(FindWindowByTitle(kBook));
    EXPECT_FALSE(SendWindowMessage(kBook, 1027, 0, 0));

    HelperProcess second({"window", kBook});
    ASSERT_EQ(second.ReadLine(), "registered");
    EXPECT_TRUE(BringWindowToTop(kBook));
    EXPECT_EQ(second.ReadLine(), "raise");
    second.Kill();

    WindowRegistration here;
    EXPECT_TRUE(here.Register(kBook));
}

TEST_F(WindowDirectoryTest, GarbageAndStalledPeersAreDropped) {
    HelperProcess book({"window", kBook});
    ASSERT_EQ(book.ReadLine(), "registered");
    const std::string socketPath = platform::WindowSocketPath(kBook);

    RawPeer stalled(socketPath);
    ASSERT_TRUE(stalled.Connected());

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string nonZeroFind = Request(1);
    nonZeroFind[12] = 1;
    std::string reserved = Request(3, 1027);
    reserved[6] = 1;
    const Case cases[] = {
        {"text", "hello\n"},
        {"wrong magic", "XWD\x01" + Request(1).substr(4)},
        {"unknown kind", Request(9)},
        {"kind zero", Request(0)},
        {"reserved bytes set", reserved},
        {"numbers on a find", nonZeroFind},
        {"request with a tail", Request(3, 1027) + std::string(100, 'x')},
        {"flood", std::string(1 << 20, '\xff')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer peer(socketPath);
        ASSERT_TRUE(peer.Connected());
        peer.Send(c.bytes);
        EXPECT_TRUE(peer.DroppedWithoutAnswer());
    }
    {
        RawPeer half(socketPath);
        half.Send(Request(3, 1027).substr(0, 10));
    }

    // Served while a peer still stalls, and nothing of the garbage reached the window.
    EXPECT_TRUE(SendWindowMessage(kBook, 1027, 1, 2));
    EXPECT_EQ(book.ReadLine(), "message 1027 1 2");
    EXPECT_TRUE(stalled.DroppedWithoutAnswer());
    EXPECT_TRUE(FindWindowByTitle(kBook));
}

// Idle connections used to fill every place for peers, and a real request was dropped.
TEST_F(WindowDirectoryTest, FloodOfIdlePeersDoesNotDelayARealRequest) {
    HelperProcess book({"window", kBook});
    ASSERT_EQ(book.ReadLine(), "registered");
    const std::string socketPath = platform::WindowSocketPath(kBook);
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<RawPeer>(socketPath));
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(BringWindowToTop(kBook));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(book.ReadLine(), "raise");
}

TEST_F(WindowDirectoryTest, SenderGivesUpOnAListenerThatNeverAnswers) {
    const QString title = QStringLiteral("Silent Window");
    const std::string path = platform::WindowSocketPath(title);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // never accepts

    EXPECT_FALSE(SendWindowMessage(title, 1027, 0, 0, 300ms));
    EXPECT_FALSE(FindWindowByTitle(title, 300ms));
    ::close(listener);
}

}  // namespace
