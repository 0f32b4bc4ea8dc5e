#include "app/SearchField.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QSizePolicy>
#include <QToolBar>

namespace app {

namespace {

// Room for a name of sixteen characters and the clear button.
constexpr int kWidthInCharacters = 24;

}  // namespace

SearchField::SearchField(QToolBar& toolBar, const QString& placeholder) : QLineEdit(&toolBar) {
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(placeholder);
    setToolTip(placeholder);
    setClearButtonEnabled(true);
    setMaximumWidth(fontMetrics().averageCharWidth() * kWidthInCharacters);
    // A stretch before the field puts it at the right end of the buttons.
    auto* stretch = new QWidget(&toolBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar.addWidget(stretch);
    toolBar.addWidget(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_onText) {
            m_onText(text);
        }
    });
}

void SearchField::Enter() {
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void SearchField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        clear();
        if (m_onLeave) {
            m_onLeave();
        }
        event->accept();
        return;
    }
    // Enter goes to the list, where the rows found are.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onLeave) {
        m_onLeave();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace app
