#include "framework/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "framework/MessageBoxHook.h"

namespace framework {
namespace {

unsigned ButtonType(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_YESNO:
            return flags & MB_TYPEMASK;
        default:
            return MB_OK;
    }
}

QMessageBox::StandardButton ButtonFor(int answer) {
    switch (answer) {
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

int AnswerFor(QAbstractButton* clicked, const QMessageBox& box, unsigned flags) {
    switch (box.standardButton(clicked)) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return MessageBoxEscapeAnswer(flags);
    }
}

QMessageBox::Icon IconFor(unsigned flags) {
    switch (flags & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

std::size_t DefaultIndex(unsigned flags) {
    switch (flags & MB_DEFMASK) {
        case MB_DEFBUTTON2:
            return 1;
        case MB_DEFBUTTON3:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

std::vector<int> MessageBoxAnswers(unsigned flags) {
    switch (ButtonType(flags)) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        default:
            return {IDOK};
    }
}

int MessageBoxEscapeAnswer(unsigned flags) {
    switch (ButtonType(flags)) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
    }
}

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) {
    if (MessageBoxHook* hook = MessageBoxHook::Current()) {
        return hook->Answer(owner, text, caption, flags);
    }
    QMessageBox box(IconFor(flags), caption, text, QMessageBox::NoButton, owner);
    const std::vector<int> answers = MessageBoxAnswers(flags);
    std::vector<QAbstractButton*> buttons;
    for (int answer : answers) {
        buttons.push_back(box.addButton(ButtonFor(answer)));
    }
    const std::size_t defaultIndex = DefaultIndex(flags);
    // A default button beyond the last one falls back to the first, as the Windows box does.
    box.setDefaultButton(
        qobject_cast<QPushButton*>(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]));
    box.setEscapeButton(box.button(ButtonFor(MessageBoxEscapeAnswer(flags))));
    box.exec();
    return AnswerFor(box.clickedButton(), box, flags);
}

}  // namespace framework
