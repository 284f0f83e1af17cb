// The board's events besides a moved block: a block or row selected fills
// the detail boxes, a double-click opens the detail sheet of what was
// clicked, the lane switch toggles the display mode, and every mouse press
// leaves its point for the context menus.
#include "view/dorvaneview.h"

#include "app/messagehelper.h"
#include "dialogs/activitysheet.h"
#include "dialogs/configurationsheet.h"
#include "dialogs/engineersheet.h"
#include "dialogs/ordersheet.h"
#include "dialogs/plannedactivitysheet.h"
#include "erp/erpboardqueries.h"
#include "erp/erpreference.h"
#include "model/codetables.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

// Takes the record behind the block and spreads it over the seven detail strings; for the four
// known data views UpdateData(FALSE) then shows them. The data view decides which kind of record a
// block carries, so the getter has to match it. The block number is only read, nothing is written
// back through the pointer.
void CDorvaneView::OnBlockSelected(int* block)
{
    const int k = *block;
    switch (m_context.m_viewSettings.DataView()) {
    case CViewSettings::OrdersByEmployee:
    case CViewSettings::OrdersByConfiguration: {
        using R = COrderRecord;
        // Two data views share this branch, so GetBlockOrder is told which of them the block
        // belongs to.
        const int dataView = m_context.m_viewSettings.DataView();
        COrderRecord order;
        m_board.GetBlockOrder(k, dataView, &order);
        m_strTitle = order.Field(R::kOrderNumber);
        m_strName = order.Field(R::kLocationName);
        m_strAddress = order.Field(R::kLocationAddress);
        m_strCity = order.Field(R::kLocationCity);
        // The status arrives as a number in text form and is shown as the table's text. Activities
        // use this same table, while planned activities have their own.
        m_strStatus = StatusTableGetText(StrToInt(order.Field(R::kStatus)));
        m_strResource = order.Field(R::kEngineerCode);
        // The rows are engineers in this view, so the name can come from the engineer's row. In
        // the configuration view the rows are configurations, and the name has to come from the
        // order itself.
        if (dataView == CViewSettings::OrdersByEmployee) {
            // The engineer's name as the board shows it; none when the
            // engineer has no row here.
            const int row = m_board.FindRowExact(m_strResource);
            m_strDescription = row >= 0 ? m_board.GetRowName(row) : std::string();
        } else {
            m_strDescription = order.Field(R::kEngineerName);
        }
        break;
    }
    case CViewSettings::ActivitiesByEmployee: {
        using R = CActivityRecord;
        CActivityRecord activity;
        m_board.GetBlockActivity(k, &activity);
        m_strTitle = activity.Field(R::kOrderNumber) + "/" + activity.Field(R::kActivityLine);
        m_strName = activity.Field(R::kLocationName);
        m_strAddress = activity.Field(R::kLocationAddress);
        m_strCity = activity.Field(R::kLocationCity);
        m_strStatus = StatusTableGetText(StrToInt(activity.Field(R::kStatus)));
        // The resource is taken from the row the block lies on, not from a field of the activity
        // as the order branch does.
        const int row = m_board.GetBlockRow(k);
        m_strResource = m_board.GetRowKey(row);
        m_strDescription = m_board.GetRowName(row);
        break;
    }
    case CViewSettings::PlannedActivitiesByConfiguration: {
        using R = CPlannedActivityRecord;
        CPlannedActivityRecord planned;
        m_board.GetBlockPlannedActivity(k, &planned);
        m_strTitle = planned.Field(R::kActivity) + "/" + planned.Field(R::kActivityNumber);
        m_strStatus = PlannedStatusTableGetText(StrToInt(planned.Field(R::kStatus)));
        // A planned activity fills only the title and the status. The other five strings are
        // emptied, or the details of the block selected before would stay beside the new title.
        m_strName.clear();
        m_strAddress.clear();
        m_strCity.clear();
        m_strResource.clear();
        m_strDescription.clear();
        break;
    }
    default:
        for (std::string* text :
             {&m_strTitle, &m_strName, &m_strAddress, &m_strCity, &m_strStatus, &m_strResource, &m_strDescription})
            text->clear();
        return;
    }
    // FALSE moves the strings into the boxes; TRUE would read the boxes back over the strings just
    // set.
    UpdateData(FALSE);
}

