#include "framework/DataExchange.h"

#include <QGuiApplication>

#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"

namespace framework {

QString FieldTooLongText(std::size_t maxBytes) {
    return QStringLiteral("Please enter no more than %1 characters.")
        .arg(static_cast<qulonglong>(maxBytes));
}

void DataExchange::Text(int id, std::string& value) {
    if (m_failed) {
        return;
    }
    if (m_saving) {
        value = m_dialog.GetDlgItemText(id);
    } else {
        m_dialog.SetDlgItemText(id, std::string_view(value));
    }
}

void DataExchange::MaxBytes(int id, const std::string& value, std::size_t maxBytes) {
    if (m_failed) {
        return;
    }
    if (!m_saving) {
        m_dialog.LimitText(id, maxBytes);
        return;
    }
    if (value.size() > maxBytes) {
        ShowMessageBox(&m_dialog, m_dialog.FieldTooLongText(maxBytes),
                       QGuiApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
        Fail(id);
    }
}

void DataExchange::LimitedText(int id, std::string& value, std::size_t maxBytes) {
    Text(id, value);
    MaxBytes(id, value, maxBytes);
}

void DataExchange::Fail(int id) {
    m_dialog.GotoDlgCtrl(id);
    m_failed = true;
}

}  // namespace framework
