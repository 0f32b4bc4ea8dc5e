#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the test hooks of the message box, the modal dialogs and the file dialogs share: while one
// lives it answers in place of the real widget, hooks nest (the newest answers), a test can pause
// them to reach the real widget, and what went wrong is recorded and reported at once.
namespace framework {

template <typename Hook>
class TestHook {
public:
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    static Hook* Current() { return s_current; }

    // What the hook could not answer as the test expected; each entry names the widget.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // Called at once with each problem, besides recording it; a test main uses it to fail the
    // running test when a widget appears that no test expected.
    void ReportProblemsTo(std::function<void(const std::string&)> report) {
        m_report = std::move(report);
    }

    // Lets a test reach the real widget for a while; the test must close it itself.
    class Paused {
    public:
        Paused() : m_saved(s_current) { s_current = nullptr; }
        ~Paused() { s_current = m_saved; }
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        Hook* m_saved;
    };

protected:
    TestHook() : m_previous(s_current) { s_current = static_cast<Hook*>(this); }
    ~TestHook() { s_current = m_previous; }

    void AddProblem(std::string problem) {
        m_problems.push_back(std::move(problem));
        if (m_report) {
            m_report(m_problems.back());
        }
    }

private:
    inline static Hook* s_current = nullptr;
    Hook* m_previous;
    std::vector<std::string> m_problems;
    std::function<void(const std::string&)> m_report;
};

}  // namespace framework
