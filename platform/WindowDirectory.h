#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

#include <QObject>
#include <QString>
#include <QtGlobal>

class QLocalServer;
class QLocalSocket;

// A directory of top-level windows that other programs of the computer find by exact title,
// raise and send a message to.
//
// A window registers its title by holding the lock "<title>.lock" and listening on the local
// socket "<title>.<uid>.sock" in this user's window folder, "brevia-windows" of
// UserRuntimeSubfolder (see SingleInstanceLock.h), the title being encoded with EncodeObjectName,
// so spaces, slashes and any UTF-8 are harmless. Each user has a folder of their own, which no
// other user may enter: one user's windows never keep another's from registering, and another
// user never reaches them. What every user must meet, the lock on the book, lies elsewhere. The
// lock decides who owns a title; a socket of a dead process refuses connections and is skipped.
//
// The socket is connectable by this user only. A message is taken only from this user, root or a
// member of the window folder's group (SO_PEERCRED tells who the peer is). Whatever a peer sends
// otherwise, or if it stalls, it is dropped, and when too many peers wait the one that has waited
// longest makes room, so that a flood of idle connections cannot keep a real request out.
//
// Wire format, one request and one answer per connection, integers little-endian:
//   request (28 bytes): "BWD" 0x01 | kind u8 (1 find, 2 raise, 3 message) | 3 zero bytes |
//                       msg u32 | wParam u64 | lParam i64   (numbers zero unless kind 3)
//   answer   (8 bytes): "BWA" 0x01 | kind u8 | 3 zero bytes
// The answer is written after the window's handlers have run, so a sender waits for them as
// SendMessage does.
namespace platform {

class SingleInstanceLock;

inline constexpr std::chrono::milliseconds kWindowLookupTimeout{2000};
inline constexpr std::chrono::milliseconds kWindowMessageTimeout{5000};

class WindowRegistration : public QObject {
    Q_OBJECT

public:
    explicit WindowRegistration(QObject* parent = nullptr);
    ~WindowRegistration() override;

    // True when this object now owns the title. False when a live window of any process owns it,
    // when the title is empty or too long for a socket name, or when the folder is unusable.
    // Needs the thread's event loop to answer peers.
    bool Register(const QString& title);
    void Unregister();

    bool IsRegistered() const;
    QString Title() const { return m_title; }

signals:
    void raiseRequested();
    void messageReceived(quint32 msg, quint64 wParam, qint64 lParam);

private:
    friend class LocalWindows;

    void AcceptPeers();
    void ReadRequest(QLocalSocket* peer);
    // Runs the handlers of one request; false for a kind that no window knows.
    bool Deliver(int kind, quint32 msg, quint64 wParam, qint64 lParam);
    // Whether the peer may deliver a message, not only ask for the window.
    bool MaySendMessages(QLocalSocket* peer) const;

    QString m_title;
    std::unique_ptr<SingleInstanceLock> m_lock;
    QLocalServer* m_server = nullptr;
    gid_t m_folderGroup = 0;
};

// True when a live window of any process owns the title.
bool FindWindowByTitle(const QString& title,
                       std::chrono::milliseconds timeout = kWindowLookupTimeout);

// Asks the owner of the title to come to the top; true when it answered.
bool BringWindowToTop(const QString& title,
                      std::chrono::milliseconds timeout = kWindowLookupTimeout);

// Delivers the message to the owner of the title and waits until its handlers have run; false
// when nobody owns the title or no answer came within the timeout.
bool SendWindowMessage(const QString& title, quint32 msg, quint64 wParam, qint64 lParam,
                       std::chrono::milliseconds timeout = kWindowMessageTimeout);

// Where this user's registration of the title listens; empty when the folder is unusable.
std::string WindowSocketPath(const QString& title);

}  // namespace platform
