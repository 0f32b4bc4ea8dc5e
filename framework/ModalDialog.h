#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;

// Base of the program's modal dialogs. Controls are known by the numeric ids of the dialog
// templates; their texts cross into and out of the dialog as bytes of the process code page.
namespace framework {

class CodePageLineEdit;
class DataExchange;

class ModalDialog : public QDialog {
public:
    explicit ModalDialog(QWidget* parent = nullptr);
    ~ModalDialog() override;

    // Runs the dialog: OnInitDialog, then the operator, until EndDialog. Returns the result given
    // to EndDialog (IDOK or IDCANCEL). While a ModalDialogHook is installed the hook drives it.
    int DoModal();

    // Ends the dialog with this result; the dialog's members stay readable.
    void EndDialog(int result);
    bool IsOpen() const { return m_open; }
    int Result() const { return m_result; }

    // Controls. A registered control carries objectName "id<N>" and the property "controlId".
    void RegisterControl(int id, QWidget* control);
    QWidget* GetDlgItem(int id) const;
    CodePageLineEdit* GetEdit(int id) const;
    // Id of the registered control that is or holds the widget; 0 when none.
    int ControlIdOf(const QWidget* widget) const;

    // Created as children of the dialog and registered; the caller places them in a layout.
    CodePageLineEdit* AddEdit(int id);
    QLabel* AddLabel(int id, const QString& text = QString());
    QPushButton* AddButton(int id, const QString& text = QString());
    // OK (IDOK) and Cancel (IDCANCEL) buttons that run OnOK and OnCancel.
    QDialogButtonBox* AddOkCancelButtons();

    // Texts as bytes of the process code page (the book's data).
    void SetDlgItemText(int id, std::string_view bytes);
    void SetDlgItemText(int id, const char* bytes) {
        SetDlgItemText(id, std::string_view(bytes != nullptr ? bytes : ""));
    }
    // Interface texts (labels and titles from the catalogue).
    void SetDlgItemText(int id, const QString& text);
    std::string GetDlgItemText(int id) const;
    QString GetDlgItemString(int id) const;

    void SetDlgItemInt(int id, int value, bool isSigned = true);
    int GetDlgItemInt(int id, bool* ok, bool isSigned = true) const;

    // Entry limit of an edit in code-page bytes; 0 lifts it.
    void LimitText(int id, std::size_t maxBytes);

    // Focus moves to the control, and an edit's text is selected, as the Windows dialog does.
    void GotoDlgCtrl(int id);
    int GetFocusedControlId() const;

    void SetWindowText(const QString& title) { setWindowTitle(title); }

    // Colour marks; an invalid colour keeps the default for that part.
    void SetControlColors(int id, const QColor& text, const QColor& background = QColor());

    // The message for a field longer than its limit, with %1 for the limit, in the dialog's own
    // language; an empty text keeps the English default.
    void SetFieldTooLongText(const QString& textWithLimit) { m_fieldTooLong = textWithLimit; }
    QString FieldTooLongText(std::size_t maxBytes) const;

    // Runs DoDataExchange; false when a check failed (its message was shown and the focus moved).
    bool UpdateData(bool saveAndValidate);

    // The OK button, Enter, Escape and the window's close button end up in OnOK and OnCancel.
    void accept() override;
    void reject() override;

protected:
    // Runs before the dialog is shown. The base loads the data exchange (setting the entry
    // limits). Return false when the focus was set here, true to focus the first control.
    virtual bool OnInitDialog();
    // The base saves the data exchange and ends with IDOK when every field passed.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& dx);

private:
    friend class ModalDialogHook;
    friend void PressOk(ModalDialog& dialog);
    friend void PressCancel(ModalDialog& dialog);

    void BeginModal();
    void RunInitDialog();
    void PressButton(int id);

    std::map<int, QPointer<QWidget>> m_controls;
    bool m_open = false;
    int m_result = 0;
    QString m_fieldTooLong;
};

}  // namespace framework
