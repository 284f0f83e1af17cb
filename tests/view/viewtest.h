// Shared pieces of the planning view's tests: the demo ERP in a temporary
// database with the gateway connected as the planner, or the scripted ERP;
// the clock and time zone of the demo; board windows made as the shell makes
// them; records made by hand; and the planner's mouse on the board.
#pragma once

#include "app/mainfrm.h"
#include "app/settingdlgs.h"
#include "erp/erpconnection.h"
#include "platform/afx/afx.h"
#include "platform/afx/menu.h"
#include "platform/erpserver/classes.h"
#include "platform/sched/schedwidget.h"
#include "res/resource.h"
#include "res/resources.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/gestures.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/scriptederp.h"
#include "tests/fixtures/textprint.h"
#include "view/dorvaneview.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

namespace viewtest {

inline constexpr int kCompany = 100;
inline constexpr int kOtherCompany = 200;
// Monday 2 March 2026, 10:30 in central European time: the demo lies
// around it.
inline constexpr time32_t kNow = 1772443800;

// The planner's context: the demo's login, the built-in defaults of the
// demo's day, every centre and area.
inline CSessionContext PlannerContext(int company = kCompany)
{
    CSessionContext c = fixtures::DemoPlannerContext(company);
    c.m_loginInfo.SetSettingCode("PLN");
    c.m_loginInfo.SetSettingDescription("Planning");
    return c;
}

// The demo ERP for the length of a test program, connected as the planner
// (unless the shell is to connect itself); the current context is the
// planner's.
class DemoErp {
public:
    enum Connection { Connected, ForTheShell };
    explicit DemoErp(Connection connection = Connected)
        : m_time(fixtures::kCentralEurope, kNow), m_connected(connection == Connected)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        // Whole pages: the board loads are not what is tested here.
        const std::string error =
            fixtures::MakeDemoErp(m_dir.filePath("erp.sqlite").toStdString(), {kCompany, kOtherCompany});
        if (!error.empty())
            throw std::runtime_error(error);
        dorvane::RegisterResources();
        dorvane::InstallErpHooks();
        dorvane::InstallPlanningView();
        if (m_connected && ErpConnect(PlannerContext()) != 1)
            throw std::runtime_error("cannot connect to the demo ERP");
        ResetCurrent();
    }
    ~DemoErp()
    {
        if (m_connected)
            ErpDisconnect();
        erpserver::UnregisterClasses();
    }
    DemoErp(const DemoErp&) = delete;
    DemoErp& operator=(const DemoErp&) = delete;

    // The current context as a new board window starts from it.
    static void ResetCurrent(const CSessionContext& context = PlannerContext())
    {
        CSessionContext c = context;
        c.m_loginInfo.ClearPassword();
        c.StoreAsCurrent();
    }
    std::string DatabasePath() const { return m_dir.filePath("erp.sqlite").toStdString(); }

private:
    fixtures::ZoneAndClock m_time;
    fixtures::EnvironmentGuard m_pageSize{"DORVANE_ERP_PAGE_SIZE", nullptr};
    bool m_connected;
    QTemporaryDir m_dir;
};

// A board window's view on a plain host window, made and first loaded as
// the framework does it; the view goes with the window.
class ViewWindow {
public:
    ViewWindow()
    {
        m_host.resize(1400, 800);
        auto* layout = new QVBoxLayout(&m_host);
        m_view = new CDorvaneView;
        if (!m_view->CreateView(&m_host, nullptr))
            throw std::runtime_error("the board window's form could not be made");
        layout->addWidget(m_view->GetSafeHwnd());
        m_host.show();
        m_view->OnInitialUpdate();
    }
    ~ViewWindow()
    {
        if (m_view->GetSafeHwnd() != nullptr)
            m_view->DestroyWindow();
    }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    CDorvaneView& view() { return *m_view; }
    CDorvaneView* operator->() { return m_view; }
    const sched::SchedModel& model() { return m_view->GetBoardWidget()->model(); }
    QWidget& host() { return m_host; }

private:
    QWidget m_host;
    CDorvaneView* m_view = nullptr;
};

