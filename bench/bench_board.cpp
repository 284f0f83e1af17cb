// The whole Reload of one board window as a planner feels it: from the
// command to the first painted frame scrolled to the middle of the rows,
// with orders by employee, against a demo ERP of N engineers with 20 orders
// each. Each size runs in a fresh process; the database is made by a child
// process first, so the peak memory is the board window's.
//
// Printed beside the whole: its parts, all measured inside that one Reload
// and none counted twice, so they add up to the whole: time inside the ERP
// server, the gateway's own share (inside its loads, less the server's),
// records to blocks (inside the loader's row and order additions, less the
// control's), the control fill, the progress window, first paint, and what
// is left for the view; then the peak memory. After them, on the same
// database and board window: opening Release Orders and Release
// Activities, each from the command to its first painted frame with its
// list filled.
//
// The loader's calls into the gateway, the board control and the progress
// window are timed by the linker's symbol wrapping (see CMakeLists.txt):
// the board's code runs as built, with a clock around each call.
//
//   bench_board                      1,000 and 5,000 engineers
//   bench_board --engineers N        one size, in this process
//   ... --keep PATH                  the database kept at PATH (made when
//                                    missing), to measure again or profile
#include "app/mainfrm.h"
#include "app/progressdlg.h"
#include "bench/benchsupport.h"
#include "board/boardcontrol.h"
#include "dialogs/releaselists.h"
#include "dialogs/releasemanager.h"
#include "erp/erpboardqueries.h"
#include "erp/erpclsid.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "platform/com/com.h"
#include "platform/erpserver/admintool.h"
#include "platform/erpserver/classes.h"
#include "platform/erpserver/framework.h"
#include "platform/sched/schedwidget.h"
#include "res/resources.h"
#include "view/dorvaneview.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCompany = 100;
constexpr int kEngineersPerScale = 40;
constexpr const char* kPassword = "bench passphrase, not a secret";
// 2 March 2026, the day the demo lies around.
constexpr time32_t kDemoNow = 1772409600;

double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Seconds spent inside calls, summed.
struct Stopwatch {
    double seconds = 0;
    long calls = 0;

    // Runs one call and counts it.
    template <class Call> com::HRESULT time(Call&& call)
    {
        const auto t0 = Clock::now();
        const com::HRESULT hr = call();
        seconds += Since(t0);
        ++calls;
        return hr;
    }
};
Stopwatch g_server;
Stopwatch g_control;

// The loader's own calls, each less the server and control time inside it.
struct Share {
    double seconds = 0;

    template <class Call> auto time(Call&& call)
    {
        const double server = g_server.seconds;
        const double control = g_control.seconds;
        const auto t0 = Clock::now();
        auto result = call();
        seconds += Since(t0) - (g_server.seconds - server) - (g_control.seconds - control);
        return result;
    }
};
Share g_gateway;
Share g_board;
Share g_progress;

}  // namespace

