// Shared pieces of the planning view's tests: the demo ERP in a temporary
// database with the gateway connected as the planner, the clock and time
// zone of the demo, and board windows made as the shell makes them.
#pragma once

#include "app/mainfrm.h"
#include "erp/erpconnection.h"
#include "platform/afx/afx.h"
#include "platform/erpserver/classes.h"
#include "platform/sched/schedwidget.h"
#include "res/resources.h"
#include "tests/fixtures/demoerp.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/textprint.h"
#include "view/dorvaneview.h"

#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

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
