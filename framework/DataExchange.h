#pragma once

#include <cstddef>
#include <string>

#include <QString>

// Dialog data exchange: moves a dialog's member strings into its controls when it opens and back
// when OK is pressed, with the byte limits of each field. A check that fails shows the standard
// message, moves the focus to the field and stops the exchange, so the dialog stays open.
namespace framework {

class ModalDialog;

class DataExchange {
public:
    DataExchange(ModalDialog& dialog, bool saveAndValidate)
        : m_dialog(dialog), m_saving(saveAndValidate) {}

    bool Failed() const { return m_failed; }

    // Opening: the control shows `value`. Saving: `value` receives the control's bytes.
    void Text(int id, std::string& value);

    // Opening: the edit takes at most `maxBytes` bytes of typing. Saving: a longer `value` fails.
    void MaxBytes(int id, const std::string& value, std::size_t maxBytes);

    // Both, as most fields are exchanged.
    void LimitedText(int id, std::string& value, std::size_t maxBytes);

private:
    void Fail(int id);

    ModalDialog& m_dialog;
    bool m_saving;
    bool m_failed = false;
};

// The standard message for a field longer than its limit, with %1 for the limit. The application
// sets the text of its language; the default is English.
void SetFieldTooLongText(const QString& textWithLimit);
QString FieldTooLongText(std::size_t maxBytes);

}  // namespace framework
