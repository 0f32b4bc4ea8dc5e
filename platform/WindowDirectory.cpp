#include "platform/WindowDirectory.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include "platform/SingleInstanceLock.h"

namespace platform {
namespace {

constexpr const char* kFolderName = "brevia-windows";
constexpr std::size_t kRequestSize = 28;
constexpr std::size_t kAnswerSize = 8;
constexpr std::array<char, 4> kRequestMagic = {'B', 'W', 'D', 1};
constexpr std::array<char, 4> kAnswerMagic = {'B', 'W', 'A', 1};
enum Kind : std::uint8_t { kFind = 1, kRaise = 2, kMessage = 3 };

// A peer gets this long to deliver its request and take the answer; one that stalls is dropped.
constexpr int kPeerTimeoutMs = 2000;
// Peers served at once; more are refused so that a flood cannot use up our descriptors.
constexpr int kMaxPeers = 16;

struct Request {
    std::uint8_t kind = 0;
    quint32 msg = 0;
    quint64 wParam = 0;
    qint64 lParam = 0;
};

void PutLittleEndian(unsigned char* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint64_t GetLittleEndian(const unsigned char* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    }
    return value;
}

std::array<unsigned char, kRequestSize> EncodeRequest(const Request& request) {
    std::array<unsigned char, kRequestSize> bytes{};
    std::memcpy(bytes.data(), kRequestMagic.data(), kRequestMagic.size());
    bytes[4] = request.kind;
    PutLittleEndian(&bytes[8], request.msg, 4);
    PutLittleEndian(&bytes[12], request.wParam, 8);
    PutLittleEndian(&bytes[20], static_cast<std::uint64_t>(request.lParam), 8);
    return bytes;
}

std::optional<Request> DecodeRequest(const QByteArray& data) {
    if (data.size() != static_cast<qsizetype>(kRequestSize) ||
        std::memcmp(data.constData(), kRequestMagic.data(), kRequestMagic.size()) != 0) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    Request request;
    request.kind = bytes[4];
    if (request.kind < kFind || request.kind > kMessage || bytes[5] != 0 || bytes[6] != 0 ||
        bytes[7] != 0) {
        return std::nullopt;
    }
    request.msg = static_cast<quint32>(GetLittleEndian(&bytes[8], 4));
    request.wParam = GetLittleEndian(&bytes[12], 8);
    request.lParam = static_cast<qint64>(GetLittleEndian(&bytes[20], 8));
    if (request.kind != kMessage &&
        (request.msg != 0 || request.wParam != 0 || request.lParam != 0)) {
        return std::nullopt;
    }
    return request;
}

QByteArray EncodeAnswer(std::uint8_t kind) {
    QByteArray answer(kAnswerSize, '\0');
    std::memcpy(answer.data(), kAnswerMagic.data(), kAnswerMagic.size());
    answer[4] = static_cast<char>(kind);
    return answer;
}

bool IsAnswerTo(const unsigned char* answer, std::uint8_t kind) {
    return std::memcmp(answer, kAnswerMagic.data(), kAnswerMagic.size()) == 0 &&
           answer[4] == kind && answer[5] == 0 && answer[6] == 0 && answer[7] == 0;
}

std::string SocketName(const std::string& encodedTitle, uid_t uid) {
    return encodedTitle + "." + std::to_string(uid) + ".sock";
}

bool FitsSocketAddress(const std::string& path) {
    return path.size() < sizeof(sockaddr_un{}.sun_path);
}

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout)
        : m_end(std::chrono::steady_clock::now() + timeout) {}

    int RemainingMs() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              m_end - std::chrono::steady_clock::now())
                              .count();
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
    }

private:
    std::chrono::steady_clock::time_point m_end;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool WaitFor(int fd, short events, const Deadline& deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int result = ::poll(&entry, 1, deadline.RemainingMs());
        if (result > 0) {
            return true;  // readiness or an error: the next call tells which
        }
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

enum class Outcome {
    Unreachable,  // nobody listens there
    Answered,
    Failed,  // a listener took the request but gave no proper answer
};

bool ConnectBefore(int fd, const sockaddr_un& address, const Deadline& deadline) {
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            return true;
        }
        if (errno == EINTR) {
            continue;
        }
        // A full backlog: the listener is busy, not gone.
        if (errno != EAGAIN || deadline.RemainingMs() == 0) {
            return false;
        }
        ::poll(nullptr, 0, std::min(20, deadline.RemainingMs()));
    }
}

