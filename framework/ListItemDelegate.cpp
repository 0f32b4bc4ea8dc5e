#include "framework/ListItemDelegate.h"

#include "framework/ListControl.h"

namespace framework {

ListItemDelegate::ListItemDelegate(ListControl* list) : QStyledItemDelegate(list), m_list(*list) {}

void ListItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_list.IsFullRowSelect() && index.column() != 0) {
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_list.GetRowHeight() > 0) {
        size.setHeight(m_list.GetRowHeight());
    }
    return size;
}

}  // namespace framework
