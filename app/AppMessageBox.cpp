#include "app/AppMessageBox.h"

#include <QApplication>
#include <QWidget>

#include "app/BuiltInTexts.h"
#include "app/CMainFrame.h"
#include "framework/MessageBox.h"
#include "platform/ProcessLocale.h"

namespace {

constexpr std::uint32_t kErrorCaption = 214;
constexpr std::uint32_t kNoticeCaption = 215;

QWidget* OwnerOr(QWidget* owner) {
    if (owner != nullptr) {
        return owner;
    }
    if (QWidget* active = QApplication::activeModalWidget()) {
        return active;
    }
    return theFrame;
}

int ShowFromCatalogue(std::uint32_t number, MessageKind kind, unsigned flags, QWidget* owner) {
    QString text;
    QString caption;
    if (theFrame != nullptr) {
        caption =
            theFrame->GetMessageText(kind == MessageKind::Error ? kErrorCaption : kNoticeCaption);
        const std::int32_t insert = MessageInsertFor(number);
        text = insert != 0 ? theFrame->FormatMessageText(number, insert)
                           : theFrame->GetMessageText(number);
    }
    return framework::ShowMessageBox(OwnerOr(owner), text, caption, flags);
}

}  // namespace

std::int32_t MessageInsertFor(std::uint32_t number) {
    switch (number) {
        case 1001:
            return 100;
        case 1002:
            return 30;
        default:
            return 0;
    }
}

int ShowAppMessage(std::uint32_t number, MessageKind kind, unsigned flags, QWidget* owner) {
    const std::uint32_t languageId = InterfaceLanguageId();
    if (languageId != platform::kLanguageTChinese) {
        return ShowFromCatalogue(number, kind, flags, owner);
    }
    const QString caption = QString::fromUtf8(
        kind == MessageKind::Error ? app::kBuiltInErrorCaption : app::kBuiltInNoticeCaption);
    const QString text = app::BuiltInText(number).value_or(QString());
    return framework::ShowMessageBox(OwnerOr(owner), text, caption, flags);
}

int ShowCatalogueMessage(std::uint32_t number, MessageKind kind, unsigned flags, QWidget* owner) {
    return ShowFromCatalogue(number, kind, flags, owner);
}
