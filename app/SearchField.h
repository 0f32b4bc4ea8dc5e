#pragma once

#include <functional>

#include <QLineEdit>

class QToolBar;

// The search field at the right end of the main window's toolbar. Each change of its text goes to
// `onText`; Escape empties it and Enter keeps it, each handing the keyboard on through `onLeave`.
namespace app {

class SearchField : public QLineEdit {
public:
    SearchField(QToolBar& toolBar, const QString& placeholder);

    void SetOnText(std::function<void(const QString&)> onText) { m_onText = std::move(onText); }
    void SetOnLeave(std::function<void()> onLeave) { m_onLeave = std::move(onLeave); }

    // Ctrl+F: the field focused, its text selected for typing over.
    void Enter();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(const QString&)> m_onText;
    std::function<void()> m_onLeave;
};

}  // namespace app