// The wrapped symbols (the linker sends the loader's calls to __wrap_X and
// names the real function __real_X). A class argument by value travels as
// a pointer to the caller's copy, which the caller also destroys, so the
// wrappers pass that pointer on and copy nothing.
extern "C" {
int __real__Z16ErpLoadEmployees15CSessionContextP13CEmployeeList(const CSessionContext*, CEmployeeList*);
int __real__Z23ErpLoadOrdersOfEmployee15CSessionContext15CEmployeeRecordP10COrderList(const CSessionContext*,
                                                                                      const CEmployeeRecord*,
                                                                                      COrderList*);
void __real__ZN13CBoardControl14AddEmployeeRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_(
    CBoardControl*, const std::string&, const std::string&);
void __real__ZN13CBoardControl20AddOrderToCurrentRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERK12COrderRecord(
    CBoardControl*, const std::string&, const COrderRecord&);
void __real__ZN9CProgressC1Ev(CProgress*);
void __real__ZN9CProgressD1Ev(CProgress*);
void __real__ZN9CProgress5StartEiiRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(CProgress*, int, int,
                                                                                         const std::string&);
BOOL __real__ZN9CProgress4StepERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(CProgress*, const std::string&);

int __wrap__Z16ErpLoadEmployees15CSessionContextP13CEmployeeList(const CSessionContext* c, CEmployeeList* list)
{
    return g_gateway.time([&] { return __real__Z16ErpLoadEmployees15CSessionContextP13CEmployeeList(c, list); });
}
int __wrap__Z23ErpLoadOrdersOfEmployee15CSessionContext15CEmployeeRecordP10COrderList(const CSessionContext* c,
                                                                                      const CEmployeeRecord* e,
                                                                                      COrderList* list)
{
    return g_gateway.time(
        [&] { return __real__Z23ErpLoadOrdersOfEmployee15CSessionContext15CEmployeeRecordP10COrderList(c, e, list); });
}
void __wrap__ZN13CBoardControl14AddEmployeeRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_(
    CBoardControl* board, const std::string& name, const std::string& code)
{
    g_board.time([&] {
        __real__ZN13CBoardControl14AddEmployeeRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_(board, name,
                                                                                                            code);
        return 0;
    });
}
void __wrap__ZN13CBoardControl20AddOrderToCurrentRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERK12COrderRecord(
    CBoardControl* board, const std::string& key, const COrderRecord& order)
{
    g_board.time([&] {
        __real__ZN13CBoardControl20AddOrderToCurrentRowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERK12COrderRecord(
            board, key, order);
        return 0;
    });
}
void __wrap__ZN9CProgressC1Ev(CProgress* progress)
{
    g_progress.time([&] {
        __real__ZN9CProgressC1Ev(progress);
        return 0;
    });
}
void __wrap__ZN9CProgressD1Ev(CProgress* progress)
{
    g_progress.time([&] {
        __real__ZN9CProgressD1Ev(progress);
        return 0;
    });
}
void __wrap__ZN9CProgress5StartEiiRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(CProgress* progress, int upper,
                                                                                         int step,
                                                                                         const std::string& message)
{
    g_progress.time([&] {
        __real__ZN9CProgress5StartEiiRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(progress, upper, step,
                                                                                            message);
        return 0;
    });
}
BOOL __wrap__ZN9CProgress4StepERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(CProgress* progress,
                                                                                      const std::string& message)
{
    return g_progress.time([&] {
        return __real__ZN9CProgress4StepERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(progress, message);
    });
}
}

namespace {

// The ERP's framework object with the time inside it counted.
class TimedFramework : public com::DispatchObject {
public:
    explicit TimedFramework(com::Ptr<com::IDispatch> inner) : m_inner(std::move(inner)) {}
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override
    {
        return g_server.time([&] { return m_inner->Invoke(id, args, resultType, result); });
    }

private:
    com::Ptr<com::IDispatch> m_inner;
};

// The scheduling control's dispatch entry with the time inside it counted.
class TimedControl : public com::DispatchObject {
public:
    explicit TimedControl(com::Ptr<sched::SchedDispatch> inner) : m_inner(std::move(inner)) {}
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override
    {
        return g_control.time([&] { return m_inner->Invoke(id, args, resultType, result); });
    }
    com::HRESULT InvokeRef(com::DISPID id, com::Args& args, com::VARTYPE resultType, com::Variant* result)
    {
        return g_control.time([&] { return m_inner->InvokeRef(id, args, resultType, result); });
    }

private:
    com::Ptr<sched::SchedDispatch> m_inner;
};

CSessionContext PlannerContext()
{
    CSessionContext c;
    CLoginInfo& login = c.m_loginInfo;
    login.SetHost("localhost");
    login.SetRuntime("erprun");
    login.SetEnvironment("demo");
    login.SetUserName("planner");
    login.SetPassword(kPassword);
    login.SetCompany(kCompany);
    login.SetSettingCode("BEN");
    c.SetDefaults();
    CSelection& s = c.m_selection;
    const std::string all = "ALL";
    s.SetServiceCenter(all);
    s.SetServiceArea(all);
    s.SetEmployeeFrom(all);
    s.SetEmployeeTo(all);
    s.SetConfigurationFrom(all);
    s.SetConfigurationTo(all);
    s.SetFromTime(0);
    s.SetToTime(std::numeric_limits<time32_t>::max());
    for (int status : {5, 10, 15, 20, 23, 25, 35})
        s.SetOrderStatus(status, 1);
    s.SetBlocked(1);
    CViewSettings& v = c.m_viewSettings;
    v.BeginDate(kDemoNow - 14 * 86400);
    v.EndDate(kDemoNow + 28 * 86400);
    v.ViewDate(kDemoNow);
    return c;
}

// Makes the demo database in a child process, so its memory is not ours.
void MakeDatabase(const std::string& path, int scale)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        std::istringstream none;
        std::istringstream password(std::string(kPassword) + "\n");
        std::ostringstream out, err;
        const int code = erpserver::RunAdminTool({"--database", path, "init", "--demo", "--scale",
                                                  std::to_string(scale), "--now", "2026-03-02"},
                                                 none, out, err) != 0 ||
                                 erpserver::RunAdminTool({"--database", path, "user", "add", "planner", "--company",
                                                          std::to_string(kCompany)},
                                                         password, out, err) != 0
                             ? 1
                             : 0;
        if (code != 0)
            std::fprintf(stderr, "%s", err.str().c_str());
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("making the demo database failed");
}

