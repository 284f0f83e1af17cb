/*
 * Ties a planning window to its board control, its form and its commands. An event of the control
 * arrives as an argument list; the sink finds its id in a table, and a small adapter unpacks the
 * arguments, calls the view's handler and, for block moves and time scale steps, writes a result
 * back. Commands reach the same view through ids mapped in the constructor. The board can be
 * driven only after a data exchange has bound it, so calls to it belong after the form's creation.
 * InstallPlanningView has to run before the first window is made.
 */
#include "view/dorvaneview.h"

#include "app/dorvanedoc.h"
#include "app/mainfrm.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "platform/afx/app.h"
#include "platform/afx/ddx.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/afx/templates.h"
#include "platform/sched/schedwidget.h"
#include "res/resource.h"

#include "ui_planningform.h"

#include <QPrintDialog>
#include <QPrinter>

#include <cstdint>
#include <iterator>

namespace {

// Arguments of an event as the control sends them; a value of another kind
// reads as 0.
int IntArg(const com::Args& args, std::size_t i)
{
    // A missing argument and one that cannot be converted both give 0, so a handler cannot tell
    // either from a real 0.
    try {
        return i < args.size() ? args[i].coercedTo(com::VT_I4).i4() : 0;
    } catch (const com::ComError&) {
        return 0;
    }
}

short ShortArg(const com::Args& args, std::size_t i)
{
    // Keeps only the low 16 bits: 65538 arrives as 2.
    return static_cast<short>(IntArg(args, i));
}

std::string TextArg(const com::Args& args, std::size_t i)
{
    // Unlike the numbers, text is not converted; an argument that is not a string reads as empty.
    return i < args.size() && args[i].type() == com::VT_BSTR ? args[i].bstr() : std::string();
}

// Writes a parameter passed by reference back for the control.
void PutShort(com::Args& args, std::size_t i, short value)
{
    if (i < args.size()) {
        args[i] = com::Variant::I2(value);
    }
}

void PutInt(com::Args& args, std::size_t i, int value)
{
    // An index past the end is skipped, so a short argument list does not grow.
    if (i < args.size()) {
        args[i] = com::Variant::I4(value);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The event sink map: the eleven events of control 1000, in map order.

namespace {

using V = CDorvaneView;

// This and the following adapters copy the arguments into locals, because the handlers take
// pointers. What a handler changes there is lost unless the adapter puts it back into the list.
void BlockDetails(V& v, com::Args& a)
{
    int block = IntArg(a, 0);
    v.OnBlockDetails(&block);
}
void RowDetails(V& v, com::Args& a)
{
    int row = IntArg(a, 0);
    short value = ShortArg(a, 1);
    v.OnRowDetails(&row, &value);
}
void BlockMoved(V& v, com::Args& a)
{
    int block = IntArg(a, 0);
    v.OnBlockMoved(&block);
    // The handler may change the block number, and the control gets the new one through the same
    // argument.
    PutInt(a, 0, block);
}
void UpperTierNext(V& v, com::Args& a)
{
    std::string label = TextArg(a, 0);
    short unit = ShortArg(a, 1);
    v.OnUpperTierNextScale(&label, &unit);
    // Only the unit goes back to the control; the label is input alone. The lower tier works the
    // same way.
    PutShort(a, 1, unit);
}
void LowerTierNext(V& v, com::Args& a)
{
    std::string label = TextArg(a, 0);
    short unit = ShortArg(a, 1);
    v.OnLowerTierNextScale(&label, &unit);
    PutShort(a, 1, unit);
}
void ToggleDisplayMode(V& v, com::Args& a)
{
    short unused = ShortArg(a, 0);
    v.OnToggleDisplayMode(&unused);
}
void MouseDown(V& v, com::Args& a)
{
    // The order is button, shift, x, y; a missing button would read as 0, which OnBoardMouseDown
    // takes for the context-menu key.
    v.OnBoardMouseDown(ShortArg(a, 0), ShortArg(a, 1), IntArg(a, 2), IntArg(a, 3));
}
void BlockSelected(V& v, com::Args& a)
{
    int block = IntArg(a, 0);
    v.OnBlockSelected(&block);
}
void RowSelected(V& v, com::Args& a)
{
    int row = IntArg(a, 0);
    short value = ShortArg(a, 1);
    v.OnRowSelected(&row, &value);
}
void BlockMoving(V& v, com::Args& a)
{
    int block = IntArg(a, 0);
    short unused1 = ShortArg(a, 1);
    short unused2 = ShortArg(a, 2);
    v.OnBlockMoving(&block, &unused1, &unused2);
}
void RowHeightChanged(V& v, com::Args& a)
{
    int row = IntArg(a, 0);
    short height = ShortArg(a, 1);
    v.OnRowHeightChanged(&row, &height);
}

// Pairs each event id with its adapter. A new event needs an adapter above and an entry here, as
// ids that are not listed are dropped without notice.
const CDorvaneView::EventSinkEntry kEventSinkMap[] = {
    {sched::event::BlockDetails, BlockDetails},
    {sched::event::RowDetails, RowDetails},
    {sched::event::BlockMoved, BlockMoved},
    {sched::event::UpperTierNext, UpperTierNext},
    {sched::event::LowerTierNext, LowerTierNext},
    {sched::event::ToggleDisplayMode, ToggleDisplayMode},
    {sched::event::MouseDown, MouseDown},
    {sched::event::BlockSelected, BlockSelected},
    {sched::event::RowSelected, RowSelected},
    {sched::event::BlockMoving, BlockMoving},
    {sched::event::RowHeightChanged, RowHeightChanged},
};

}  // namespace

// The table is static, so the pointer stays valid for the whole run; count must not be null.
const CDorvaneView::EventSinkEntry* CDorvaneView::GetEventSinkMap(std::size_t* count)
{
    *count = std::size(kEventSinkMap);
    return kEventSinkMap;
}

// Runs the first entry with this id and stops. The adapter gets the control's own argument list,
// not a copy, which is how written-back values reach the control.
void CDorvaneView::EventSink::OnEvent(com::DISPID id, com::Args& args)
{
    std::size_t count = 0;
    const EventSinkEntry* map = GetEventSinkMap(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (map[i].id == id) {
            map[i].handler(m_view, args);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Construction and the form

CDorvaneView::CDorvaneView() : CFormView(IDD_DORVANE_FORM)
{
    MapViewCommands();
    MapBoardEventCommands();
    // These lists are loaded before the form exists, so they are ready when OnInitialUpdate shows
    // the centre and the area.
    ErpLoadServiceCenters(m_context, &m_serviceCenters);
    ErpLoadServiceAreas(m_context, &m_serviceAreas);
}

CDorvaneView::~CDorvaneView()
{
    // The control may outlive this object for a moment; it sends nothing
    // more to it.
    if (m_boardWidget != nullptr) {
        // The sink is a member of this view, so the pointer given to the control in BindBoard
        // would dangle once the view is gone.
        m_boardWidget->setEventSink(nullptr);
    }
}

void CDorvaneView::MapViewCommands()
{
    MapCommand(ID_FILE_RELOAD, [this] { OnFileReload(); });
    MapCommand(ID_BUTTON_RELOAD, [this] { OnFileReload(); });
    MapCommand(ID_FILE_RELOAD_SERVICE_CENTERS, [this] { OnFileReloadServiceCenters(); });
    MapCommand(ID_BUTTON_RELOAD_SERVICE_CENTERS, [this] { OnFileReloadServiceCenters(); });
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    MapCommand(ID_FILE_PROPERTIES, [this] { OnFileProperties(); });
    MapUpdateCommandUI(ID_FILE_PROPERTIES, [this](CCmdUI* ui) { OnUpdateFileProperties(ui); });
    MapCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });

    // Each time scale has a menu id and a button id that share one command and one update handler,
    // so the two cannot drift apart.
    const struct {
        UINT menu;
        UINT button;
        void (CDorvaneView::*command)();
        void (CDorvaneView::*update)(CCmdUI*);
    } timescales[] = {
        {ID_TIMESCALE_HOUR, ID_BUTTON_HOUR, &V::OnTimescaleHour, &V::OnUpdateTimescaleHour},
        {ID_TIMESCALE_DAY, ID_BUTTON_DAY, &V::OnTimescaleDay, &V::OnUpdateTimescaleDay},
        {ID_TIMESCALE_WEEK, ID_BUTTON_WEEK, &V::OnTimescaleWeek, &V::OnUpdateTimescaleWeek},
        {ID_TIMESCALE_MONTH, ID_BUTTON_MONTH, &V::OnTimescaleMonth, &V::OnUpdateTimescaleMonth},
        {ID_TIMESCALE_QUARTER, ID_BUTTON_QUARTER, &V::OnTimescaleQuarter, &V::OnUpdateTimescaleQuarter},
        {ID_TIMESCALE_YEAR, ID_BUTTON_YEAR, &V::OnTimescaleYear, &V::OnUpdateTimescaleYear},
    };
    for (const auto& t : timescales) {
        for (UINT id : {t.menu, t.button}) {
            // The member pointer is copied into the lambda, because the table is a local that is
            // gone when this method returns, long before the command runs.
            MapCommand(id, [this, c = t.command] { (this->*c)(); });
            MapUpdateCommandUI(id, [this, u = t.update](CCmdUI* ui) { (this->*u)(ui); });
        }
    }

    const struct {
        UINT id;
        void (CDorvaneView::*command)();
        void (CDorvaneView::*update)(CCmdUI*);
    } views[] = {
        {ID_RESOURCES_ORDERS_BY_EMPLOYEE, &V::OnResourcesOrdersByEmployee, &V::OnUpdateResourcesOrdersByEmployee},
        {ID_RESOURCES_ACTIVITIES_BY_EMPLOYEE, &V::OnResourcesActivitiesByEmployee,
         &V::OnUpdateResourcesActivitiesByEmployee},
        {ID_RESOURCES_ORDERS_BY_CONFIGURATION, &V::OnResourcesOrdersByConfiguration,
         &V::OnUpdateResourcesOrdersByConfiguration},
        {ID_RESOURCES_MAINTENANCE_PLANNING, &V::OnResourcesMaintenancePlanning,
         &V::OnUpdateResourcesMaintenancePlanning},
    };
    for (const auto& v : views) {
        MapCommand(v.id, [this, c = v.command] { (this->*c)(); });
        MapUpdateCommandUI(v.id, [this, u = v.update](CCmdUI* ui) { (this->*u)(ui); });
    }

    MapCommand(ID_RESOURCES_RELEASE_ORDERS, [this] { OnResourcesReleaseOrders(); });
    MapCommand(ID_RESOURCES_RELEASE_ACTIVITIES, [this] { OnResourcesReleaseActivities(); });
    // Both release commands are enabled or greyed by one handler.
    MapUpdateCommandUI(ID_RESOURCES_RELEASE_ORDERS, [this](CCmdUI* ui) { OnUpdateResourcesRelease(ui); });
    MapUpdateCommandUI(ID_RESOURCES_RELEASE_ACTIVITIES, [this](CCmdUI* ui) { OnUpdateResourcesRelease(ui); });

    MapCommand(ID_OPTIONS_CHANGE_COMPANY, [this] { OnOptionsChangeCompany(); });
    MapCommand(ID_WINDOW_SET_DEFAULTS, [this] { OnWindowSetDefaults(); });
    MapCommand(ID_WINDOW_GET_DEFAULTS, [this] { OnWindowGetDefaults(); });

    // Closing the list and leaving the box are separate notifications, so each combo box has a
    // handler for both.
    MapControl(IDC_VIEW_SERVICE_CENTER, CBN_KILLFOCUS, [this] { OnKillFocusServiceCenter(); });
    MapControl(IDC_VIEW_SERVICE_CENTER, CBN_CLOSEUP, [this] { OnCloseUpServiceCenter(); });
    MapControl(IDC_VIEW_SERVICE_AREA, CBN_KILLFOCUS, [this] { OnKillFocusServiceArea(); });
    MapControl(IDC_VIEW_SERVICE_AREA, CBN_CLOSEUP, [this] { OnCloseUpServiceArea(); });
}

// Connects the view with the board control, in both directions: m_board calls into it through its
// dispatch, and its events come back through m_eventSink.
void CDorvaneView::BindBoard(CDataExchange* pDX)
{
    // Runs in each data exchange, but one successful binding is enough; after a failed one the
    // next exchange tries again.
    if (m_boardWidget != nullptr) {
        return;
    }
    auto* widget = qobject_cast<sched::SchedWidget*>(pDX->PrepareCtrl(IDC_VIEW_BOARD));
    if (widget == nullptr) {
        return;
    }
    m_boardWidget = widget;
    const com::Ptr<sched::SchedDispatch> dispatch = widget->dispatch();
    // The lambda holds its own copy of the dispatch pointer and so does not depend on this local.
    m_board.SetDispatch(dispatch, [dispatch](com::DISPID id, com::Args& args, com::VARTYPE vt, com::Variant* result) {
        return dispatch->InvokeRef(id, args, vt, result);
    });
    widget->setEventSink(&m_eventSink);
}

// Runs for each UpdateData call, in either direction. Controls are attached before the texts are
// moved; a string box added to the form needs its line here, or UpdateData will not reach it.
void CDorvaneView::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEW_SERVICE_CENTER, m_comboServiceCenter);
    DDX_Control(pDX, IDC_VIEW_SERVICE_AREA, m_comboServiceArea);
    BindBoard(pDX);
    DDX_Text(pDX, IDC_VIEW_SERVICE_CENTER_DESC, m_strServiceCenterDesc);
    DDX_Text(pDX, IDC_VIEW_SERVICE_AREA_DESC, m_strServiceAreaDesc);
    DDX_Text(pDX, IDC_VIEW_ADDRESS, m_strAddress);
    DDX_Text(pDX, IDC_VIEW_NAME, m_strName);
    DDX_Text(pDX, IDC_VIEW_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_VIEW_CITY, m_strCity);
    DDX_Text(pDX, IDC_VIEW_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_VIEW_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_VIEW_RESOURCE, m_strResource);
}

// Fills a new window once its form exists: the base class first, since the data exchange it runs
// binds the board that the next line already uses.
void CDorvaneView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    m_board.SetTimeScaleCurrent(0, TimeToText(CurrentTime()));
    ShowServiceCenter();
    ShowServiceArea();
    OnFileReload();
    // Both start at 0, so a query that leaves them alone still hands defined numbers to the board.
    std::int32_t first = 0;
    std::int32_t second = 0;
    ErpGetBoardNumbers(&first, &second);
    m_board.SetErpStartValue2(second);
    // The first number is cut to 16 bits on the way: 70000 would arrive as 4464.
    m_board.SetErpStartValue1(static_cast<short>(first));
    UpdateCompanyPane();
    // Comes last, so that the texts set by the steps above reach the form in one go.
    UpdateData(FALSE);
}

// Does not look at bActivate, so the refresh also runs when the view loses its activation. The
// pane needs it because the company belongs to each view's own context.
void CDorvaneView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    UpdateCompanyPane();
    RefreshReleaseOrdersList();
    UpdateData(FALSE);
    CFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDorvaneView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
}

