#include "editors/EditorSupport.h"

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include "editors/AddressListQueries.h"
#include "framework/DataExchange.h"
#include "framework/MessageBox.h"
#include "framework/ModalDialog.h"
#include "platform/LanguageResources.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"
#include "ui/MessageBoxConvention.h"
#include "ui/MessageIds.h"
#include "ui/RowTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "validate/CInputCheck.h"

namespace editors {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = book::kMaxEntriesPerSide;

}  // namespace

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

void RefuseEntry(const ui::UiContext& context, framework::ModalDialog& dialog,
                 std::uint32_t message, int focusId) {
    ui::ShowAppMessage(context, message, ui::MessageKind::Error, framework::MB_OK, &dialog);
    if (focusId != 0) {
        dialog.GotoDlgCtrl(focusId);
    }
}

void RefuseEntryFromCatalogue(const ui::UiContext& context, framework::ModalDialog& dialog,
                              std::uint32_t message, int focusId) {
    ui::ShowCatalogueMessage(context, message, ui::MessageKind::Error, framework::MB_OK, &dialog);
    if (focusId != 0) {
        dialog.GotoDlgCtrl(focusId);
    }
}

std::uint32_t CheckRegistrationNumber(const framework::ModalDialog& dialog, int id,
                                      const std::string& handedIn, const AddressListQueries* list) {
    bool read = false;
    const int number = dialog.GetDlgItemInt(id, &read, true);
    if (!read) {
        return ui::message::kNoNumber;
    }
    if (number < kLowestNumber || number > kHighestNumber) {
        return ui::message::kNumberOutOfRange;
    }
    // The entry's own number, however it was typed, is not "taken".
    const std::string formatted = ui::ThreeDigits(number);
    if (formatted != handedIn && list != nullptr &&
        list->IsTextInListColumn(formatted, ui::Field::Number)) {
        return ui::message::kNumberInUse;
    }
    return 0;
}

std::uint32_t CleanAndCheckName(const ui::UiContext& context, framework::ModalDialog& dialog,
                                int id, NameRule rule, std::string& cleaned) {
    const CInputCheck check(context.languageId);
    cleaned = TrimBlanks(check.NormalizeSpaces(dialog.GetDlgItemText(id)));
    dialog.SetDlgItemText(id, std::string_view(cleaned));
    if (cleaned.empty()) {
        return ui::message::kNoName;
    }
    if (cleaned.size() > kNameMaxBytes) {
        return ui::message::kNameTooLong;
    }
    const int valid = rule == NameRule::Display ? check.IsValidDisplayName(cleaned)
                                                : check.IsValidSecondName(cleaned);
    return valid != 0 ? 0 : ui::message::kInvalidCharacters;
}

bool IsNameTaken(const ui::UiContext& context, const AddressListQueries* list,
                 std::string_view name, NameRule rule) {
    if (list == nullptr) {
        return false;
    }
    if (rule == NameRule::Second) {
        return list->IsNameInNamePairs(name, 0);
    }
    if (context.IsJapaneseEdition()) {
        return list->IsNameInNamePairs(name, 1);
    }
    // Letter case ignored, as the groups tell their members apart: a twin in case alone would
    // be taken for the other destination by every group that holds it.
    return list->IsNameInList(name);
}

bool HoldsFieldSeparator(std::string_view text) {
    // No trail byte of a double-byte code page is a comma, so a byte search is exact.
    return text.find(',') != std::string_view::npos;
}

bool TakeChangedText(const framework::ModalDialog& dialog, int id, std::string& member) {
    std::string text = dialog.GetDlgItemText(id);
    if (text == member) {
        return false;
    }
    member = std::move(text);
    return true;
}

void LoadTemplateTexts(const ui::UiContext& context, framework::ModalDialog& dialog, int dialogId) {
    if (context.resources == nullptr) {
        return;
    }
    const platform::LanguageResources& resources = *context.resources;
    dialog.SetWindowText(resources.DialogTitle(dialogId));
    dialog.SetFieldTooLongText(resources.StringText(framework::kFieldTooLongStringId));
    for (int controlId : resources.ControlIds(dialogId)) {
        if (dialog.GetDlgItem(controlId) != nullptr) {
            dialog.SetDlgItemText(controlId, resources.ControlText(dialogId, controlId));
        }
    }
}

void SetCatalogueTexts(const ui::UiContext& context, framework::ModalDialog& dialog,
                       std::uint32_t titleMessage, std::initializer_list<CatalogueLabel> labels) {
    if (context.UsesBuiltInTexts()) {
        return;
    }
    dialog.SetWindowText(context.GetMessageText(titleMessage));
    for (const CatalogueLabel& label : labels) {
        dialog.SetDlgItemText(label.controlId, context.GetMessageText(label.message));
    }
}

void ChainTabOrder(framework::ModalDialog& dialog, std::initializer_list<int> screenOrder) {
    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* control) {
        if (control == nullptr) {
            return;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    };
    for (int id : screenOrder) {
        chain(dialog.GetDlgItem(id));
    }
    for (int id : {framework::IDOK, framework::IDCANCEL}) {
        if (previous != nullptr) {
            chain(dialog.GetDlgItem(id));
        }
    }
}

int FieldWidthFor(const QLineEdit& edit, int chars) {
    const QFontMetrics metrics(edit.font());
    const int text = std::max(metrics.averageCharWidth() * chars,
                              metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))));
    // As QLineEdit measures itself: its text margins, its own two pixels a side and the cursor,
    // then what the style adds for the frame.
    constexpr int kLineEditMargin = 2;
    const QMargins textMargins = edit.textMargins();
    const QMargins contents = edit.contentsMargins();
    const int inner = text + 2 * kLineEditMargin + 1 + textMargins.left() + textMargins.right() +
                      contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return edit.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, metrics.height()), &edit)
        .width();
}

void ApplyListFont(const ui::UiContext& context, framework::ModalDialog& dialog,
                   std::initializer_list<int> controlIds) {
    if (!context.listFont) {
        return;
    }
    for (int id : controlIds) {
        if (QWidget* control = dialog.GetDlgItem(id)) {
            control->setFont(*context.listFont);
            control->update();
        }
    }
}

bool CheckNameField(const ui::UiContext& context, framework::ModalDialog& dialog, int id,
                    NameRule rule, const std::string& ownName, const AddressListQueries* list,
                    bool takenFromCatalogue) {
    std::string name;
    if (const std::uint32_t refused = CleanAndCheckName(context, dialog, id, rule, name)) {
        RefuseEntry(context, dialog, refused, id);
        return false;
    }
    if (platform::MbsICmp(name, ownName) != 0 && IsNameTaken(context, list, name, rule)) {
        if (takenFromCatalogue) {
            RefuseEntryFromCatalogue(context, dialog, ui::message::kNameInUse, id);
        } else {
            RefuseEntry(context, dialog, ui::message::kNameInUse, id);
        }
        return false;
    }
    return true;
}

}  // namespace editors
