#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

class QProgressDialog;
class QWidget;

namespace ui {
struct UiContext;
}

// One progress dialog for the long steps of the CSV import (reading, filling the list, sorting,
// checking the names): what it is doing, a count and Cancel. Work runs on a worker thread or in
// short slices, so that the interface thread answers throughout; the dialog shows only when a
// step takes a while.
class ImportProgress {
public:
    // Failed: out of memory, or the work gave out otherwise.
    enum class Outcome { Done, Cancelled, Failed };

    // `context` and `owner` outlive the progress.
    ImportProgress(const ui::UiContext& context, QWidget* owner);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // What is being done: the catalogue text `number` with the count as %1 and the total as %2.
    // Set from any thread.
    void SetStage(std::uint32_t number);
    void SetCount(std::uint64_t count, std::uint64_t total = 0);
    // The bar's share done, apart from the count (bytes of a file, say); from any thread.
    void SetShare(std::uint64_t done, std::uint64_t total);
    bool Cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // Runs `work` on a worker thread. `drain`, when given, runs on the interface thread between
    // events, a slice of at most about kSliceMs at a time, and returns true once it has nothing
    // left to do; after `work` ended it runs until it says so. Cancel stops both: `work` is told
    // by Cancelled() and is waited for.
    Outcome Run(const std::function<void()>& work, const std::function<bool()>& drain = {});
    // Runs `slice` on the interface thread until it returns true; each call does at most about
    // kSliceMs of work.
    Outcome RunSlices(const std::function<bool()>& slice);

    static constexpr int kSliceMs = 40;

private:
    enum class Step { Done, Busy, Waiting };

    void Refresh();
    // The one event loop of Run and RunSlices: `step` at every turn until it is done.
    Outcome Loop(const std::function<Step()>& step);

    const ui::UiContext& m_context;
    QWidget* m_owner;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::atomic<std::uint32_t> m_stage{0};
    std::atomic<std::uint64_t> m_count{0};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<std::uint64_t> m_shareDone{0};
    std::atomic<std::uint64_t> m_shareTotal{0};
    std::atomic<bool> m_cancelled{false};
};
