#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>

class QSettings;

namespace book {
enum class Side;
}

// The widths the operator gave the main list's columns by hand, per side, kept in the user's own
// settings from one start to the next. A column the operator never widened or narrowed has no
// width here and keeps the width the list's rule gives it.
class KeptColumnWidths : public QObject {
public:
    explicit KeptColumnWidths(QObject* parent = nullptr);
    ~KeptColumnWidths() override;

    // The width the operator set for the side's column, if any.
    std::optional<int> Width(book::Side side, int column) const;
    void Remember(book::Side side, int column, int width);

    // The widths a settings file may hold; anything else there is not a width of the operator's.
    static constexpr int kMostColumns = 16;
    static constexpr int kWidestColumn = 10000;

private:
    std::unique_ptr<QSettings> m_settings;
    std::map<std::pair<book::Side, int>, int> m_widths;
};
