// The board's query road through the gateway against the ERP server: the
// engineers of the selection's centre ("ALL"), then the orders of each
// engineer with one board line read per order, as the orders-by-employee
// loader runs it. Builds the demo database at scale 25 (1,000 engineers of
// the first company with 20 orders each), then prints the wall time, the
// framework calls made and the peak memory of the road, beside the time of
// reading the same rows straight from SQLite.
//
//   bench_queries [--scale N] [--rounds N] [--keep PATH]
#include "bench/benchsupport.h"
#include "erp/erpboardqueries.h"
#include "erp/erpclsid.h"
#include "erp/erpconnection.h"
#include "erp/erpreference.h"
#include "platform/com/com.h"
#include "platform/erpserver/admintool.h"
#include "platform/erpserver/answers.h"
#include "platform/erpserver/classes.h"
#include "platform/erpserver/framework.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCompany = 100;
constexpr const char* kPassword = "bench passphrase, not a secret";

long g_frameworkCalls = 0;

// Calls and time inside the server, by method.
struct MethodTally {
    long calls = 0;
    double seconds = 0;
};
std::map<com::DISPID, MethodTally> g_tally;

// The framework as the server makes it, with every call counted.
class CountingFramework : public com::DispatchObject {
public:
    explicit CountingFramework(com::Ptr<com::IDispatch> inner) : m_inner(std::move(inner)) {}
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override
    {
        ++g_frameworkCalls;
        const auto t0 = Clock::now();
        const com::HRESULT hr = m_inner->Invoke(id, args, resultType, result);
        MethodTally& t = g_tally[id];
        ++t.calls;
        t.seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        return hr;
    }

private:
    com::Ptr<com::IDispatch> m_inner;
};

// ---------------------------------------------------------------------------
// SQLite, with bound parameters only

