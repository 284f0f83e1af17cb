// The whole Reload of one board window as a planner feels it: from the
// command to the first painted frame scrolled to the middle of the rows,
// with orders by employee, against a demo ERP of N engineers with 20 orders
// each. Each size runs in a fresh process; the database is made by a child
// process first, so the peak memory is the board window's.
//
// Printed beside the whole: the parts of the same run (time inside the ERP
// server, the gateway's own share, records to blocks in the board control,
// control fill, first paint, the progress window) and the peak memory.
// The gateway's share and the records-to-blocks share are measured on the
// same rows right after the Reload, the progress window's on as many steps
// with the same texts. After them, on the same database and board window:
// opening Release Orders and Release Activities, each from the command to
// its first painted frame with its list filled.
//
//   bench_board                      1,000 and 5,000 engineers
//   bench_board --engineers N        one size, in this process
//   ... --keep PATH                  the database kept at PATH (made when
//                                    missing), to measure again or profile
#include "app/mainfrm.h"
#include "app/progressdlg.h"
#include "bench/benchsupport.h"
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

// A control that keeps only its counts: what the board control costs on
// its own.
class CountingControl : public com::DispatchObject {
public:
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE, com::Variant* result) override
    {
        switch (id) {
        case sched::dispid::RowCount:
            if (!args.empty())
                m_rows = args[0].coercedTo(com::VT_I4).i4();
            break;
        case sched::dispid::BlockCount:
            if (!args.empty())
                m_blocks = args[0].coercedTo(com::VT_I4).i4();
            break;
        case sched::dispid::CurrentRow:
            if (result)
                *result = com::Variant::I4(m_rows - 1);
            break;
        case sched::dispid::CurrentBlock:
            if (result)
                *result = com::Variant::I4(m_blocks - 1);
            break;
        default: break;
        }
        return com::S_OK;
    }

private:
    std::int32_t m_rows = 0;
    std::int32_t m_blocks = 0;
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

// The ERP road alone on the same rows (warm), and the time of turning its
// records into blocks on a control that keeps only its counts.
void MeasureRoadAndBoard(const CSessionContext& context, Parts& parts)
{
    const Stopwatch server = g_server;
    auto t0 = Clock::now();
    CEmployeeList engineers;
    ErpLoadEmployees(context, &engineers);
    std::vector<COrderList> orders(static_cast<std::size_t>(engineers.GetCount()));
    std::size_t i = 0;
    for (const CEmployeeRecord& engineer : engineers)
        ErpLoadOrdersOfEmployee(context, engineer, &orders[i++]);
    const double road = Since(t0);
    parts.gateway = road - (g_server.seconds - server.seconds);

    CBoardControl board;
    board.SetDispatch(com::Ptr<com::IDispatch>(com::MakeObject<CountingControl>()));
    board.m_context = context;
    t0 = Clock::now();
    board.Clear("Service\nEngineer");
    i = 0;
    for (const CEmployeeRecord& engineer : engineers) {
        board.AddEmployeeRow(engineer.Field(CEmployeeRecord::kName), engineer.Field(CEmployeeRecord::kCode));
        for (const COrderRecord& order : orders[i])
            board.AddOrderToCurrentRow("", order);
        ++i;
    }
    parts.board = Since(t0);
}

// The progress window alone: as many steps as rows, with the loader's texts.
double MeasureProgress(long rows)
{
    const auto t0 = Clock::now();
    CProgress progress;
    progress.Start(static_cast<int>(rows), 1, "Loading service employees data...");
    for (long r = 0; r < rows; ++r) {
        char code[32];
        std::snprintf(code, sizeof code, "E%05ld", r + 1);
        progress.Step(std::string("Loading order data of employee: ") + code);
    }
    return Since(t0);
}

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
        parts.rows = widget->model().rowCount();
        parts.blocks = widget->model().blockCount();
        parts.peakKb = bench::StatusKb("VmHWM:");

        MeasureRoadAndBoard(view->m_context, parts);
        parts.progress = MeasureProgress(parts.rows);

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
