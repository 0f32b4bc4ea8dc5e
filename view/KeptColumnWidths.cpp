#include "view/KeptColumnWidths.h"

#include <QSettings>
#include <QString>

#include "book/AddressEntry.h"
#include "platform/UserSettings.h"

namespace {

constexpr book::Side kSides[] = {book::Side::Mail, book::Side::Pc};

QString Key(book::Side side, int column) {
    return QStringLiteral("MainList/%1Column%2")
        .arg(side == book::Side::Mail ? QStringLiteral("mail") : QStringLiteral("pc"))
        .arg(column);
}

}  // namespace

KeptColumnWidths::KeptColumnWidths(QObject* parent)
    : QObject(parent), m_settings(platform::OpenUserSettings()) {
    for (const book::Side side : kSides) {
        for (int column = 0; column < kMostColumns; ++column) {
            const QVariant value = m_settings->value(Key(side, column));
            bool ok = false;
            const int width = value.toString().toInt(&ok, 10);
            // A hand-edited or damaged value is no width of the operator's.
            if (value.isValid() && ok && width >= 0 && width <= kWidestColumn) {
                m_widths[{side, column}] = width;
            }
        }
    }
}

KeptColumnWidths::~KeptColumnWidths() = default;

std::optional<int> KeptColumnWidths::Width(book::Side side, int column) const {
    const auto it = m_widths.find({side, column});
    return it == m_widths.end() ? std::nullopt : std::optional<int>(it->second);
}

void KeptColumnWidths::Remember(book::Side side, int column, int width) {
    if (column < 0 || column >= kMostColumns || width < 0 || width > kWidestColumn) {
        return;
    }
    m_widths[{side, column}] = width;
    // Written once the event loop is idle again (or when the program ends), not per pixel.
    m_settings->setValue(Key(side, column), width);
}
