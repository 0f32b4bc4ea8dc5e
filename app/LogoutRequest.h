#pragma once

class QSessionManager;

// What the desktop session asks before a logout, as the program answers it: the session may let
// the program ask its close question first, and a question answered No stops the logout.
class LogoutRequest {
public:
    virtual ~LogoutRequest() = default;
    // Whether the program may show a question now; when it may, it must Release() afterwards.
    virtual bool AllowsInteraction() = 0;
    virtual void Release() = 0;
    // Asks the session not to end.
    virtual void Cancel() = 0;
};

// The request of Qt's session management.
class SessionLogoutRequest : public LogoutRequest {
public:
    explicit SessionLogoutRequest(QSessionManager& manager) : m_manager(manager) {}

    bool AllowsInteraction() override;
    void Release() override;
    void Cancel() override;

private:
    QSessionManager& m_manager;
};
