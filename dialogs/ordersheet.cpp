/*
 * Ties six order pages to their templates and box tables and joins them into one sheet that shows
 * a single order record.
 */
#include "dialogs/ordersheet.h"

#include "dialogs/pagetables.h"
#include "res/resource.h"

COrder1::COrder1() : RecordPage(IDD_ORDER_GENERAL, dorvane::kOrderGeneralBoxes) {}

COrder2::COrder2() : RecordPage(IDD_ORDER_TIMES, dorvane::kOrderTimesBoxes) {}

COrder3::COrder3() : RecordPage(IDD_ORDER_SALES, dorvane::kOrderSalesBoxes) {}

COrder4::COrder4() : RecordPage(IDD_ORDER_EXTERN, dorvane::kOrderExternBoxes) {}

COrder5::COrder5() : RecordPage(IDD_ORDER_INVOICING, dorvane::kOrderInvoicingBoxes) {}

COrder6::COrder6() : RecordPage(IDD_ORDER_FINANCIALS, dorvane::kOrderFinancialsBoxes) {}

// The order of the list is the tab order, and the pages stay members of this holder.
COrderSheet::COrderSheet()
{
    // The pages exist by now.
    m_pSheet =
        dorvane::MakeDetailSheet("Service Order", {&m_order1, &m_order2, &m_order3, &m_order4, &m_order5, &m_order6});
}