// The scripted ERP with the gateway connected to it as the planner, for
// tests that pin the ERP's exact answers; the connection's own calls are
// cleared from the record. An ERP message answers with the text "ERP" (its
// code is in the call). The current context loads nothing at Reload (data
// view 9), so a test builds the board it needs by hand.
class ScriptedErpSession : public fixtures::ScriptedErp {
public:
    static constexpr com::DISPID kGetMessage = 58;

    ScriptedErpSession() : m_time(fixtures::kCentralEurope, kNow)
    {
        dorvane::RegisterResources();
        dorvane::InstallErpHooks();
        dorvane::InstallPlanningView();
        if (ErpConnect(PlannerContext()) != 1)
            throw std::runtime_error("cannot connect to the scripted ERP");
        always(kGetMessage).answer(1).text(3, "ERP");
        CSessionContext c = PlannerContext();
        c.m_viewSettings.DataView(9);
        DemoErp::ResetCurrent(c);
        clearCalls();
    }
    ~ScriptedErpSession() { ErpDisconnect(); }
    ScriptedErpSession(const ScriptedErpSession&) = delete;
    ScriptedErpSession& operator=(const ScriptedErpSession&) = delete;

private:
    fixtures::ZoneAndClock m_time;
};

// A local time on the demo's Monday, 2 March 2026.
inline time32_t At(int hour, int minute = 0)
{
    return TimeFromDateTime(dorvane::DateTime(2026, 3, 2, hour, minute, 0));
}

inline std::string Sec(time32_t t)
{
    return std::to_string(t);
}

// A record whose fields all read "0" but the ones given, as the ERP sends
// them (an empty field would vanish from a block's tag).
template <class Record> Record Make(std::initializer_list<std::pair<int, std::string>> fields)
{
    Record r;
    for (int i = 0; i < Record::kFieldCount; ++i)
        r.SetField(i, "0");
    for (const auto& [index, value] : fields)
        r.SetField(index, value);
    return r;
}

// A configuration as a row of the board knows it.
inline CConfigurationRecord Configuration(const std::string& code, const std::string& description)
{
    return Make<CConfigurationRecord>(
        {{CConfigurationRecord::kCode, code}, {CConfigurationRecord::kDescription, description}});
}

// A service order of the engineer, planned from begin to end, with status
// 10 (planned) unless given.
inline COrderRecord Order(const std::string& number, const std::string& engineer, time32_t begin, time32_t end,
                          std::initializer_list<std::pair<int, std::string>> more = {})
{
    using R = COrderRecord;
    COrderRecord o = Make<R>({{R::kOrderNumber, number},
                              {R::kEngineerCode, engineer},
                              {R::kStatus, "10"},
                              {R::kPlannedStart, Sec(begin)},
                              {R::kPlannedFinish, Sec(end)},
                              {R::kLocationName, "Site of " + number},
                              {R::kLocationAddress, "1 High Street"},
                              {R::kLocationCity, "Leeds"},
                              {R::kEngineerName, "Engineer " + engineer}});
    for (const auto& [index, value] : more)
        o.SetField(index, value);
    return o;
}

// The board of a window shows the demo's Monday by the hour.
inline void ShowMonday(CDorvaneView& view)
{
    view.m_board.SetTimeScaleStart(0, TimeToText(At(0)));
    view.m_board.SetTimeScaleEnd(0, TimeToText(At(0) + 3 * 86400));
    view.OnTimescaleHour();
    view.GetBoardWidget()->scrollToTime(sched::ParseDateTime(TimeToText(At(7))).value());
}

// The middle of a block on the screen, and of a row's lane at a time.
inline QPoint BlockPoint(sched::SchedWidget& board, int block)
{
    return board.blockRect(block).center().toPoint();
}
inline QPoint RowPoint(sched::SchedWidget& board, int row, time32_t t)
{
    const double x = board.xOfTime(sched::ParseDateTime(TimeToText(t)).value());
    return {static_cast<int>(x) + 2, board.rowRect(row).center().toPoint().y()};
}

// The first main block of the board whose order is in `status`, on a row
// with another row below it; -1 when none.
inline int FindOrderBlock(CDorvaneView& view, int status, bool interrupted = false)
{
    const sched::SchedModel& model = view.GetBoardWidget()->model();
    for (int k = 0; k < model.blockCount(); ++k) {
        if (model.isDependent(k) || model.block(k).row + 1 >= model.rowCount())
            continue;
        COrderRecord order;
        view.m_board.GetBlockOrder(k, 1, &order);
        if (StrToLong(order.Field(COrderRecord::kStatus)) == status &&
            (StrToLong(order.Field(COrderRecord::kInterrupted)) == 1) == interrupted)
            return k;
    }
    return -1;
}

