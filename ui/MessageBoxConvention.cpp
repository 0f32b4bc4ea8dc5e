#include "ui/MessageBoxConvention.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "book/AddressEntry.h"
#include "framework/MessageBox.h"
#include "ui/BuiltInTexts.h"
#include "ui/MessageIds.h"
#include "ui/UiContext.h"

namespace ui {
namespace {

QString CaptionOf(const UiContext& context, MessageKind kind) {
    return context.GetMessageText(kind == MessageKind::Error ? message::kErrorCaption
                                                             : message::kNoticeCaption);
}

QWidget* OwnerOr(const UiContext& context, QWidget* owner) {
    if (owner != nullptr) {
        return owner;
    }
    if (QWidget* active = QApplication::activeModalWidget()) {
        return active;
    }
    return context.owner;
}

int ShowFromCatalogue(const UiContext& context, std::uint32_t number, MessageKind kind,
                      unsigned flags, QWidget* owner) {
    const QString caption = CaptionOf(context, kind);
    const std::int32_t insert = MessageInsertFor(number);
    const QString text =
        insert != 0 ? context.FormatMessageText(number, insert) : context.GetMessageText(number);
    return framework::ShowMessageBox(OwnerOr(context, owner), text, caption, flags);
}

}  // namespace

std::int32_t MessageInsertFor(std::uint32_t number) {
    switch (number) {
        case message::kBookFull:
            return book::kMaxEntriesPerSide;
        case message::kGroupFull:
            return book::kMaxMembers;
        default:
            return 0;
    }
}

int ShowAppMessage(const UiContext& context, std::uint32_t number, MessageKind kind, unsigned flags,
                   QWidget* owner) {
    if (!context.UsesBuiltInTexts()) {
        return ShowFromCatalogue(context, number, kind, flags, owner);
    }
    const QString caption = QString::fromUtf8(kind == MessageKind::Error ? kBuiltInErrorCaption
                                                                         : kBuiltInNoticeCaption);
    const QString text = BuiltInText(number).value_or(QString());
    return framework::ShowMessageBox(OwnerOr(context, owner), text, caption, flags);
}

int ShowCatalogueMessage(const UiContext& context, std::uint32_t number, MessageKind kind,
                         unsigned flags, QWidget* owner) {
    return ShowFromCatalogue(context, number, kind, flags, owner);
}

int ShowCatalogueMessage(const UiContext& context, std::uint32_t number, const QStringList& inserts,
                         MessageKind kind, unsigned flags, QWidget* owner) {
    return framework::ShowMessageBox(OwnerOr(context, owner),
                                     context.FormatMessageText(number, inserts),
                                     CaptionOf(context, kind), flags);
}

}  // namespace ui
