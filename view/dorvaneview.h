// The planning view of one board window: the form with the service centre
// and area boxes, the scheduling control and the detail boxes; its own
// session context and lists of centres and areas; Reload and every command
// that changes what the board shows; and the control's events.
//
// The class is written in several files, one per concern:
//   dorvaneview.cpp   construction, the form, initial update, activation,
//                     the message and event sink maps, the company pane
//   reload.cpp        Reload, Edit/Clear, timescales, resource views
//   selection.cpp     the centre and area boxes, Reload Service Centers,
//                     Change company, Get and Set Defaults
//   staging.cpp       the row height and the tier values the control's
//                     events stage for Reload and the timescale updates
//   properties.cpp    the Properties command
//   releaselists.cpp  the two release commands and the orders list refresh
//   replan.cpp        a moved block: the checks and saves of the ERP
//   boardevents.cpp   the other events: selection, details, display mode
//   contextmenus.cpp  the context menus, interrupt and proceed, Legend,
//                     Help Topics
#pragma once

#include "board/boardcontrol.h"
#include "model/combohelpers.h"
#include "model/servicecenterrecord.h"
#include "model/sessioncontext.h"
#include "platform/afx/doc.h"
#include "platform/sched/schedevents.h"
#include "platform/sched/schedwidget.h"

#include <QPointer>

#include <string>

class CCmdUI;

class CDorvaneView : public CFormView {
public:
    CDorvaneView();
    ~CDorvaneView() override;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    // ---- commands of the board window
    void OnFileReload();
    void OnFileReloadServiceCenters();
    void OnFilePrint();
    void OnFileProperties();
    void OnUpdateFileProperties(CCmdUI* pCmdUI);
    void OnEditClear();

    void OnTimescaleHour();
    void OnTimescaleDay();
    void OnTimescaleWeek();
    void OnTimescaleMonth();
    void OnTimescaleQuarter();
    void OnTimescaleYear();
    void OnUpdateTimescaleHour(CCmdUI* pCmdUI);
    void OnUpdateTimescaleDay(CCmdUI* pCmdUI);
    void OnUpdateTimescaleWeek(CCmdUI* pCmdUI);
    void OnUpdateTimescaleMonth(CCmdUI* pCmdUI);
    void OnUpdateTimescaleQuarter(CCmdUI* pCmdUI);
    void OnUpdateTimescaleYear(CCmdUI* pCmdUI);

    void OnResourcesOrdersByEmployee();
    void OnResourcesActivitiesByEmployee();
    void OnResourcesOrdersByConfiguration();
    void OnResourcesMaintenancePlanning();
    void OnUpdateResourcesOrdersByEmployee(CCmdUI* pCmdUI);
    void OnUpdateResourcesActivitiesByEmployee(CCmdUI* pCmdUI);
    void OnUpdateResourcesOrdersByConfiguration(CCmdUI* pCmdUI);
    void OnUpdateResourcesMaintenancePlanning(CCmdUI* pCmdUI);

    void OnResourcesReleaseOrders();
    void OnResourcesReleaseActivities();
    void OnUpdateResourcesRelease(CCmdUI* pCmdUI);

    void OnOptionsChangeCompany();
    void OnWindowSetDefaults();
    void OnWindowGetDefaults();

    void OnKillFocusServiceCenter();
    void OnCloseUpServiceCenter();
    void OnKillFocusServiceArea();
    void OnCloseUpServiceArea();

    // Pane 1 of the main frame's status bar: "Company: <number>".
    void UpdateCompanyPane();

    // What an accepted Properties sheet hands back: the context becomes
    // this window's and the current one and is saved in the ERP (a refused
    // save is reported), the lists are taken over, the boxes show the
    // selection and the board is reloaded.
    void ApplyProperties(const CSessionContext& context, const CServiceCenterList& serviceCenters,
                         const CServiceAreaList& serviceAreas);

    // ---- commands of the board's context menus, Legend and Help Topics
    void OnTimeblockInterrupt();
    void OnTimeblockProceed();
    void OnTimeblockDetails();
    void OnResourceDetails();
    void OnViewLegend();
    void OnHelpTopics();
    void ToggleOrderInterrupted();

    // ---- a moved block
    // Puts the block back to the row, begin and end it had when the drag
    // started.
    void RestoreMovedBlock(int block);
    void SetBlockTimes(int block, const std::string& begin, const std::string& end);
    // A re-plan runs: the board takes no input and the window's commands
    // start nothing until it has ended.
    bool IsReplanRunning() const { return m_bReplanRunning; }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