Outcome Exchange(const std::string& path, const Request& request, const Deadline& deadline) {
    struct stat info {};
    if (!FitsSocketAddress(path) || ::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return Outcome::Unreachable;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.Get() < 0 || !ConnectBefore(socket.Get(), address, deadline)) {
        return Outcome::Unreachable;
    }

    const std::array<unsigned char, kRequestSize> bytes = EncodeRequest(request);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(socket.Get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN && WaitFor(socket.Get(), POLLOUT, deadline)) {
            continue;
        } else {
            return Outcome::Failed;
        }
    }

    std::array<unsigned char, kAnswerSize> answer{};
    std::size_t received = 0;
    while (received < answer.size()) {
        const ssize_t count =
            ::recv(socket.Get(), answer.data() + received, answer.size() - received, 0);
        if (count > 0) {
            received += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN && WaitFor(socket.Get(), POLLIN, deadline)) {
            continue;
        } else {
            return Outcome::Failed;
        }
    }
    return IsAnswerTo(answer.data(), request.kind) ? Outcome::Answered : Outcome::Failed;
}

void DropPeer(QLocalSocket* peer) {
    peer->abort();
    peer->deleteLater();
}

// Set on a peer whose request was taken: its answer is on its way and it is not dropped for room.
constexpr const char* kServedProperty = "breviaServed";

// Whether the process is in the group, by its supplementary groups as the kernel shows them.
bool ProcessIsInGroup(pid_t pid, gid_t group) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Groups:", 0) == 0) {
            std::istringstream ids(line.substr(7));
            unsigned long id = 0;
            while (ids >> id) {
                if (id == group) {
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

}  // namespace

// The registrations of this process, so that a window asked from its own thread is served
// directly: waiting on our own socket would wait on the very event loop it blocks.
class LocalWindows {
public:
    static void Add(const QString& title, WindowRegistration* window) {
        std::lock_guard<std::mutex> hold(Mutex());
        Windows().insert(title, window);
    }

    static void Remove(WindowRegistration* window) {
        std::lock_guard<std::mutex> hold(Mutex());
        Windows().remove(window->Title());
    }

    // Nothing when no window of this thread owns the title.
    static std::optional<bool> DeliverHere(const QString& title, int kind, quint32 msg,
                                           quint64 wParam, qint64 lParam) {
        WindowRegistration* window = nullptr;
        {
            std::lock_guard<std::mutex> hold(Mutex());
            window = Windows().value(title, nullptr);
            if (window == nullptr || window->thread() != QThread::currentThread()) {
                return std::nullopt;
            }
        }
        return window->Deliver(kind, msg, wParam, lParam);
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static QHash<QString, WindowRegistration*>& Windows() {
        static QHash<QString, WindowRegistration*> windows;
        return windows;
    }
};

namespace {

std::optional<std::string> WindowFolder() {
    return UserRuntimeSubfolder(kFolderName);
}

bool SendRequest(const QString& title, const Request& request, std::chrono::milliseconds timeout) {
    if (title.isEmpty()) {
        return false;
    }
    if (std::optional<bool> handled = LocalWindows::DeliverHere(title, request.kind, request.msg,
                                                                request.wParam, request.lParam)) {
        return *handled;
    }
    const std::optional<std::string> folder = WindowFolder();
    if (!folder) {
        return false;
    }
    // Only this user's socket can serve the title: the folder is this user's alone.
    const std::string path =
        *folder + "/" + SocketName(EncodeObjectName(title.toStdString()), ::geteuid());
    return Exchange(path, request, Deadline(timeout)) == Outcome::Answered;
}

}  // namespace

WindowRegistration::WindowRegistration(QObject* parent) : QObject(parent) {}

WindowRegistration::~WindowRegistration() {
    Unregister();
}

bool WindowRegistration::Register(const QString& title) {
    if (IsRegistered() || title.isEmpty()) {
        return false;
    }
    const std::optional<std::string> folder = WindowFolder();
    if (!folder) {
        return false;
    }
    struct stat folderInfo {};
    if (::stat(folder->c_str(), &folderInfo) != 0) {
        return false;
    }
    const std::string encoded = EncodeObjectName(title.toStdString());
    const std::string socketPath = *folder + "/" + SocketName(encoded, ::geteuid());
    if (!FitsSocketAddress(socketPath)) {
        return false;
    }
    auto lock = std::make_unique<SingleInstanceLock>();
    if (!lock->AcquireFile(*folder + "/" + encoded + ".lock")) {
        return false;
    }
    // We hold the title's lock: whatever carries our socket's name was left by a dead owner.
    ::unlink(socketPath.c_str());
    auto* server = new QLocalServer(this);
    // Qt binds in a private folder, sets the mode there and renames the socket into place, so it
    // is never reachable with looser rights.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(kMaxPeers);
    if (!server->listen(QString::fromStdString(socketPath))) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &WindowRegistration::AcceptPeers);
    m_server = server;
    m_folderGroup = folderInfo.st_gid;
    m_lock = std::move(lock);
    m_title = title;
    LocalWindows::Add(m_title, this);
    return true;
}

void WindowRegistration::Unregister() {
    if (m_server == nullptr) {
        return;
    }
    LocalWindows::Remove(this);
    m_server->disconnect(this);
    m_server->close();  // removes the socket file
    for (QLocalSocket* peer : m_server->findChildren<QLocalSocket*>()) {
        peer->disconnect(this);
        peer->abort();
    }
    // A handler of one of its peers may be running: the server and its peers go later.
    m_server->deleteLater();
    m_server = nullptr;
    m_lock.reset();
    m_title.clear();
}

bool WindowRegistration::IsRegistered() const {
    return m_server != nullptr;
}

void WindowRegistration::AcceptPeers() {
    while (m_server != nullptr && m_server->hasPendingConnections()) {
        QLocalSocket* peer = m_server->nextPendingConnection();
        if (peer == nullptr) {
            break;
        }
        // The peer that has waited longest makes room: one that connects and sends nothing must
        // not keep the next one out.
        const QList<QLocalSocket*> peers = m_server->findChildren<QLocalSocket*>();
        int waiting = 0;
        for (QLocalSocket* other : peers) {
            waiting += other->property(kServedProperty).toBool() ? 0 : 1;
        }
        for (QLocalSocket* other : peers) {
            if (waiting <= kMaxPeers) {
                break;
            }
            if (other != peer && !other->property(kServedProperty).toBool()) {
                other->disconnect(this);
                other->setProperty(kServedProperty, true);  // counted once
                DropPeer(other);
                --waiting;
            }
        }
        peer->setReadBufferSize(kRequestSize + 1);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { ReadRequest(peer); });
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        QTimer::singleShot(kPeerTimeoutMs, peer, [peer] { DropPeer(peer); });
        if (peer->bytesAvailable() > 0) {
            ReadRequest(peer);
        }
    }
}