// Brings a block into sight, a little right of the board's left edge.
inline void ShowBlock(CDorvaneView& view, int block)
{
    sched::SchedWidget& board = *view.GetBoardWidget();
    board.scrollToRow(board.model().block(block).row);
    board.scrollToTime(board.model().block(block).begin);
}

// Drags a block with the mouse onto a row, `minutes` later (earlier when
// negative), as the planner does; the re-plan of the drop has run when this
// returns.
inline void DragBlock(CDorvaneView& view, int block, int row, int minutes)
{
    sched::SchedWidget& board = *view.GetBoardWidget();
    QWidget* viewport = board.viewport();
    const QPoint from = BlockPoint(board, block);
    const double perMinute = board.xOfTime(sched::ParseDateTime(TimeToText(At(10, 1))).value()) -
                             board.xOfTime(sched::ParseDateTime(TimeToText(At(10))).value());
    const QPoint to(from.x() + static_cast<int>(std::lround(perMinute * minutes)),
                    board.rowRect(row).center().toPoint().y());
    fixtures::DragAndDrop(viewport, from, to);
    QCoreApplication::processEvents();  // the drop is reported after the mouse handling
}

// A right click as the planner makes it: the press, the menu request and
// the release.
inline void RightClick(QWidget* target, QPoint at)
{
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
}

// A right click on the block that chooses the command from its menu when
// the menu offers it; answers the command chosen, or 0.
inline UINT ChooseFromBlockMenu(CDorvaneView& view, int block, UINT command)
{
    UINT chosen = 0;
    afx::PopupMenuHook old = afx::SetPopupMenuHook([&](const afx::PopupMenuRequest& r) {
        for (const afx::MenuItem& item : r.menu->items) {
            if (item.id == command && !item.grayed)
                chosen = command;
        }
        return chosen;
    });
    RightClick(view.GetBoardWidget()->viewport(), BlockPoint(*view.GetBoardWidget(), block));
    afx::SetPopupMenuHook(std::move(old));
    return chosen;
}

// The planning view of a board window of the running shell (null when it
// has none).
inline CDorvaneView* ViewOf(CMDIChildWnd* child)
{
    return child != nullptr ? dynamic_cast<CDorvaneView*>(child->GetActiveView()) : nullptr;
}

// Types a company into Change Company as the planner would and presses OK.
inline void TypeCompanyAndPressOk(CChangeCompanyDlg& d, int company)
{
    fixtures::Focus(d, IDC_CHANGE_COMPANY);
    fixtures::SetText(d, IDC_CHANGE_COMPANY, std::to_string(company));
    fixtures::Focus(d, IDC_CHANGE_COMPANY_TEXT);
    fixtures::Press(d, IDOK);
}

// The answers of a change to a company that has no setting yet on the demo
// ERP: the company typed, No to selecting an existing setting, and no new
// setting made there.
inline void ScriptChangeToCompanyWithoutSetting(fixtures::DialogScript& script, int company)
{
    script.Dialog<CChangeCompanyDlg>([company](CChangeCompanyDlg& d) { TypeCompanyAndPressOk(d, company); })
        .Box(IDNO, "Do you want to select the existing setting?")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) { fixtures::Press(d, IDCANCEL); });
}

// The next modal dialog is the print dialog; it prints to the PDF file.
inline void PrintToPdf(fixtures::DialogScript& script, const QString& path)
{
    script.Modal([path](const afx::ModalRequest& r) {
        auto* dialog = qobject_cast<QPrintDialog*>(r.dialog);
        if (dialog == nullptr)
            return int(QDialog::Rejected);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
}

// Sends a control event through the view's event sink map, as the control
// sends it.
inline com::Args SendEvent(CDorvaneView& view, com::DISPID id, com::Args args)
{
    std::size_t count = 0;
    const CDorvaneView::EventSinkEntry* map = CDorvaneView::GetEventSinkMap(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (map[i].id == id)
            map[i].handler(view, args);
    }
    return args;
}

}  // namespace viewtest