// Opening one release list: the command to its first painted frame.
struct ListOpening {
    double total = 0;
    double server = 0;
    int lines = 0;
};

template <class Dialog>
ListOpening OpenReleaseList(void (CDorvaneView::*command)(), CDorvaneView& view, Dialog* (*window)())
{
    ListOpening opening;
    const Stopwatch server = g_server;
    const auto t0 = Clock::now();
    (view.*command)();
    Dialog* list = window();
    if (list == nullptr || list->GetSafeHwnd() == nullptr)
        throw std::runtime_error("a release list did not open");
    list->GetSafeHwnd()->repaint();
    opening.total = Since(t0);
    opening.server = g_server.seconds - server.seconds;
    opening.lines = list->m_listCtrl.GetItemCount();
    return opening;
}

struct Parts {
    double total = 0;
    double reload = 0;
    double paint = 0;
    double server = 0;
    double gateway = 0;
    double board = 0;
    double control = 0;
    double progress = 0;
    long rows = 0;
    long blocks = 0;
    long peakKb = 0;
    ListOpening releaseOrders;
    ListOpening releaseActivities;
};

int RunOneSize(int engineers, const std::string& keep)
{
    const int scale = std::max(1, engineers / kEngineersPerScale);
    char pattern[] = "/tmp/bench_board.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir(pattern);
    const std::string path = keep.empty() ? (dir / "erp.sqlite").string() : keep;
    Parts parts;
    try {
        if (keep.empty() || !std::filesystem::exists(path)) {
            const auto g0 = Clock::now();
            MakeDatabase(path, scale);
            std::printf("demo at scale %d (%d engineers of company %d), made in %.1f s by a child process\n", scale,
                        scale * kEngineersPerScale, kCompany, Since(g0));
        }

        setenv("DORVANE_ERP_DATABASE", path.c_str(), 1);
        erpserver::RegisterClasses();
        com::RegisterClass(dorvane::erpclass::Framework, [] {
            return com::Ptr<com::IUnknown>(
                com::MakeObject<TimedFramework>(com::Ptr<com::IDispatch>(com::MakeObject<erpserver::CErpFramework>())));
        });
        dorvane::RegisterResources();
        dorvane::InstallErpHooks();
        dorvane::InstallPlanningView();
        CSessionContext context = PlannerContext();
        if (ErpConnect(context) != 1)
            throw std::runtime_error("connecting to the ERP failed");
        context.m_loginInfo.ClearPassword();

        // The board window, first shown empty (no data view), as a planner
        // has it before pressing F5.
        CSessionContext empty = context;
        empty.m_viewSettings.DataView(9);
        empty.StoreAsCurrent();
        QWidget host;
        host.resize(1600, 1000);
        auto* layout = new QVBoxLayout(&host);
        auto* view = new CDorvaneView;
        if (!view->CreateView(&host, nullptr))
            throw std::runtime_error("the board window's form could not be made");
        layout->addWidget(view->GetSafeHwnd());
        view->UpdateData(FALSE);  // binds the control
        sched::SchedWidget* widget = view->GetBoardWidget();
        const com::Ptr<TimedControl> timed = com::MakeObject<TimedControl>(widget->dispatch());
        view->m_board.SetDispatch(timed, [timed](com::DISPID id, com::Args& a, com::VARTYPE vt, com::Variant* r) {
            return timed->InvokeRef(id, a, vt, r);
        });
        host.show();
        view->OnInitialUpdate();
        QCoreApplication::processEvents();

        view->m_context.m_viewSettings.DataView(CViewSettings::OrdersByEmployee);
        g_server = {};
        g_control = {};
        g_gateway = {};
        g_board = {};
        g_progress = {};
        const auto t0 = Clock::now();
        view->OnFileReload();
        parts.reload = Since(t0);
        const auto p0 = Clock::now();
        widget->scrollToRow(widget->model().rowCount() / 2);
        widget->viewport()->repaint();
        parts.paint = Since(p0);
        parts.total = Since(t0);
        parts.server = g_server.seconds;
        parts.control = g_control.seconds;
        parts.gateway = g_gateway.seconds;
        parts.board = g_board.seconds;
        parts.progress = g_progress.seconds;
        parts.rows = widget->model().rowCount();
        parts.blocks = widget->model().blockCount();
        parts.peakKb = bench::StatusKb("VmHWM:");

        parts.releaseOrders = OpenReleaseList(&CDorvaneView::OnResourcesReleaseOrders, *view, &ReleaseOrdersWindow);
        parts.releaseActivities =
            OpenReleaseList(&CDorvaneView::OnResourcesReleaseActivities, *view, &ReleaseActivitiesWindow);
        ReleaseOrdersDestroy();
        ReleaseActivitiesDestroy();

        view->DestroyWindow();
        ErpDisconnect();
        erpserver::UnregisterClasses();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_board: %s\n", e.what());
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::filesystem::remove_all(dir);

    const double erpRoad = parts.server + parts.gateway;
    const double own = parts.total - erpRoad - parts.board - parts.control - parts.paint - parts.progress;
    const auto share = [&parts](double s) { return 100.0 * s / parts.total; };
    std::printf("Reload of %ld engineers with %ld blocks: %.3f s from the command to the first painted frame\n",
                parts.rows, parts.blocks, parts.total);
    std::printf("  ERP road                 %.3f s  %5.1f %%  (inside the server %.3f s, gateway %.3f s)\n", erpRoad,
                share(erpRoad), parts.server, parts.gateway);
    std::printf("  records to blocks        %.3f s  %5.1f %%\n", parts.board, share(parts.board));
    std::printf("  control fill             %.3f s  %5.1f %%\n", parts.control, share(parts.control));
    std::printf("  first paint (middle)     %.3f s  %5.1f %%\n", parts.paint, share(parts.paint));
    std::printf("  progress window          %.3f s  %5.1f %%\n", parts.progress, share(parts.progress));
    std::printf("  view and the rest        %.3f s  %5.1f %%\n", own, share(own));
    std::printf("  peak memory (VmHWM)      %ld kB\n", parts.peakKb);
    const double target = parts.blocks > 50000 ? 0.8 : 0.15;
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("  targets: within %.2f s: %s; view and progress within 5 %%: %s; records to blocks and control fill "
                "within 12 %%: %s; peak within 200 MB: %s\n",
                target, verdict(parts.total <= target), verdict(share(std::max(0.0, own) + parts.progress) <= 5),
                verdict(share(parts.board + parts.control) <= 12), verdict(parts.peakKb <= 200 * 1024));
    const auto printList = [](const char* name, const ListOpening& list) {
        std::printf("%s opened with %d lines: %.3f s from the command to the first painted frame (inside the server "
                    "%.3f s)\n",
                    name, list.lines, list.total, list.server);
    };
    printList("Release Orders", parts.releaseOrders);
    printList("Release Activities", parts.releaseActivities);
    std::printf("  target: Release Orders no slower than the Reload: %s\n",
                verdict(parts.releaseOrders.total <= parts.total));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int engineers = bench::ArgValue(argc, argv, "--engineers", 0);
    if (engineers == 0) {
        // Each size in a fresh process of its own.
        int failures = 0;
        for (const char* size : {"1000", "5000"}) {
            std::fflush(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                execl("/proc/self/exe", argv[0], "--engineers", size, static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(child, &status, 0);
            failures += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
        return failures == 0 ? 0 : 1;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = argv[i + 1];
    QApplication app(argc, argv);
    return RunOneSize(engineers, keep);
}
