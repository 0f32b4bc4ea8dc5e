#include "framework/ControlText.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

#include "framework/CodePageLineEdit.h"
#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"

namespace framework {
namespace {

constexpr char kBytesProperty[] = "brevia.bytes";
constexpr char kShownProperty[] = "brevia.shown";
constexpr char kCodePageProperty[] = "brevia.codePage";

}  // namespace

QString BytesToControlText(std::string_view bytes, std::uint32_t codePage) {
    return platform::DecodeForDisplay(bytes, codePage);
}

qsizetype CharUnitsAt(const QString& text, qsizetype index) {
    if (index + 1 < text.size() && text[index].isHighSurrogate() &&
        text[index + 1].isLowSurrogate()) {
        return 2;
    }
    return 1;
}

std::size_t CharByteLength(const QString& character, std::uint32_t codePage) {
    const auto bytes = platform::EncodeCodePage(character, codePage);
    return bytes ? bytes->size() : 0;
}

std::string ControlTextToBytes(const QString& text, std::uint32_t codePage) {
    if (auto whole = platform::EncodeCodePage(text, codePage)) {
        return *whole;
    }
    std::string out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = CharUnitsAt(text, i);
        const auto one = platform::EncodeCodePage(text.mid(i, units), codePage);
        out += one ? *one : std::string("?");
        i += units;
    }
    return out;
}

std::size_t ControlTextByteLength(const QString& text, std::uint32_t codePage) {
    return ControlTextToBytes(text, codePage).size();
}

void SetControlString(QWidget* control, const QString& text) {
    if (auto* edit = dynamic_cast<CodePageLineEdit*>(control)) {
        edit->SetTextWhole(text);
    } else if (auto* line = dynamic_cast<QLineEdit*>(control)) {
        line->setText(text);
    } else if (auto* label = dynamic_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* combo = dynamic_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    }
}

QString GetControlString(const QWidget* control) {
    if (auto* line = dynamic_cast<const QLineEdit*>(control)) {
        return line->text();
    }
    if (auto* label = dynamic_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (auto* button = dynamic_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* combo = dynamic_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    return {};
}

void SetControlBytes(QWidget* control, std::string_view bytes) {
    if (control == nullptr) {
        return;
    }
    const std::uint32_t codePage = platform::CodePage();
    const QString text = BytesToControlText(bytes, codePage);
    SetControlString(control, text);
    // Read back what the control took (a combo box may not hold the text at all).
    control->setProperty(kShownProperty, GetControlString(control));
    control->setProperty(kBytesProperty,
                         QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    control->setProperty(kCodePageProperty, codePage);
}

std::string GetControlBytes(const QWidget* control) {
    if (control == nullptr) {
        return {};
    }
    const std::uint32_t codePage = platform::CodePage();
    const QString text = GetControlString(control);
    const QVariant shown = control->property(kShownProperty);
    if (shown.isValid() && shown.toString() == text &&
        control->property(kCodePageProperty).toUInt() == codePage) {
        const QByteArray bytes = control->property(kBytesProperty).toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return ControlTextToBytes(text, codePage);
}

}  // namespace framework
