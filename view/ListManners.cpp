// What the operator expects of the list beyond the commands: a context menu with them, Enter to
// edit the row, and the column widths set by hand kept from one start to the next.
#include <QMenu>

#include "framework/CommandIds.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "ui/ListContextMenu.h"
#include "ui/SideDescription.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/KeptColumnWidths.h"

void CAddrConfigView::InstallListManners() {
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = ui::MakeListContextMenu(m_host.Commands(), m_context.resources, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    // The double click's twin; `activated` is not used, as X11 sends it for a double click too.
    m_list->SetOnEnter([this](int) {
        if (m_list->GetSelectedCount() > 0) {
            m_host.Commands().Execute(framework::ID_EDIT_ENTRY);
        }
    });
    m_list->SetOnColumnResizedByUser([this](int column, int width) {
        if (m_displayMode) {
            KeptWidths().Remember(*m_displayMode, column, width);
        }
    });
}

KeptColumnWidths& CAddrConfigView::KeptWidths() {
    if (m_keptWidths == nullptr) {
        m_keptWidths = new KeptColumnWidths(this);
    }
    return *m_keptWidths;
}

int CAddrConfigView::KeptWidthOr(book::Side side, int column, int ruleWidth) {
    return KeptWidths().Width(side, column).value_or(ruleWidth);
}

bool CAddrConfigView::IsLastColumnKept() {
    return m_displayMode && KeptWidths().Width(*m_displayMode, LastColumn()).has_value();
}
