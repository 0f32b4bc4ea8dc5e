#pragma once

#include <string>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "framework/CodePageLineEdit.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"

namespace framework {

// A small editor in the shape of the program's own: a name (1005, 16 bytes), a number (1028,
// 3 bytes, 1 to 100), an address (1010), checked on OK in that order.
class SampleDialog : public ModalDialog {
public:
    explicit SampleDialog(QWidget* parent = nullptr) : ModalDialog(parent) {
        auto* grid = new QGridLayout(this);
        grid->addWidget(AddLabel(1002, "Name"), 0, 0);
        grid->addWidget(AddEdit(1005), 0, 1);
        grid->addWidget(AddLabel(1009, "Number"), 1, 0);
        grid->addWidget(AddEdit(1028), 1, 1);
        grid->addWidget(AddLabel(1003, "Address"), 2, 0);
        grid->addWidget(AddEdit(1010), 2, 1);
        grid->addWidget(AddOkCancelButtons(), 3, 0, 1, 2);
    }

    // In and out.
    std::string m_name;
    std::string m_number;
    std::string m_address;
    // What the dialog saw of itself.
    bool m_initRan = false;
    bool m_visibleAtInit = true;
    int m_cancelCalls = 0;
    int m_focusAtInit = 0;  // control to focus in OnInitDialog; 0 leaves it to the dialog

protected:
    void DoDataExchange(DataExchange& dx) override {
        dx.LimitedText(1005, m_nameExchange, 16);
        dx.LimitedText(1028, m_number, 3);
        dx.LimitedText(1010, m_addressExchange, 64);
    }

    bool OnInitDialog() override {
        ModalDialog::OnInitDialog();
        m_initRan = true;
        m_visibleAtInit = isVisible();
        SetWindowText("Sample");
        SetDlgItemText(1005, std::string_view(m_name));
        SetDlgItemText(1010, std::string_view(m_address));
        if (m_focusAtInit != 0) {
            GotoDlgCtrl(m_focusAtInit);
            return false;
        }
        return true;
    }

    void OnOK() override {
        bool ok = false;
        const int number = GetDlgItemInt(1028, &ok, true);
        if (!ok) {
            Fail("No number", 1028);
            return;
        }
        if (number < 1 || number > 100) {
            Fail("Number out of range", 1028);
            return;
        }
        if (GetDlgItemText(1005).empty()) {
            Fail("No name", 1005);
            return;
        }
        m_name = GetDlgItemText(1005);
        m_address = GetDlgItemText(1010);
        ModalDialog::OnOK();
    }

    void OnCancel() override {
        ++m_cancelCalls;
        ModalDialog::OnCancel();
    }

private:
    void Fail(const char* text, int focus) {
        ShowMessageBox(this, text, "Error", MB_OK);
        GotoDlgCtrl(focus);
    }

    std::string m_nameExchange;
    std::string m_addressExchange;
};

}  // namespace framework
