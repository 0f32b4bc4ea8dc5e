#include "app/LogoutRequest.h"

#include <QSessionManager>

bool SessionLogoutRequest::AllowsInteraction() {
    return m_manager.allowsInteraction();
}

void SessionLogoutRequest::Release() {
    m_manager.release();
}

void SessionLogoutRequest::Cancel() {
    m_manager.cancel();
}