class Db {
public:
    explicit Db(const std::string& path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~Db() { sqlite3_close(m_db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

class Stmt {
public:
    Stmt(const Db& db, const std::string& sql)
    {
        if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &m_s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.get()));
    }
    ~Stmt() { sqlite3_finalize(m_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& reset()
    {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
        m_next = 1;
        return *this;
    }
    Stmt& bind(long long v)
    {
        sqlite3_bind_int64(m_s, m_next++, v);
        return *this;
    }
    Stmt& bind(const std::string& v)
    {
        sqlite3_bind_text(m_s, m_next++, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool step()
    {
        const int rc = sqlite3_step(m_s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errstr(rc));
        return rc == SQLITE_ROW;
    }
    void run()
    {
        step();
        reset();
    }
    int columns() const { return sqlite3_column_count(m_s); }
    std::string text(int i) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_s, i))) : std::string();
    }
    long long integer(int i) const { return sqlite3_column_int64(m_s, i); }

private:
    sqlite3_stmt* m_s = nullptr;
    int m_next = 1;
};

// ---------------------------------------------------------------------------
// The two roads

struct RoadResult {
    double seconds = 0;
    long rows = 0;  // engineers + orders read
    long calls = 0;
};

CSessionContext BoardContext()
{
    CSessionContext c;
    CLoginInfo& login = c.m_loginInfo;
    login.SetHost("localhost");
    login.SetRuntime("erprun");
    login.SetEnvironment("demo");
    login.SetUserName("planner");
    login.SetPassword(kPassword);
    login.SetCompany(kCompany);
    CSelection& s = c.m_selection;
    s.SetFromTime(0);
    s.SetToTime(std::numeric_limits<time32_t>::max());
    for (int status : {5, 10, 15, 20, 23, 25, 35})
        s.SetOrderStatus(status, 1);
    s.SetBlocked(1);
    return c;
}

RoadResult GatewayRoad(const CSessionContext& context)
{
    RoadResult r;
    const long callsBefore = g_frameworkCalls;
    const auto t0 = Clock::now();
    CEmployeeList engineers;
    if (!ErpLoadEmployees(context, &engineers))
        throw std::runtime_error("loading the engineers failed");
    r.rows += engineers.GetCount();
    for (const CEmployeeRecord& engineer : engineers) {
        COrderList orders;
        if (!ErpLoadOrdersOfEmployee(context, engineer, &orders))
            throw std::runtime_error("loading the orders of " + engineer.Field(CEmployeeRecord::kCode) + " failed");
        r.rows += orders.GetCount();
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.calls = g_frameworkCalls - callsBefore;
    return r;
}

// The same rows read the same way (engineers, each engineer's order
// numbers, each order's board line) on an open connection, with prepared
// statements kept for the whole road.
RoadResult DirectRoad(const Db& db)
{
    RoadResult r;
    const auto t0 = Clock::now();
    Stmt engineers(db, erpserver::EmployeeShort().select() + " WHERE e.company = ?1 ORDER BY e.code");
    Stmt numbers(db, "SELECT o.number FROM orders o WHERE o.company = ?1 AND o.engineer = ?2 ORDER BY o.number");
    Stmt line(db, erpserver::OrderBoardLine().select() + " WHERE o.company = ?1 AND o.number = ?2");
    std::vector<std::vector<std::string>> rows;
    engineers.reset().bind(kCompany);
    std::vector<std::string> codes;
    while (engineers.step()) {
        codes.push_back(engineers.text(0));
        rows.push_back({engineers.text(0), engineers.text(1)});
    }
    for (const std::string& code : codes) {
        numbers.reset().bind(kCompany).bind(code);
        std::vector<std::string> orderNumbers;
        while (numbers.step())
            orderNumbers.push_back(numbers.text(0));
        for (const std::string& number : orderNumbers) {
            line.reset().bind(kCompany).bind(number);
            if (line.step()) {
                std::vector<std::string> fields;
                for (int i = 0; i < line.columns(); ++i)
                    fields.push_back(line.text(i));
                rows.push_back(std::move(fields));
            }
        }
    }
    r.rows = static_cast<long>(rows.size());
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

// Starts a new high-water mark of the resident set, so the road's peak is
// not the generation's.
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int scale = bench::ArgValue(argc, argv, "--scale", 25);
    const int rounds = std::max(1, bench::ArgValue(argc, argv, "--rounds", 5));
    std::string keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--keep") == 0)
            keep = argv[i + 1];

    char pattern[] = "/tmp/bench_queries.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir(pattern);
    const std::string path = keep.empty() ? (dir / "erp.sqlite").string() : keep;

    try {
        std::istringstream none;
        std::istringstream password(std::string(kPassword) + "\n");
        std::ostringstream out, err;
        const auto g0 = Clock::now();
        if (erpserver::RunAdminTool(
                {"--database", path, "init", "--demo", "--scale", std::to_string(scale), "--now", "2026-03-02"}, none,
                out, err) != 0 ||
            erpserver::RunAdminTool(
                {"--database", path, "user", "add", "planner", "--company", std::to_string(kCompany)}, password, out,
                err) != 0)
            throw std::runtime_error("setting up the database failed: " + err.str());
        const double generation = std::chrono::duration<double>(Clock::now() - g0).count();
        {
            const Db db(path);
            Stmt count(db, "SELECT (SELECT COUNT(*) FROM employees WHERE company = ?1),"
                           " (SELECT COUNT(*) FROM orders WHERE company = ?1 AND engineer <> '')");
            count.reset().bind(kCompany).step();
            std::printf("database: %s, demo at scale %d: %lld engineers with %lld orders, made in %.2f s\n",
                        path.c_str(), scale, count.integer(0), count.integer(1), generation);
        }

        setenv("DORVANE_ERP_DATABASE", path.c_str(), 1);
        erpserver::RegisterClasses();
        com::RegisterClass(erpclsid::Framework, [] {
            return com::Ptr<com::IUnknown>(com::MakeObject<CountingFramework>(
                com::Ptr<com::IDispatch>(com::MakeObject<erpserver::CErpFramework>())));
        });
        const CSessionContext context = BoardContext();
        if (!ErpConnect(context))
            throw std::runtime_error("connecting to the ERP failed");

        GatewayRoad(context);  // warm: caches and prepared statements
        const bool peakReset = ResetPeakMemory();
        const long rssBefore = bench::StatusKb("VmRSS:");
        std::vector<double> gatewayTimes, directTimes;
        RoadResult gateway, direct;
        for (int i = 0; i < rounds; ++i) {
            gateway = GatewayRoad(context);
            gatewayTimes.push_back(gateway.seconds);
        }
        const long peak = bench::StatusKb("VmHWM:");
        const std::map<com::DISPID, MethodTally> tally = g_tally;
        const Db db(path);
        DirectRoad(db);  // warm, as the server's connection is
        for (int i = 0; i < rounds; ++i) {
            direct = DirectRoad(db);
            directTimes.push_back(direct.seconds);
        }
        ErpDisconnect();
        erpserver::UnregisterClasses();

        const double g = Median(gatewayTimes);
        const double d = Median(directTimes);
        std::printf("gateway road: %.3f s median of %d (best %.3f s), %ld rows, %ld framework calls\n", g, rounds,
                    *std::min_element(gatewayTimes.begin(), gatewayTimes.end()), gateway.rows, gateway.calls);
        std::printf("direct SQLite read: %.3f s median of %d (best %.3f s), %ld rows\n", d, rounds,
                    *std::min_element(directTimes.begin(), directTimes.end()), direct.rows);
        std::printf("time inside the server, by method (all %d timed roads and the warm-up):\n", rounds);
        for (const auto& [id, t] : tally)
            std::printf("  DISPID %3ld: %7ld calls, %.3f s\n", static_cast<long>(id), t.calls, t.seconds);
        std::printf("ratio gateway / direct: %.2f\n", g / d);
        std::printf("peak memory (VmHWM) %s: %ld kB (resident before the road: %ld kB)\n",
                    peakReset ? "during the road" : "of the process", peak, rssBefore);
        std::printf("targets: road within 1 s: %s; within 3 x the direct read: %s\n", g <= 1.0 ? "met" : "MISSED",
                    g <= 3.0 * d ? "met" : "MISSED");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_queries: %s\n", e.what());
        if (keep.empty())
            std::filesystem::remove_all(dir);
        return 1;
    }
    if (keep.empty())
        std::filesystem::remove_all(dir);
    return 0;
}
