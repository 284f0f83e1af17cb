// The board's query road through the gateway against the ERP server: the
// engineers of the selection's centre ("ALL"), then the orders of each
// engineer with one board line read per order, as the orders-by-employee
// loader runs it. Beside it, written straight against SQLite with prepared
// statements on the same file:
//   - the bare limit: the same reads (the engineers, the keys of each
//     engineer's orders, each order's board-line row by its key), each
//     statement on its own and every value copied out, as a client would;
//   - the lean floor: the same reads in one read transaction, nothing
//     copied (the values are looked at where SQLite holds them);
//   - the one-statement-per-engineer floor: each engineer's board lines
//     read by one statement, in one read transaction, nothing copied.
// The floors are what no road that makes these reads can beat; the road's
// ratio to each is printed.
//
// For each size the demo database is made first (the first company's
// engineers with 20 orders each); then a fresh process connects and runs
// every road, the first run of each and the median of the warm runs after
// it, and reports the peak memory of that process.
//
//   bench_queries [--orders N]... [--rounds N] [--keep FOLDER]
//   bench_queries --road DATABASE [--rounds N]   the roads on an existing demo database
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
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCompany = 100;
constexpr const char* kPassword = "bench passphrase, not a secret";

long g_frameworkCalls = 0;

// The framework as the server makes it, with every call counted.
class CountingFramework : public com::DispatchObject {
public:
    explicit CountingFramework(com::Ptr<com::IDispatch> inner) : m_inner(std::move(inner)) {}
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override
    {
        ++g_frameworkCalls;
        return m_inner->Invoke(id, args, resultType, result);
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
    // Binds column `i` of `row`'s current row where SQLite holds it: valid
    // until `row` steps again.
    Stmt& bindColumnOf(const Stmt& row, int i)
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(row.m_s, i));
        sqlite3_bind_text(m_s, m_next++, p, sqlite3_column_bytes(row.m_s, i), SQLITE_STATIC);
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
    // Integers are written here, as the server writes them, so that SQLite
    // keeps no text copy of them in the row.
    std::string text(int i) const
    {
        if (sqlite3_column_type(m_s, i) == SQLITE_INTEGER) {
            char digits[24];
            return std::string(digits, std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(m_s, i)).ptr);
        }
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(m_s, i))) : std::string();
    }
    long long integer(int i) const { return sqlite3_column_int64(m_s, i); }
    // Looks at every column of the current row as the server reads it
    // (integers as numbers, the rest where SQLite holds the text) without
    // copying anything; returns the bytes seen.
    long look() const
    {
        long bytes = 0;
        for (int i = 0, n = sqlite3_column_count(m_s); i < n; ++i) {
            if (sqlite3_column_type(m_s, i) == SQLITE_INTEGER)
                bytes += sqlite3_column_int64(m_s, i) != 0;
            else if (sqlite3_column_text(m_s, i))
                bytes += sqlite3_column_bytes(m_s, i);
        }
        return bytes;
    }

private:
    sqlite3_stmt* m_s = nullptr;
    int m_next = 1;
};

// ---------------------------------------------------------------------------
// The roads

