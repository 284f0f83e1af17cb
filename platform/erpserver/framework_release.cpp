// The release lists and the releases: orders and activities offered for
// release, the release of an order (with or without overwriting the
// engineers of its activities), the emergency release with the engineer
// paged where the configuration allows it, and the detailed planning run
// that releases one activity.
//
// Every release runs in one transaction; a refusal writes its reason into
// the text holder and changes nothing.
#include "answers.h"
#include "framework.h"
#include "holders.h"
#include "methodsupport.h"
#include "planning.h"
#include "store.h"

namespace erpserver {

using com::Args;
using com::Variant;
using com::VT_BSTR;
using com::VT_DISPATCH;
using com::VT_I4;

namespace {

constexpr com::DISPID kListReleaseOrders = 108;
constexpr com::DISPID kListReleaseActivities = 106;
constexpr com::DISPID kReleaseOrder = 116;
constexpr com::DISPID kReleaseOrderPlain = 114;
constexpr com::DISPID kReleaseEmergencyOrder = 112;
constexpr com::DISPID kReleaseActivity = 2;
constexpr com::DISPID kGetOrder = 72;
constexpr com::DISPID kGetActivity = 44;

// Orders offered for release: free or planned, with an engineer and a
// planned start, in the centre ("ALL" for every one), meeting the dates.
constexpr const char* kOfferedOrders =
    " WHERE o.company = ?1 AND o.status IN (5, 10) AND o.engineer <> '' AND o.planned_start > 0"
    " AND (?2 OR o.service_center = ?3) AND o.planned_start <= ?5 AND MAX(o.planned_start, o.planned_finish) >= ?4";

// Activities offered for release: free or planned activities of released
// orders, with an engineer and a planned start. The start is written
// "+a.planned_start" so that the count reads the company's activities in
// key order rather than skipping through every engineer's by start, which
// takes about three times as long even for a range of a few weeks.
constexpr const char* kActivitiesWithOrders =
    " FROM activities a JOIN orders o ON o.company = a.company AND o.number = a.order_number";
constexpr const char* kOfferedActivities =
    " WHERE a.company = ?1 AND o.status = 15 AND a.status IN (5, 10) AND a.engineer <> '' AND +a.planned_start > 0"
    " AND (?2 OR o.service_center = ?3) AND +a.planned_start <= ?5 AND MAX(a.planned_start, a.planned_finish) >= ?4";

void BindReleaseFilter(Statement& q, int company, const std::string& centre, std::int32_t from, std::int32_t to)
{
    q.bind(1, company).bind(2, IsAll(centre)).bind(3, Code(centre)).bind(4, from).bind(5, to);
}

// The number of lines of a release list, worked out at its first page: the
// pages after it answer the same number. The filter names the list's lines.
int ReleaseCount(CErpFramework& fw, com::DISPID list, bool firstPage, const std::string& countSql, int company,
                 const std::string& centre, std::int32_t from, std::int32_t to)
{
    const std::string filter =
        std::to_string(company) + '\x01' + centre + '\x01' + std::to_string(from) + '\x01' + std::to_string(to);
    return fw.listCount(list, firstPage, filter, [&] {
        Statement& q = fw.store()->prepare(countSql);
        BindReleaseFilter(q, company, centre, from, to);
        q.step();
        const int n = q.columnInt(0);
        q.clear();
        return n;
    });
}

// The statements of one release list's pages: the first page, and a page
// after a restart key, which starts past the key as an index range so that
// each page reads on from where the one before ended. Each comes with the
// list's keys alone, and with the whole answer of each line's single read
// before them, read ahead for the single reads that follow the page.
struct PageStatements {
    std::string sql[2][2];  // [first page][lines read ahead]

