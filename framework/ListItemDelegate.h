#pragma once

#include <QStyledItemDelegate>

namespace framework {

class ListControl;

// How a list control draws and sizes its cells: without full-row selection the selection and the
// focus mark show on column 0 alone, and every row is the list's height, whoever's table it
// shows. A list that draws its cells its own way derives from this.
class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(ListControl* list);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ListControl& m_list;
};

}  // namespace framework
