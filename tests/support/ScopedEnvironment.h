#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Sets or clears an environment variable of the test's own process for a scope, and puts the old
// value back when the scope ends; child processes started meanwhile inherit it.
class ScopedEnvironment {
public:
    // Only remembers the value: the test may change it freely, the end of the scope restores it.
    explicit ScopedEnvironment(const char* name);
    // nullopt clears the variable.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace testsupport
