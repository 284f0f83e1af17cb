// Reload, Edit/Clear, the six timescales and the four resource views.
#include "view/dorvaneview.h"

#include "platform/afx/strings.h"
#include "platform/afx/wnd.h"
#include "platform/sched/schedwidget.h"
#include "res/resource.h"

#include <QTimer>

#include <algorithm>

// Redraws the planning board from the choices kept in m_context.m_viewSettings. The timescale and
// resource commands store their choice there and pass it to m_board at once, and their update
// handlers read it back to tick the menu. A reload clears the board and replays the stored choices
// through those same command handlers, so both paths share one route. Loading a data view ends by
// fitting the row headings on m_boardWidget, while printing puts a title on that widget before
// m_board is told to print.
void CDorvaneView::OnEditClear()
{
    m_board.Clear("");
    m_board.SetRedraw(true);
    m_strResource.clear();
    m_strDescription.clear();
    m_strTitle.clear();
    m_strStatus.clear();
    m_strName.clear();
    m_strAddress.clear();
    m_strCity.clear();
}

void CDorvaneView::OnFileReload()
{
    OnEditClear();
    // Has to follow OnEditClear, which ends with redraw switched on. It is switched on again as
    // the last step of the reload.
    m_board.SetRedraw(false);

    switch (m_context.m_viewSettings.TimeView()) {
    case CViewSettings::Hours: OnTimescaleHour(); break;
    case CViewSettings::Weeks: OnTimescaleWeek(); break;
    case CViewSettings::Months: OnTimescaleMonth(); break;
    case CViewSettings::Quarters: OnTimescaleQuarter(); break;
    case CViewSettings::Years: OnTimescaleYear(); break;
    // A stored time view that is none of the other five becomes Days, and OnTimescaleDay also
    // writes Days back into the settings.
    default: OnTimescaleDay(); break;
    }

    const CViewSettings& view = m_context.m_viewSettings;
    m_board.SetTimeScaleStart(0, TimeToText(view.BeginDate()));
    m_board.SetTimeScaleEnd(0, TimeToText(view.EndDate()));
    m_board.SetTimeScaleCurrent(0, TimeToText(view.ViewDate()));

    // Hatches are numbered from 1 and the style pairs from 0, so hatch 1 goes to pair 0 and hatch
    // 6 to pair 5.
    for (int i = 1; i <= 6; ++i) {
        m_context.m_colorConfig.GetHatch(i, &m_board.m_stylePairs[static_cast<std::size_t>(i - 1)]);
    }

    // Starts at zero, so a colour that GetBackgroundColor does not fill in is black rather than
    // undefined.
    COLORREF background[CViewSettings::kBackgroundColorCount] = {};
    for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i) {
        view.GetBackgroundColor(i, &background[i]);
    }
    m_board.SetBarAreaColor(background[0]);
    m_board.SetResourceHeaderColor(background[1]);
    m_board.SetResourceViewColor(background[2]);
    m_board.SetTimeScaleColor(0, background[3]);

    switch (view.DataView()) {
    case CViewSettings::OrdersByEmployee: OnResourcesOrdersByEmployee(); break;
    case CViewSettings::ActivitiesByEmployee: OnResourcesActivitiesByEmployee(); break;
    case CViewSettings::OrdersByConfiguration: OnResourcesOrdersByConfiguration(); break;
    case CViewSettings::PlannedActivitiesByConfiguration: OnResourcesMaintenancePlanning(); break;
    // Any other data view loads nothing and the board stays cleared.
    default: break;
    }

    RefreshReleaseOrdersList();

    // Runs after the load so that the row count covers the rows just loaded. The flag is then
    // reset, so later reloads skip this until it is set again.
    if (m_bRowHeightChanged) {
        const int rows = m_board.GetRowCount();
        for (int row = 0; row < rows; ++row) {
            m_board.SetRowHeight(row, m_nRowHeight);
        }
    }
    m_bRowHeightChanged = FALSE;
    m_board.SetRedraw(true);
}

// ---- timescales

void CDorvaneView::SetTimescale(int timescale)
{
    m_context.m_viewSettings.TimeView(timescale);
    m_board.SetTimeScale(timescale);
}

void CDorvaneView::UpdateTimescale(CCmdUI* pCmdUI, int timescale)
{
    pCmdUI->SetCheck(m_context.m_viewSettings.TimeView() == timescale ? 1 : 0);
    // Runs at each update of a timescale command, not only when the timescale changes, so it must
    // bear being repeated.
    ApplyStagedTiers();
}

void CDorvaneView::OnTimescaleHour()
{
    SetTimescale(CViewSettings::Hours);
}
void CDorvaneView::OnTimescaleDay()
{
    SetTimescale(CViewSettings::Days);
}
void CDorvaneView::OnTimescaleWeek()
{
    SetTimescale(CViewSettings::Weeks);
}
void CDorvaneView::OnTimescaleMonth()
{
    SetTimescale(CViewSettings::Months);
}
void CDorvaneView::OnTimescaleQuarter()
{
    SetTimescale(CViewSettings::Quarters);
}
void CDorvaneView::OnTimescaleYear()
{
    SetTimescale(CViewSettings::Years);
}