    PageStatements(const std::string& keys, const AnswerLayout& lines, const std::string& from,
                   const std::string& where, const std::string& after, const std::string& order)
    {
        for (int first = 0; first < 2; ++first)
            for (int ahead = 0; ahead < 2; ++ahead)
                sql[first][ahead] = (ahead ? lines.selectWith(keys) : "SELECT " + keys + from) + where +
                                    (first ? std::string() : after) + order;
    }
    const std::string& of(bool first, bool ahead) const { return sql[first ? 1 : 0][ahead ? 1 : 0]; }
};

// Answers how many orders the list holds in all (counted at the first
// page); a page of order numbers goes into the answer holder. In a shared
// read the page's orders are read whole with it, for the calls of GetOrder
// that follow.
Variant ListReleaseOrders(CErpFramework& fw, const Args& a)
{
    const auto& more = a[3].dispatch();
    const auto& answer = a[7].dispatch();
    RequireHolder(answer);
    RequireHolder(more);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string centre = a[4].bstr();
    static const std::string kCount = std::string("SELECT count(*) FROM orders o") + kOfferedOrders;
    const int total =
        ReleaseCount(fw, kListReleaseOrders, a[0].i4() != 0, kCount, company, centre, a[5].i4(), a[6].i4());
    const int pageSize = PageSize();
    const std::uint64_t read = store->sharedRead();
    const AnswerLayout& whole = OrderFullAnswer();
    static const PageStatements kPages("o.number", whole, " FROM orders o", kOfferedOrders, " AND o.number > ?7",
                                       " ORDER BY o.number LIMIT ?8");
    Statement& q = store->prepare(kPages.of(a[0].i4() != 0, read != 0));
    BindReleaseFilter(q, company, centre, a[5].i4(), a[6].i4());
    q.bind(7, Code(a[1].bstr())).bind(8, pageSize + 1);
    const int numberColumn = read != 0 ? static_cast<int>(whole.count()) : 0;
    CErpFramework::ReadAhead orders{kGetOrder, read, company, {}, 0};
    const Page page = CollectPage(q, pageSize, [&](const Statement& row, std::string& out) {
        row.appendColumnText(numberColumn, out);
        if (read != 0)
            orders.answers.emplace_back(row.columnText(numberColumn), whole.format(row));
    });
    AnswerPage(answer, more, page);
    fw.setReadAhead(std::move(orders));
    return Variant::I4(total);
}

// The same for activities: records "order 0x02 line", read whole with the
// page for the calls of GetActivity that follow.
Variant ListReleaseActivities(CErpFramework& fw, const Args& a)
{
    const auto& more = a[5].dispatch();
    const auto& answer = a[9].dispatch();
    RequireHolder(answer);
    RequireHolder(more);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string centre = a[6].bstr();
    static const std::string kCount = std::string("SELECT count(*)") + kActivitiesWithOrders + kOfferedActivities;
    const int total =
        ReleaseCount(fw, kListReleaseActivities, a[0].i4() != 0, kCount, company, centre, a[7].i4(), a[8].i4());
    const int pageSize = PageSize();
    const std::uint64_t read = store->sharedRead();
    const AnswerLayout& whole = ActivityFullAnswer();
    static const PageStatements kPages("a.order_number, a.line", whole, kActivitiesWithOrders, kOfferedActivities,
                                       " AND (a.order_number, a.line) > (?7, ?8)",
                                       " ORDER BY a.order_number, a.line LIMIT ?9");
    Statement& q = store->prepare(kPages.of(a[0].i4() != 0, read != 0));
    BindReleaseFilter(q, company, centre, a[7].i4(), a[8].i4());
    q.bind(7, Code(a[1].bstr())).bind(8, a[2].i4()).bind(9, pageSize + 1);
    const int orderColumn = read != 0 ? static_cast<int>(whole.count()) : 0;
    CErpFramework::ReadAhead activities{kGetActivity, read, company, {}, 0};
    const Page page = CollectPage(q, pageSize, [&](const Statement& row, std::string& out) {
        row.appendColumnText(orderColumn, out);
        out += kFieldSeparator;
        row.appendColumnText(orderColumn + 1, out);
        if (read != 0)
            activities.answers.emplace_back(ActivityKey(row.columnText(orderColumn), row.columnInt(orderColumn + 1)),
                                            whole.format(row));
    });
    AnswerPage(answer, more, page);
    fw.setReadAhead(std::move(activities));
    return Variant::I4(total);
}

// The order goes to the engineer with its times and becomes released; its
// open activities without an engineer (with `overwrite`, all of them) go to
// that engineer, and free ones become planned, ready for their own release.
Variant ReleaseOrder(CErpFramework& fw, const Args& a, bool overwrite, const com::Ptr<com::IDispatch>& text)
{
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    const std::int64_t start = a[2].i4();
    const std::int64_t finish = a[3].i4();
    return store->transaction([&] {
        const auto refuse = [&](const std::string& reason) {
            WriteText(text, reason);
            return Variant::I4(0);
        };
        const auto order = FindOrderRow(*store, company, number);
        if (!order)
            return refuse("Order " + number + " does not exist.");
        if (order->status != kStatusFree && order->status != kStatusPlanned)
            return refuse("Order " + number + " is " + StatusText(*store, 1, order->status) +
                          "; only free and planned orders can be released.");
        if (order->blocked)
            return refuse("Order " + number + " is blocked.");
        if (auto problem = EngineerProblem(*store, company, engineer, OrderName(number)))
            return refuse(*problem);
        if (auto problem = IntervalProblem(OrderName(number), start, finish, 0, 0))
            return refuse(*problem);
        std::vector<ActivityRow> taken;
        for (const ActivityRow& activity : ActivitiesOfOrder(*store, company, number))
            if (activity.status < kStatusCompleted &&
                (overwrite || activity.engineer.empty() || activity.engineer == engineer))
                taken.push_back(activity);
        if (auto missing = MissingSkill(*store, company, engineer, taken))
            return refuse(*missing);

        store
            ->prepare("UPDATE orders SET status = 15, engineer = ?3, planned_start = ?4, planned_finish = ?5"
                      " WHERE company = ?1 AND number = ?2")
            .bind(1, company)
            .bind(2, number)
            .bind(3, engineer)
            .bind(4, start)
            .bind(5, finish)
            .run();
        store
            ->prepare("UPDATE activities SET engineer = CASE WHEN ?3 OR engineer = '' THEN ?4 ELSE engineer END,"
                      " status = CASE WHEN status = 5 THEN 10 ELSE status END"
                      " WHERE company = ?1 AND order_number = ?2 AND status < 20")
            .bind(1, company)
            .bind(2, number)
            .bind(3, overwrite)
            .bind(4, engineer)
            .run();
        return Variant::I4(1);
    });
}

// A free emergency order is released at once with all its activities.
// Answers 1 when the engineer was paged, 0 when the configuration allows
// no paging, -1 when the order was not released; the text says which.
Variant ReleaseEmergencyOrder(CErpFramework& fw, const Args& a)
{
    const auto& text = a[4].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    const std::int64_t start = a[2].i4();
    const std::int64_t finish = a[3].i4();
    return store->transaction([&] {
        const auto refuse = [&](const std::string& reason) {
            WriteText(text, reason);
            return Variant::I4(-1);
        };
        const auto order = FindOrderRow(*store, company, number);
        if (!order)
            return refuse("Order " + number + " does not exist.");
        if (!order->emergency || order->status != kStatusFree)
            return refuse("Order " + number + " is not a free emergency order.");
        if (auto problem = EngineerProblem(*store, company, engineer, OrderName(number)))
            return refuse(*problem);
        if (auto problem = IntervalProblem(OrderName(number), start, finish, 0, 0))
            return refuse(*problem);

        store
            ->prepare("UPDATE orders SET status = 15, engineer = ?3, planned_start = ?4, planned_finish = ?5"
                      " WHERE company = ?1 AND number = ?2")
            .bind(1, company)
            .bind(2, number)
            .bind(3, engineer)
            .bind(4, start)
            .bind(5, finish)
            .run();
        store
            ->prepare("UPDATE activities SET engineer = ?3, status = 15"
                      " WHERE company = ?1 AND order_number = ?2 AND status < 20")
            .bind(1, company)
            .bind(2, number)
            .bind(3, engineer)
            .run();

        Statement& q = store->prepare("SELECT page_allowed FROM configurations WHERE company = ?1 AND code = ?2");
        q.bind(1, company).bind(2, order->configuration);
        const bool pageAllowed = q.step() && q.columnInt(0) != 0;
        q.clear();
        const std::string released = "Emergency order " + number + " is released to engineer " + engineer;
        if (!pageAllowed) {
            WriteText(text, released + "; configuration " + order->configuration +
                                " allows no paging, so tell the engineer by phone.");
            return Variant::I4(0);
        }
        const std::string message = "Emergency order " + number + " at configuration " + order->configuration +
                                    ", start " + TimeText(start) + ".";
        store
            ->prepare("INSERT INTO engineer_pages (company, order_number, engineer, message) VALUES (?1, ?2, ?3, ?4)"
                      " ON CONFLICT (company, order_number) DO UPDATE SET engineer = ?3, message = ?4")
            .bind(1, company)
            .bind(2, number)
            .bind(3, engineer)
            .bind(4, message)
            .run();
        WriteText(text, released + "; the engineer has been paged.");
        return Variant::I4(1);
    });
}

// The detailed planning run of one activity of a released order: the
// engineer must hold the activity's skills; the activity becomes released
// with its engineer and times.
Variant ReleaseActivity(CErpFramework& fw, const Args& a)
{
    const auto& text = a[5].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const int line = a[1].i4();
    const std::string engineer = Code(a[2].bstr());
    const std::int64_t start = a[3].i4();
    const std::int64_t finish = a[4].i4();
    const std::string item = ActivityName(number, line);
    return store->transaction([&] {
        const auto refuse = [&](const std::string& reason) {
            WriteText(text, reason);
            return Variant::I4(0);
        };
        const auto activity = FindActivityRow(*store, company, number, line);
        if (!activity)
            return refuse(Capital(item) + " does not exist.");
        if (activity->status != kStatusFree && activity->status != kStatusPlanned)
            return refuse(Capital(item) + " is already " + StatusText(*store, 1, activity->status) + ".");
        const auto order = FindOrderRow(*store, company, number);
        if (!order || order->status != kStatusReleased)
            return refuse("Order " + number + " is not released; release the order before its activities.");
        if (order->blocked)
            return refuse("Order " + number + " is blocked.");
        if (auto problem = EngineerProblem(*store, company, engineer, item))
            return refuse(*problem);
        if (auto problem = IntervalProblem(item, start, finish, 0, 0))
            return refuse(*problem);
        if (auto missing = MissingSkill(*store, company, engineer, {*activity}))
            return refuse(*missing);
        store
            ->prepare("UPDATE activities SET status = 15, engineer = ?4, planned_start = ?5, planned_finish = ?6"
                      " WHERE company = ?1 AND order_number = ?2 AND line = ?3")
            .bind(1, company)
            .bind(2, number)
            .bind(3, line)
            .bind(4, engineer)
            .bind(5, start)
            .bind(6, finish)
            .run();
        return Variant::I4(1);
    });
}

}  // namespace

void registerReleaseMethods(CErpFramework& fw)
{
    // 108: I4 first, BSTR restart order, T unused, N more, BSTR centre, I4
    // from, I4 to, T answer -> the number of orders listed in all.
    fw.addReadAheadMethod(kListReleaseOrders,
                          {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                          [&fw](const Args& a) { return ListReleaseOrders(fw, a); });
    // 106: I4 first, BSTR restart order, I4 restart line, T unused, N unused,
    // N more, BSTR centre, I4 from, I4 to, T answer.
    fw.addReadAheadMethod(
        kListReleaseActivities,
        {VT_I4, VT_BSTR, VT_I4, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
        [&fw](const Args& a) { return ListReleaseActivities(fw, a); });
    // 116: BSTR order, BSTR engineer, I4 start, I4 finish, I4 overwrite, T reason.
    fw.addWriteMethod(kReleaseOrder, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(
                          5, 0, [&fw](const Args& a) { return ReleaseOrder(fw, a, a[4].i4() != 0, a[5].dispatch()); }));
    // 114: BSTR order, BSTR engineer, I4 start, I4 finish, T reason.
    fw.addWriteMethod(
        kReleaseOrderPlain, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
        RefusingStoreFailures(4, 0, [&fw](const Args& a) { return ReleaseOrder(fw, a, false, a[4].dispatch()); }));
    // 112: BSTR order, BSTR engineer, I4 start, I4 finish, T answer.
    fw.addWriteMethod(kReleaseEmergencyOrder, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(4, -1, [&fw](const Args& a) { return ReleaseEmergencyOrder(fw, a); }));
    // 2: BSTR order, I4 line, BSTR engineer, I4 start, I4 finish, T reason.
    fw.addWriteMethod(kReleaseActivity, {VT_BSTR, VT_I4, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(5, 0, [&fw](const Args& a) { return ReleaseActivity(fw, a); }));
}

}  // namespace erpserver
