#include "ui/ColumnTitle.h"

#include "platform/LanguageResources.h"
#include "ui/BuiltInTexts.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"

namespace ui {
namespace {

constexpr int kCommentTitleResource = 2000;

}  // namespace

QString ColumnTitle(const UiContext& context, const Column& column, TitlePlace place) {
    if (!context.UsesBuiltInTexts()) {
        return context.GetMessageText(column.title);
    }
    if (column.field == Field::Comment) {
        return context.resources != nullptr ? context.resources->StringText(kCommentTitleResource)
                                            : QString();
    }
    QString title = BuiltInText(column.title).value_or(QString());
    if (place == TitlePlace::MappingBox && column.field == Field::Address) {
        title += QLatin1Char(' ');
    }
    return title;
}

QString ColumnTitle(const UiContext& context, book::Side side, Field field, TitlePlace place) {
    const SideDescription& description = Describe(side);
    const int column = description.ColumnOf(field);
    if (column < 0) {
        return QString();
    }
    return ColumnTitle(context, description.columns[static_cast<std::size_t>(column)], place);
}

QString NamePartTitle(const UiContext& context, NamePart part, TitlePlace place) {
    const QString name = ColumnTitle(context, book::Side::Mail, Field::Name, place);
    if (part == NamePart::Roman) {
        return name + QString::fromUtf8(kRomanNamePart);
    }
    return name + (place == TitlePlace::ListHeader ? QStringLiteral(" ") : QString()) +
           QString::fromUtf8(kJapaneseNamePart);
}

}  // namespace ui