void CDorvaneView::UpdateCompanyPane()
{
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // With no CMainFrame as main window, as when the view sits on a plain host window, there is no
    // pane to write and the call does nothing.
    if (main == nullptr) {
        return;
    }
    // For company 100 the pane reads the resource text, a blank and "100".
    main->m_wndStatusBar.SetPaneText(1, LoadString(IDS_COMPANY_PANE) + " " +
                                            std::to_string(m_context.m_loginInfo.GetCompany()));
}

// ---------------------------------------------------------------------------

void dorvane::InstallPlanningView()
{
    // The view's constructor names this form id, so the template must be registered before a view
    // creates its form.
    afx::RegisterUiTemplate<Ui::PlanningForm, QWidget>(IDD_DORVANE_FORM);
    // Gives a new view to the caller on each call and keeps no pointer to it here.
    SetBoardViewFactory([] { return new CDorvaneView; });
    sched::SchedWidget::setPrintDialogHook([](QPrinter& printer, QWidget* parent) {
        // The dialog works on the caller's printer, so the choices made in it are already set
        // there when the hook returns.
        QPrintDialog dialog(&printer, parent);
        // Only an accepted dialog gives true; cancelling or closing it gives false.
        return afx::RunModal({nullptr, &dialog}) == QDialog::Accepted;
    });
}