struct RoadResult {
    double seconds = 0;
    long rows = 0;  // engineers + orders read
    long calls = 0;
    long bytes = 0;  // what the floors looked at, so that nothing is left out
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

// A floor: in one read transaction, the engineers, and for each the rows
// that `readOrders` reads for that engineer's orders, nothing copied.
template <class ReadOrders> RoadResult Floor(Db& db, ReadOrders readOrders)
{
    RoadResult r;
    const auto t0 = Clock::now();
    Stmt engineers(db, erpserver::EmployeeShort().select() + " WHERE e.company = ?1 ORDER BY e.code");
    db.exec("BEGIN");
    engineers.reset().bind(kCompany);
    while (engineers.step()) {
        r.bytes += engineers.look();
        ++r.rows;
        readOrders(engineers, r);
    }
    engineers.reset();
    db.exec("COMMIT");
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

// The bare limit's reads in one read transaction, with nothing copied: each
// key is bound where the statement that found it holds it.
RoadResult LeanFloor(Db& db)
{
    Stmt numbers(db, "SELECT o.number FROM orders o WHERE o.company = ?1 AND o.engineer = ?2 ORDER BY o.number");
    Stmt line(db, erpserver::OrderBoardLine().select() + " WHERE o.company = ?1 AND o.number = ?2");
    return Floor(db, [&](const Stmt& engineer, RoadResult& r) {
        numbers.reset().bind(kCompany).bindColumnOf(engineer, 0);
        while (numbers.step()) {
            line.reset().bind(kCompany).bindColumnOf(numbers, 0);
            if (line.step()) {
                r.bytes += line.look();
                ++r.rows;
            }
        }
        line.reset();
        numbers.reset();
    });
}

// The same rows and columns with one statement per engineer: the board lines
// of the engineer's orders in order-number order, nothing copied.
RoadResult PerEngineerFloor(Db& db)
{
    Stmt lines(db,
               erpserver::OrderBoardLine().select() + " WHERE o.company = ?1 AND o.engineer = ?2 ORDER BY o.number");
    return Floor(db, [&](const Stmt& engineer, RoadResult& r) {
        lines.reset().bind(kCompany).bindColumnOf(engineer, 0);
        while (lines.step()) {
            r.bytes += lines.look();
            ++r.rows;
        }
        lines.reset();
    });
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The first run and the warm runs after it.
struct Runs {
    RoadResult first;
    std::vector<double> warm;
    RoadResult last;
    double median() const { return Median(warm); }
    double best() const { return *std::min_element(warm.begin(), warm.end()); }
};

template <class Road> Runs Time(int rounds, Road road)
{
    Runs runs;
    runs.first = road();
    for (int i = 0; i < rounds; ++i) {
        runs.last = road();
        runs.warm.push_back(runs.last.seconds);
    }
    return runs;
}

void PrintRuns(const char* name, const Runs& runs, int rounds)
{
    std::printf("  %s: first run %.3f s, warm %.3f s median of %d (best %.3f s); %ld rows\n", name, runs.first.seconds,
                runs.median(), rounds, runs.best(), runs.last.rows);
}

// Every road on the database at `path`, in this process.
int RunRoads(const std::string& path, int rounds)
{
    const long rssStart = bench::StatusKb("VmRSS:");
    setenv("DORVANE_ERP_DATABASE", path.c_str(), 1);
    erpserver::RegisterClasses();
    com::RegisterClass(dorvane::erpclass::Framework, [] {
        return com::Ptr<com::IUnknown>(
            com::MakeObject<CountingFramework>(com::Ptr<com::IDispatch>(com::MakeObject<erpserver::CErpFramework>())));
    });
    const CSessionContext context = BoardContext();
    if (!ErpConnect(context))
        throw std::runtime_error("connecting to the ERP failed");
    const Runs gateway = Time(rounds, [&] { return GatewayRoad(context); });
    ErpDisconnect();
    erpserver::UnregisterClasses();
    Db db(path);
    const Runs direct = Time(rounds, [&] { return DirectRoad(db); });
    const Runs lean = Time(rounds, [&] { return LeanFloor(db); });
    const Runs perEngineer = Time(rounds, [&] { return PerEngineerFloor(db); });
    const long peak = bench::StatusKb("VmHWM:");

    std::printf("  gateway road: first run %.3f s, warm %.3f s median of %d (best %.3f s); %ld rows, %ld framework "
                "calls a run\n",
                gateway.first.seconds, gateway.median(), rounds, gateway.best(), gateway.last.rows, gateway.last.calls);
    PrintRuns("bare SQLite limit", direct, rounds);
    PrintRuns("lean floor (one read transaction, nothing copied)", lean, rounds);
    PrintRuns("one-statement-per-engineer floor", perEngineer, rounds);
    const double ratio = gateway.median() / direct.median();
    const double leanRatio = gateway.median() / lean.median();
    std::printf("  ratio gateway / bare limit: %.2f warm (first runs: %.2f)\n", ratio,
                gateway.first.seconds / direct.first.seconds);
    std::printf("  ratio gateway / lean floor: %.2f warm (first runs: %.2f)\n", leanRatio,
                gateway.first.seconds / lean.first.seconds);
    std::printf("  ratio gateway / one-statement-per-engineer floor: %.2f warm (first runs: %.2f)\n",
                gateway.median() / perEngineer.median(), gateway.first.seconds / perEngineer.first.seconds);
    std::printf("  peak memory of the process (VmHWM): %ld kB (resident at its start: %ld kB)\n", peak, rssStart);
    std::printf("  targets: within 3 x the bare limit: %s; within 1.5 x the lean floor: %s; 100,000 orders within 1 s: "
                "%s\n",
                ratio <= 3.0 ? "met" : "MISSED", leanRatio <= 1.5 ? "met" : "MISSED",
                gateway.last.rows < 100000 ? "n/a at this size"
                : gateway.median() <= 1.0  ? "met"
                                           : "MISSED");
    const long rows = gateway.last.rows;
    return rows == direct.last.rows && rows == lean.last.rows && rows == perEngineer.last.rows ? 0 : 1;
}

// Makes the demo database for about `orders` orders of the first company.
void MakeDatabase(const std::string& path, int orders)
{
    // Each step of the scale adds 40 engineers with 20 orders each.
    const int scale = std::max(1, (orders + 799) / 800);
    std::istringstream none;
    std::istringstream password(std::string(kPassword) + "\n");
    std::ostringstream out, err;
    const auto t0 = Clock::now();
    if (erpserver::RunAdminTool(
            {"--database", path, "init", "--demo", "--scale", std::to_string(scale), "--now", "2026-03-02"}, none, out,
            err) != 0 ||
        erpserver::RunAdminTool({"--database", path, "user", "add", "planner", "--company", std::to_string(kCompany)},
                                password, out, err) != 0)
        throw std::runtime_error("setting up the database failed: " + err.str());
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const Db db(path);
    Stmt count(db, "SELECT (SELECT COUNT(*) FROM employees WHERE company = ?1),"
                   " (SELECT COUNT(*) FROM orders WHERE company = ?1 AND engineer <> '')");
    count.reset().bind(kCompany).step();
    std::printf("%lld orders of %lld engineers (demo at scale %d, made in %.1f s in %s):\n", count.integer(1),
                count.integer(0), scale, seconds, path.c_str());
}

std::string ArgText(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = std::max(1, bench::ArgValue(argc, argv, "--rounds", 5));
    try {
        if (const std::string road = ArgText(argc, argv, "--road"); !road.empty())
            return RunRoads(road, rounds);

        std::vector<int> sizes;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], "--orders") == 0)
                sizes.push_back(std::atoi(argv[i + 1]));
        if (sizes.empty())
            sizes = {20000, 100000};
        const std::string keep = ArgText(argc, argv, "--keep");
        char pattern[] = "/tmp/bench_queries.XXXXXX";
        const std::filesystem::path dir =
            keep.empty() ? std::filesystem::path(mkdtemp(pattern) ? pattern : "") : std::filesystem::path(keep);
        if (dir.empty())
            throw std::runtime_error("no temporary folder");
        std::filesystem::create_directories(dir);
        int failures = 0;
        for (int orders : sizes) {
            const std::string path = (dir / ("erp-" + std::to_string(orders) + ".sqlite")).string();
            if (!std::filesystem::exists(path))
                MakeDatabase(path, orders);
            else
                std::printf("%s (kept):\n", path.c_str());
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                const std::string n = std::to_string(rounds);
                execl("/proc/self/exe", argv[0], "--road", path.c_str(), "--rounds", n.c_str(),
                      static_cast<char*>(nullptr));
                std::perror("bench_queries: exec");
                _exit(127);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failures;
        }
        if (keep.empty())
            std::filesystem::remove_all(dir);
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_queries: %s\n", e.what());
        return 1;
    }
}
