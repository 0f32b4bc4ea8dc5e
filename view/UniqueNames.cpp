#include "book/UniqueName.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"

std::string CAddrConfigView::MakeUniqueName(std::string_view base) {
    return book::MakeUniqueName(
        base, [this](std::string_view candidate) { return IsNameInList(candidate); },
        m_context.codePage, m_defaultNameCounter);
}

std::string CAddrConfigView::MakeUniquePairName(std::string_view base, int selector) {
    return book::MakeUniqueName(
        base,
        [this, selector](std::string_view candidate) {
            return IsNameInNamePairs(candidate, selector);
        },
        m_context.codePage, m_defaultNameCounter);
}
