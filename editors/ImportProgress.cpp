#include "editors/ImportProgress.h"

#include <algorithm>
#include <new>
#include <thread>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include "platform/LanguageResources.h"
#include "ui/UiContext.h"

namespace {

// The dialog shows once a step has taken this long.
constexpr int kShowAfterMs = 400;
constexpr int kBarSteps = 1000;
// How long to wait before looking again for rows a worker has not yet handed over.
constexpr int kWaitMs = 10;
// The cancel button says what the mapping's own Cancel says.
constexpr int kMapDialogId = 145;
constexpr int kCancelButton = 2;

// While a step runs, the operator's input reaches only the progress: before it shows, nothing
// else may take a click or a key (the mapping's OK a second time, say).
class InputGate : public QObject {
public:
    explicit InputGate(QWidget* progress) : m_progress(progress) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputGate() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Close: {
                const auto* widget = qobject_cast<const QWidget*>(watched);
                return widget != nullptr && widget->window() != m_progress;
            }
            default:
                return false;
        }
    }

private:
    QWidget* m_progress;
};

}  // namespace

ImportProgress::ImportProgress(const ui::UiContext& context, QWidget* owner)
    : m_context(context), m_owner(owner), m_dialog(std::make_unique<QProgressDialog>(owner)) {
    if (owner != nullptr) {
        m_dialog->setWindowTitle(owner->windowTitle());
    }
    if (m_context.resources != nullptr) {
        m_dialog->setCancelButtonText(
            m_context.resources->ControlText(kMapDialogId, kCancelButton));
    }
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setRange(0, kBarSteps);
    m_dialog->setValue(0);
}

ImportProgress::~ImportProgress() {
    m_dialog->close();
}

void ImportProgress::SetStage(std::uint32_t number) {
    m_stage.store(number, std::memory_order_relaxed);
    SetCount(0, 0);
    SetShare(0, 0);
}

void ImportProgress::SetCount(std::uint64_t count, std::uint64_t total) {
    m_count.store(count, std::memory_order_relaxed);
    m_total.store(total, std::memory_order_relaxed);
}

void ImportProgress::SetShare(std::uint64_t done, std::uint64_t total) {
    m_shareDone.store(done, std::memory_order_relaxed);
    m_shareTotal.store(total, std::memory_order_relaxed);
}

void ImportProgress::Refresh() {
    if (m_dialog->wasCanceled()) {
        m_cancelled.store(true, std::memory_order_relaxed);
        return;
    }
    const std::uint64_t count = m_count.load(std::memory_order_relaxed);
    const std::uint64_t total = m_total.load(std::memory_order_relaxed);
    m_dialog->setLabelText(
        m_context.FormatMessageText(m_stage.load(std::memory_order_relaxed),
                                    QStringList{QString::number(count), QString::number(total)}));
    std::uint64_t done = m_shareDone.load(std::memory_order_relaxed);
    std::uint64_t whole = m_shareTotal.load(std::memory_order_relaxed);
    if (whole == 0) {
        done = count;
        whole = total;
    }
    // A step that cannot tell how far it is shows a busy bar; setValue also shows the dialog once
    // the step has taken long enough.
    const int most = whole == 0 ? 0 : kBarSteps;
    if (m_dialog->maximum() != most) {
        m_dialog->setRange(0, most);
    }
    m_dialog->setValue(whole == 0 ? 0
                                  : static_cast<int>(std::min(done, whole) * kBarSteps / whole));
}

ImportProgress::Outcome ImportProgress::Loop(const std::function<Step()>& step) {
    const InputGate gate(m_dialog.get());
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    bool failed = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        Refresh();
        Step next = Step::Busy;
        if (!Cancelled()) {
            try {
                next = step();
            } catch (const std::bad_alloc&) {
                // Nothing may leave an event handler: the work is stopped, and the caller told.
                failed = true;
                m_cancelled.store(true, std::memory_order_relaxed);
            }
        }
        if (Cancelled() || next == Step::Done) {
            loop.quit();
        } else {
            // Waiting for the worker: look again a little later instead of spinning.
            tick.setInterval(next == Step::Waiting ? kWaitMs : 0);
        }
    });
    tick.start();
    loop.exec();
    tick.stop();
    if (failed) {
        return Outcome::Failed;
    }
    return Cancelled() ? Outcome::Cancelled : Outcome::Done;
}

ImportProgress::Outcome ImportProgress::Run(const std::function<void()>& work,
                                            const std::function<bool()>& drain) {
    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // Out of memory above all; the rows kept so far are dropped by the caller.
            failed.store(true, std::memory_order_relaxed);
        }
        finished.store(true, std::memory_order_release);
    });
    Outcome outcome = Loop([&] {
        // Read before draining: what the worker handed over before it ended is drained too.
        const bool workDone = finished.load(std::memory_order_acquire);
        const bool drained = !drain || drain();
        if (workDone && drained) {
            return Step::Done;
        }
        return drained ? Step::Waiting : Step::Busy;
    });
    if (outcome != Outcome::Done) {
        m_cancelled.store(true, std::memory_order_relaxed);  // the worker stops at its next row
    }
    worker.join();
    return failed.load(std::memory_order_relaxed) ? Outcome::Failed : outcome;
}

ImportProgress::Outcome ImportProgress::RunSlices(const std::function<bool()>& slice) {
    return Loop([&] { return slice() ? Step::Done : Step::Busy; });
}