// Only the value 1 changes the strings. With another value the form is just written again from
// what the strings already hold.
void CDorvaneView::OnRowSelected(int* row, short* value)
{
    if (*value == 1) {
        switch (m_context.m_viewSettings.DataView()) {
        case CViewSettings::OrdersByEmployee:
        case CViewSettings::ActivitiesByEmployee:
        case CViewSettings::OrdersByConfiguration:
        case CViewSettings::PlannedActivitiesByConfiguration:
            // An engineer's code and name, or a configuration's code and
            // description.
            m_strResource = m_board.GetRowKey(*row);
            m_strDescription = m_board.GetRowName(*row);
            break;
        default:
            m_strResource.clear();
            m_strDescription.clear();
            break;
        }
        // These five describe a block. They are emptied in every data view, so that no earlier
        // block's details stand next to the newly selected row.
        for (std::string* text : {&m_strTitle, &m_strName, &m_strAddress, &m_strCity, &m_strStatus})
            text->clear();
    }
    UpdateData(FALSE);
}

// Reads the full record from the ERP and shows it in a sheet. The record comes by value: the
// board's data goes into the read, which works on this copy, and the board's own record is not
// touched from here. The sheet type must be given by the caller; the other two types follow from
// the arguments. The name serves only the error text.
template <class Sheet, class Record, class Read>
void CDorvaneView::ShowDetails(Record record, Read read, const std::string& name)
{
    // A result of 0 means the read failed; the box is shown and no sheet opens on a half-known
    // record.
    if (read(m_context, &record) == 0) {
        CMessageHelper(m_context).ShowErrorBox(AfxFormatString2(LoadString(IDS_DETAILS_NOT_READ), name), 1, MB_OK);
        return;
    }
    Sheet sheet;
    sheet.Show(record);
}

// Fetches the block's record with the getter of the current data view and pairs it with the
// matching ERP read and sheet. The Details command of the block menu comes through here too, with
// the block it was opened on. Other data views do nothing.
void CDorvaneView::OnBlockDetails(int* block)
{
    const int k = *block;
    switch (const int dataView = m_context.m_viewSettings.DataView()) {
    case CViewSettings::OrdersByEmployee:
    case CViewSettings::OrdersByConfiguration: {
        COrderRecord order;
        m_board.GetBlockOrder(k, dataView, &order);
        ShowDetails<COrderSheet>(order, ErpGetOrder, order.Field(COrderRecord::kOrderNumber));
        break;
    }
    case CViewSettings::ActivitiesByEmployee: {
        using R = CActivityRecord;
        CActivityRecord activity;
        m_board.GetBlockActivity(k, &activity);
        ShowDetails<CActivitySheet>(activity, ErpGetActivity,
                                    activity.Field(R::kOrderNumber) + "/" + activity.Field(R::kActivityLine));
        break;
    }
    case CViewSettings::PlannedActivitiesByConfiguration: {
        using R = CPlannedActivityRecord;
        CPlannedActivityRecord planned;
        m_board.GetBlockPlannedActivity(k, &planned);
        ShowDetails<CPlannedActivitySheet>(planned, ErpGetPlannedActivity,
                                           planned.Field(R::kActivity) + "/" + planned.Field(R::kActivityNumber));
        break;
    }
    default: break;
    }
}

// Ignores values other than 1, which is why OnResourceDetails passes a 1 of its own.
void CDorvaneView::OnRowDetails(int* row, short* value)
{
    if (*value != 1)
        return;
    // The rows are engineers in the two employee views and configurations in the other two, so the
    // record type follows the pair and not the single view.
    switch (m_context.m_viewSettings.DataView()) {
    case CViewSettings::OrdersByEmployee:
    case CViewSettings::ActivitiesByEmployee: {
        CEmployeeRecord engineer;
        m_board.GetRowEmployee(*row, &engineer);
        ShowDetails<CEngineerSheet>(engineer, ErpGetServiceEmployee, engineer.Field(CEmployeeRecord::kCode));
        break;
    }
    case CViewSettings::OrdersByConfiguration:
    case CViewSettings::PlannedActivitiesByConfiguration: {
        CConfigurationRecord configuration;
        m_board.GetRowConfiguration(*row, &configuration);
        ShowDetails<CConfigurationSheet>(configuration, ErpGetConfiguration,
                                         configuration.Field(CConfigurationRecord::kCode));
        break;
    }
    default: break;
    }
}

void CDorvaneView::OnToggleDisplayMode(short* /*unused*/)
{
    // Mode 3 becomes 2, and whatever else is set becomes 3; after the first switch the mode just
    // alternates between the two.
    m_nDisplayMode = m_nDisplayMode == 3 ? 2 : 3;
    m_board.SetDisplayMode(m_nDisplayMode);
}

void CDorvaneView::OnBoardMouseDown(short button, short /*shift*/, long x, long y)
{
    // Kept for OnContextMenu, which uses this point when the request came from the keyboard; for a
    // mouse request it works from the position it is given.
    m_xMouse = x;
    m_yMouse = y;
    // The context-menu key announces its point with no button.
    m_bMouseDownFromKey = button == 0;
}