void CDorvaneView::OnUpdateTimescaleHour(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Hours);
}
void CDorvaneView::OnUpdateTimescaleDay(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Days);
}
void CDorvaneView::OnUpdateTimescaleWeek(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Weeks);
}
void CDorvaneView::OnUpdateTimescaleMonth(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Months);
}
void CDorvaneView::OnUpdateTimescaleQuarter(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Quarters);
}
void CDorvaneView::OnUpdateTimescaleYear(CCmdUI* pCmdUI)
{
    UpdateTimescale(pCmdUI, CViewSettings::Years);
}

// ---- resource views

void CDorvaneView::SetDataView(int dataView)
{
    m_context.m_viewSettings.DataView(dataView);
    // The copy is taken after the new view is stored, so the load sees that view, and a change to
    // m_context during the load does not reach it.
    const CSessionContext context = m_context;
    switch (dataView) {
    case CViewSettings::OrdersByEmployee: m_board.LoadOrdersByEmployee(context); break;
    case CViewSettings::ActivitiesByEmployee: m_board.LoadActivitiesByEmployee(context); break;
    case CViewSettings::OrdersByConfiguration: m_board.LoadOrdersByConfiguration(context); break;
    default: m_board.LoadPlannedActivitiesByConfiguration(context); break;
    }
    ShowRowHeadingsWhole();
}

// Widens the heading column to fit its texts, up to half the board, and never narrows it.
void CDorvaneView::ShowRowHeadingsWhole()
{
    sched::SchedWidget* board = m_boardWidget;
    if (board == nullptr) {
        return;
    }
    // A board not on the screen yet has no width of its own to share: its
    // headings are fitted once the window is up.
    if (!board->isVisible()) {
        // Qt drops the call if the board is destroyed first. The lambda checks visibility itself,
        // so a board still hidden by then is not queued again and waits for the next data view
        // load.
        QTimer::singleShot(0, board, [this] {
            if (m_boardWidget != nullptr && m_boardWidget->isVisible()) {
                ShowRowHeadingsWhole();
            }
        });
        return;
    }
    // Read before fitResourceWidth overwrites it. On a board 800 wide with 120 kept, a fit of 500
    // is cut to 400 and used, while a fit of 90 leaves 120. A kept width of 450 stays, although it
    // is over half.
    const int kept = board->resourceWidth();
    board->fitResourceWidth();
    const int fitting = std::min(board->resourceWidth(), board->width() / 2);
    board->setResourceWidth(std::max(kept, fitting));
}

void CDorvaneView::UpdateDataView(CCmdUI* pCmdUI, int dataView)
{
    // The settings hold a single data view, so at most one of the four commands is ticked.
    pCmdUI->SetCheck(m_context.m_viewSettings.DataView() == dataView ? 1 : 0);
}

void CDorvaneView::OnResourcesOrdersByEmployee()
{
    SetDataView(CViewSettings::OrdersByEmployee);
}
void CDorvaneView::OnResourcesActivitiesByEmployee()
{
    SetDataView(CViewSettings::ActivitiesByEmployee);
}
void CDorvaneView::OnResourcesOrdersByConfiguration()
{
    SetDataView(CViewSettings::OrdersByConfiguration);
}
void CDorvaneView::OnResourcesMaintenancePlanning()
{
    SetDataView(CViewSettings::PlannedActivitiesByConfiguration);
}

void CDorvaneView::OnUpdateResourcesOrdersByEmployee(CCmdUI* pCmdUI)
{
    UpdateDataView(pCmdUI, CViewSettings::OrdersByEmployee);
}
void CDorvaneView::OnUpdateResourcesActivitiesByEmployee(CCmdUI* pCmdUI)
{
    UpdateDataView(pCmdUI, CViewSettings::ActivitiesByEmployee);
}
void CDorvaneView::OnUpdateResourcesOrdersByConfiguration(CCmdUI* pCmdUI)
{
    UpdateDataView(pCmdUI, CViewSettings::OrdersByConfiguration);
}
void CDorvaneView::OnUpdateResourcesMaintenancePlanning(CCmdUI* pCmdUI)
{
    UpdateDataView(pCmdUI, CViewSettings::PlannedActivitiesByConfiguration);
}

// ---- printing: the control prints the board itself, under a header line
// that says whose board it is

void CDorvaneView::OnFilePrint()
{
    // Without a widget only the title is skipped; the print request below still goes to m_board.
    if (m_boardWidget != nullptr) {
        const CLoginInfo& login = m_context.m_loginInfo;
        std::string code, description;
        login.GetSettingCode(code);
        login.GetSettingDescription(description);
        const std::string title = LoadString(IDS_COMPANY_PANE) + " " + std::to_string(login.GetCompany()) +
                                  "    Setting: " + code + " " + description;
        m_boardWidget->setPrintTitle(QString::fromStdString(title));
    }
    m_board.SetPrintEnable(true);
    m_board.SetPrintAction(1);
}
