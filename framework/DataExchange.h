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

// The language resource string of the message for a field longer than its limit (%1 the limit);
// a dialog takes it with its other texts (ModalDialog::SetFieldTooLongText).
inline constexpr int kFieldTooLongStringId = 61715;

// That message in English, for a dialog whose language has none.
QString FieldTooLongText(std::size_t maxBytes);

}  // namespace framework