void WindowRegistration::ReadRequest(QLocalSocket* peer) {
    const qint64 available = peer->bytesAvailable();
    const QByteArray head = peer->peek(std::min<qint64>(available, kRequestMagic.size()));
    if (std::memcmp(head.constData(), kRequestMagic.data(), head.size()) != 0 ||
        available > static_cast<qint64>(kRequestSize)) {
        DropPeer(peer);
        return;
    }
    if (available < static_cast<qint64>(kRequestSize)) {
        return;  // the rest is still on its way, or the peer's time runs out
    }
    const std::optional<Request> request = DecodeRequest(peer->read(kRequestSize));
    if (!request || (request->kind == kMessage && !MaySendMessages(peer))) {
        DropPeer(peer);
        return;
    }
    peer->disconnect(this);  // one request per connection
    peer->setProperty(kServedProperty, true);

    // A handler may unregister or even delete this window.
    const QPointer<WindowRegistration> self(this);
    const QPointer<QLocalSocket> guard(peer);
    const bool known = Deliver(request->kind, request->msg, request->wParam, request->lParam);
    if (self.isNull() || guard.isNull() || peer->state() != QLocalSocket::ConnectedState) {
        return;
    }
    if (!known) {
        DropPeer(peer);
        return;
    }
    peer->write(EncodeAnswer(request->kind));
    peer->disconnectFromServer();
}

bool WindowRegistration::MaySendMessages(QLocalSocket* peer) const {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(peer->socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                     &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == ::geteuid() || credentials.uid == 0 ||
           credentials.gid == m_folderGroup || ProcessIsInGroup(credentials.pid, m_folderGroup);
}

bool WindowRegistration::Deliver(int kind, quint32 msg, quint64 wParam, qint64 lParam) {
    switch (kind) {
        case kFind:
            return true;
        case kRaise:
            emit raiseRequested();
            return true;
        case kMessage:
            emit messageReceived(msg, wParam, lParam);
            return true;
        default:
            return false;
    }
}

bool FindWindowByTitle(const QString& title, std::chrono::milliseconds timeout) {
    return SendRequest(title, Request{kFind}, timeout);
}

bool BringWindowToTop(const QString& title, std::chrono::milliseconds timeout) {
    return SendRequest(title, Request{kRaise}, timeout);
}

bool SendWindowMessage(const QString& title, quint32 msg, quint64 wParam, qint64 lParam,
                       std::chrono::milliseconds timeout) {
    return SendRequest(title, Request{kMessage, msg, wParam, lParam}, timeout);
}

std::string WindowSocketPath(const QString& title) {
    const std::optional<std::string> folder = WindowFolder();
    if (!folder) {
        return {};
    }
    return *folder + "/" + SocketName(EncodeObjectName(title.toStdString()), ::geteuid());
}

}  // namespace platform
