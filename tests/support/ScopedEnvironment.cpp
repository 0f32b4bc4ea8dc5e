#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace testsupport {

ScopedEnvironment::ScopedEnvironment(const char* name) : m_name(name) {
    if (const char* old = std::getenv(name); old != nullptr) {
        m_old = old;
    }
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<std::string>& value)
    : ScopedEnvironment(name) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_old) {
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        ::unsetenv(m_name.c_str());
    }
}

}  // namespace testsupport