    // ---- events of the scheduling control (indexes as the control sends
    // them; parameters passed by reference may be written)
    void OnBlockDetails(int* block);
    void OnRowDetails(int* row, short* value);
    void OnBlockMoved(int* block);
    void OnUpperTierNextScale(std::string* label, short* unit);
    void OnLowerTierNextScale(std::string* label, short* unit);
    void OnToggleDisplayMode(short* unused);
    void OnBoardMouseDown(short button, short shift, long x, long y);
    void OnBlockSelected(int* block);
    void OnRowSelected(int* row, short* value);
    void OnBlockMoving(int* block, short* unused1, short* unused2);
    void OnRowHeightChanged(int* row, short* height);

    // One entry of the event sink map: the event's dispatch id and the
    // call that unpacks its arguments into the handler.
    struct EventSinkEntry {
        com::DISPID id;
        void (*handler)(CDorvaneView& view, com::Args& args);
    };
    static const EventSinkEntry* GetEventSinkMap(std::size_t* count);

    // The scheduling control of the form, once the form is made.
    sched::SchedWidget* GetBoardWidget() const { return m_boardWidget; }

    // ---- members
    std::string m_strMovedBegin;
    std::string m_strMovedEnd;
    int m_nMovedRow = -1;
    CServiceCenterCombo m_comboServiceCenter;
    CServiceAreaCombo m_comboServiceArea;
    CBoardControl m_board;
    std::string m_strServiceCenterDesc;
    std::string m_strServiceAreaDesc;
    std::string m_strAddress;
    std::string m_strName;
    std::string m_strTitle;
    std::string m_strCity;
    std::string m_strStatus;
    std::string m_strDescription;
    std::string m_strResource;
    CSessionContext m_context;
    CServiceCenterList m_serviceCenters;
    CServiceAreaList m_serviceAreas;
    long m_xMouse = 0;
    long m_yMouse = 0;
    int m_nMenuBlock = -1;
    int m_nMenuRow = -1;
    BOOL m_bRowHeightChanged = FALSE;
    short m_nRowHeight = 0;
    short m_nUpperFormat = 0;
    short m_nLowerFormat = 0;
    short m_nUpperUnit = 0;
    short m_nLowerUnit = 0;
    BOOL m_bUpperTierChanged = FALSE;
    BOOL m_bLowerTierChanged = FALSE;
    // The control's display mode last set by this window (2 single line,
    // 3 lanes).
    short m_nDisplayMode = 2;
    // The last mouse-down came from the context-menu key: the point is the
    // selected block's (or row's), not the mouse's.
    bool m_bMouseDownFromKey = false;
    bool m_bReplanRunning = false;

private:
    // Forwards the control's events to the handlers of the sink map.
    class EventSink : public sched::SchedEventSink {
    public:
        explicit EventSink(CDorvaneView& view) : m_view(view) {}
        void OnEvent(com::DISPID id, com::Args& args) override;

    private:
        CDorvaneView& m_view;
    };

    void MapViewCommands();
    // The commands of the board's context menus, Legend and Help Topics.
    void MapBoardEventCommands();
    void BindBoard(CDataExchange* pDX);

    // The six timescale commands and their updates share these.
    void SetTimescale(int timescale);
    void UpdateTimescale(CCmdUI* pCmdUI, int timescale);
    // Steps 2 and 3 of every timescale update: the tier values that the
    // control's tier events staged.
    void ApplyStagedTiers();
    // The next timescale after a tier event, with its tier values staged.
    CBoardControl::TierSet StepTimescale();
    void SetDataView(int dataView);
    void UpdateDataView(CCmdUI* pCmdUI, int dataView);
    // The row headings show whole where the board has room: the column
    // widens to the widest heading, up to half the board; a column the
    // planner made wider stays so.
    void ShowRowHeadingsWhole();

    // The description of the selection's centre or area ("All ..." for
    // ALL, empty when the list has no such code), the box filled from the
    // list and the code selected in it.
    void ShowServiceCenter();
    void ShowServiceArea();
    void ReloadServiceCenters();
    void ReloadServiceAreas();
    // The centre or area box was left: the picked code takes effect.
    void TakeServiceCenter();
    void TakeServiceArea();

    // With the release-orders list open, it follows this board.
    void RefreshReleaseOrdersList();

    // The context menus: the block menu with Interrupt and Proceed enabled
    // as the block's order allows, or the row menu; (x, y) on the board.
    void TrackBoardMenu(long x, long y, CPoint screen);
    // Whether the order of the menu's block may be interrupted, or may
    // proceed, as it stands now.
    bool MenuOrderOffers(UINT command);
    // A sheet of a record read from the ERP; a failed read is reported and
    // opens nothing.
    template <class Sheet, class Record, class Read>
    void ShowDetails(Record record, Read read, const std::string& name);

    EventSink m_eventSink{*this};
    QPointer<sched::SchedWidget> m_boardWidget;
};

namespace dorvane {
// Registers the board window's form and makes every board window a planning
// view; the control's print dialog runs as a modal dialog of the framework.
void InstallPlanningView();
}  // namespace dorvane
