// The board's queries: the orders of an engineer or a configuration, the
// activities of an engineer, the planned activities of a configuration, and
// the single reads of order, activity, planned activity and engineer.
#include "answers.h"
#include "framework.h"
#include "holders.h"
#include "methodsupport.h"
#include "store.h"

#include <limits>

namespace erpserver {

using com::Args;
using com::Variant;
using com::VT_BSTR;
using com::VT_DISPATCH;
using com::VT_I4;

namespace {

constexpr com::DISPID kListOrdersOfEmployee = 76;
constexpr com::DISPID kListOrdersOfConfiguration = 74;
constexpr com::DISPID kListActivitiesOfEmployee = 42;
constexpr com::DISPID kListPlannedActivitiesOfConfiguration = 80;
constexpr com::DISPID kGetOrderBoardLine = 90;
constexpr com::DISPID kGetActivityBoardLine = 88;
constexpr com::DISPID kGetOrder = 72;
constexpr com::DISPID kGetActivity = 44;
constexpr com::DISPID kGetPlannedActivity = 82;
constexpr com::DISPID kGetServiceEmployee = 96;

// The order statuses of the seven selection flags, in argument order.
constexpr std::initializer_list<int> kOrderStatuses = {5, 10, 15, 20, 23, 25, 35};
constexpr std::initializer_list<int> kPlannedStatuses = {5, 10, 15};

// The blocked-orders choice: 1 yes, anything else no.
bool BlockedWanted(const Variant& v)
{
    return v.i4() == 1;
}

// An item is in the date range when its planned interval meets it.
#define MEETS_RANGE(t, from, to)                                                                                       \
    "(" t ".planned_start <= " to " AND MAX(" t ".planned_start, " t ".planned_finish) >= " from ")"

// Writes a single read's answer; an unknown key answers 0 and leaves the
// holder as it was.
Variant AnswerOne(Statement& q, const AnswerLayout& layout, const com::Ptr<com::IDispatch>& answer)
{
    if (!q.step())
        return Variant::I4(0);
    const std::string text = layout.format(q);
    q.clear();
    WriteText(answer, text);
    return Variant::I4(1);
}

// The configuration bounds and the dates are written "+column" so that the
// planner keeps to the engineer's index in order-number order: neither
// scanning the company's orders by configuration whenever the range is
// open, nor taking the engineer's orders by start (a range that the start
// bounds only from above) and sorting them.
// The board line of each order is read with the list, in the same read,
// for the calls of GetOrderBoardLine that follow it, up to this many.
constexpr std::size_t kBoardLinesReadAhead = 2000;

Variant ListOrdersOfEmployee(CErpFramework& fw, const Args& a)
{
    // Argument 4 is a constant: there is no holder to report more orders
    // through, so the whole list goes out in one answer.
    const auto& answer = a[17].dispatch();
    RequireHolder(answer);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    // Outside a shared read a later call would read again: the numbers
    // alone are read.
    const std::uint64_t read = store->sharedRead();
    const AnswerLayout& line = OrderBoardLine();
    static const std::string kWhere =
        " WHERE o.company = ?1 AND o.engineer = ?2 AND (?3 <> 0 OR o.number > ?4)"
        " AND +o.configuration >= ?5 AND (?6 OR +o.configuration <= ?7) AND " MEETS_RANGE(
            "+o", "?8",
            "?9") " AND instr(?10, ',' || o.status || ',') > 0 AND (o.blocked = 0 OR ?11) ORDER BY o.number";
    static const std::string kNumbers = "SELECT o.number FROM orders o" + kWhere;
    static const std::string kWithLines = line.selectWith("o.number") + kWhere;
    Statement& q = store->prepare(read != 0 ? kWithLines : kNumbers);
    const CodeRange configurations = MakeRange(a[5].bstr(), a[6].bstr());
    q.bind(1, company).bind(2, Code(a[4].bstr())).bind(3, a[0].i4()).bind(4, Code(a[1].bstr()));
    q.bind(5, configurations.low).bind(6, configurations.highOpen).bind(7, configurations.high);
    q.bind(8, a[7].i4()).bind(9, a[8].i4());
    q.bind(10, WantedStatuses(a, 9, kOrderStatuses)).bind(11, BlockedWanted(a[16]));
    const int numberColumn = read != 0 ? static_cast<int>(line.count()) : 0;
    CErpFramework::ReadAhead lines{kGetOrderBoardLine, read, company, {}, 0};
    const Page page = CollectPage(q, std::numeric_limits<int>::max(), [&](const Statement& row, std::string& out) {
        row.appendColumnText(numberColumn, out);
        if (read != 0 && lines.answers.size() < kBoardLinesReadAhead)
            lines.answers.emplace_back(row.columnText(numberColumn), line.format(row));
    });
    WriteText(answer, page.answer);
    fw.setReadAhead(std::move(lines));
    return Variant::I4(1);
}

Variant ListOrdersOfConfiguration(CErpFramework& fw, const Args& a)
{
    const auto& more = a[3].dispatch();
    const auto& answer = a[17].dispatch();
    RequireHolder(answer);
    RequireHolder(more);
    const int company = RequireCompany(fw);
    const int pageSize = PageSize();
    Statement& q = fw.store()->prepare(
        "SELECT o.number FROM orders o WHERE o.company = ?1 AND o.configuration = ?2 AND (?3 <> 0 OR o.number > ?4)"
        " AND (?5 OR o.service_center = ?6) AND (?7 OR o.service_area = ?8)"
        " AND instr(?9, ',' || o.status || ',') > 0 AND (o.blocked = 0 OR ?10) AND " MEETS_RANGE(
            "o", "?11", "?12") " ORDER BY o.number LIMIT ?13");
    q.bind(1, company).bind(2, Code(a[4].bstr())).bind(3, a[0].i4()).bind(4, Code(a[1].bstr()));
    q.bind(5, IsAll(a[5].bstr())).bind(6, Code(a[5].bstr())).bind(7, IsAll(a[6].bstr())).bind(8, Code(a[6].bstr()));
    q.bind(9, WantedStatuses(a, 7, kOrderStatuses)).bind(10, BlockedWanted(a[14]));
    q.bind(11, a[15].i4()).bind(12, a[16].i4()).bind(13, pageSize + 1);
    const Page page =
        CollectPage(q, pageSize, [](const Statement& row, std::string& out) { row.appendColumnText(0, out); });
    AnswerPage(answer, more, page);
    return Variant::I4(1);
}

Variant ListActivitiesOfEmployee(CErpFramework& fw, const Args& a)
{
    const auto& more = a[5].dispatch();
    const auto& answer = a[18].dispatch();
    RequireHolder(answer);
    RequireHolder(more);
    const int company = RequireCompany(fw);
    const int pageSize = PageSize();
    Statement& q = fw.store()->prepare(
        "SELECT a.order_number, a.line FROM activities a WHERE a.company = ?1 AND a.engineer = ?2"
        " AND (?3 <> 0 OR (a.order_number, a.line) > (?4, ?5))"
        " AND +a.configuration >= ?6 AND (?7 OR +a.configuration <= ?8) AND " MEETS_RANGE(
            "a", "?9", "?10") " AND instr(?11, ',' || a.status || ',') > 0 ORDER BY a.order_number, a.line LIMIT ?12");
    const CodeRange configurations = MakeRange(a[7].bstr(), a[8].bstr());
    q.bind(1, company).bind(2, Code(a[6].bstr())).bind(3, a[0].i4()).bind(4, Code(a[1].bstr())).bind(5, a[2].i4());
    q.bind(6, configurations.low).bind(7, configurations.highOpen).bind(8, configurations.high);
    q.bind(9, a[9].i4()).bind(10, a[10].i4()).bind(11, WantedStatuses(a, 11, kOrderStatuses)).bind(12, pageSize + 1);
    const Page page = CollectPage(q, pageSize, [](const Statement& row, std::string& out) {
        row.appendColumnText(0, out);
        out += kFieldSeparator;
        row.appendColumnText(1, out);
    });
    AnswerPage(answer, more, page);
    return Variant::I4(1);
}

Variant ListPlannedActivitiesOfConfiguration(CErpFramework& fw, const Args& a)
{
    const auto& more = a[7].dispatch();
    const auto& answer = a[13].dispatch();
    RequireHolder(answer);
    RequireHolder(more);
    const int company = RequireCompany(fw);
    const int pageSize = PageSize();
    const AnswerLayout& layout = PlannedActivityKeyRecord();
    Statement& q = fw.store()->prepare(
        layout.select() + " WHERE p.company = ?1 AND p.configuration = ?2"
                          " AND (?3 <> 0 OR (p.configuration, p.activity, p.activity_number) > (?4, ?5, ?6))"
                          " AND (?7 OR p.service_center = ?8) AND instr(?9, ',' || p.status || ',') > 0"
                          " ORDER BY p.configuration, p.activity, p.activity_number LIMIT ?10");
    q.bind(1, company).bind(2, Code(a[8].bstr())).bind(3, a[0].i4());
    q.bind(4, Code(a[1].bstr())).bind(5, Code(a[2].bstr())).bind(6, a[3].i4());
    q.bind(7, IsAll(a[9].bstr())).bind(8, Code(a[9].bstr()));
    q.bind(9, WantedStatuses(a, 10, kPlannedStatuses)).bind(10, pageSize + 1);
    const Page page =
        CollectPage(q, pageSize, [&layout](const Statement& row, std::string& out) { layout.append(row, out); });
    AnswerPage(answer, more, page);
    return Variant::I4(1);
}

#undef MEETS_RANGE

// The single reads of an order or an activity: the answer a list read
// ahead for this call when there is one, else read now.
Variant GetOrder(CErpFramework& fw, com::DISPID method, const Args& a, const AnswerLayout& layout)
{
    const auto& answer = a[1].dispatch();
    RequireHolder(answer);
    const int company = RequireCompany(fw);
    const std::string number = Code(a[0].bstr());
    if (auto text = fw.takeReadAhead(method, company, number)) {
        WriteText(answer, *text);
        return Variant::I4(1);
    }
    Statement& q = fw.store()->prepare(layout.select() + " WHERE o.company = ?1 AND o.number = ?2");
    q.bind(1, company).bind(2, number);
    return AnswerOne(q, layout, answer);
}

Variant GetActivity(CErpFramework& fw, com::DISPID method, const Args& a, const AnswerLayout& layout)
{
    const auto& answer = a[2].dispatch();
    RequireHolder(answer);
    const int company = RequireCompany(fw);
    const std::string number = Code(a[0].bstr());
    const std::int32_t line = LeadingNumber(a[1].bstr());
    if (auto text = fw.takeReadAhead(method, company, ActivityKey(number, line))) {
        WriteText(answer, *text);
        return Variant::I4(1);
    }
    Statement& q =
        fw.store()->prepare(layout.select() + " WHERE a.company = ?1 AND a.order_number = ?2 AND a.line = ?3");
    q.bind(1, company).bind(2, number).bind(3, line);
    return AnswerOne(q, layout, answer);
}

Variant GetPlannedActivity(CErpFramework& fw, const Args& a)
{
    const auto& answer = a[3].dispatch();
    RequireHolder(answer);
    const std::string configuration = Code(ReadText(a[0].dispatch()));
    const std::string activity = Code(ReadText(a[1].dispatch()));
    const std::int32_t number = LeadingNumber(ReadText(a[2].dispatch()));
    const int company = RequireCompany(fw);
    const AnswerLayout& layout = PlannedActivityFullAnswer();
    Statement& q =
        fw.store()->prepare(layout.select() + " WHERE p.company = ?1 AND p.configuration = ?2 AND p.activity = ?3"
                                              " AND p.activity_number = ?4");
    q.bind(1, company).bind(2, configuration).bind(3, activity).bind(4, number);
    return AnswerOne(q, layout, answer);
}

Variant GetServiceEmployee(CErpFramework& fw, const Args& a)
{
    const auto& answer = a[1].dispatch();
    const auto& skills = a[2].dispatch();
    RequireHolder(answer);
    RequireHolder(skills);
    const int company = RequireCompany(fw);
    const std::string code = Code(a[0].bstr());
    auto store = fw.store();
    const AnswerLayout& layout = EmployeeAnswer();
    Statement& q = store->prepare(layout.select() + " WHERE e.company = ?1 AND e.code = ?2");
    q.bind(1, company).bind(2, code);
    if (!q.step())
        return Variant::I4(0);
    const std::string text = layout.format(q);
    q.clear();

    // One record per skill: "code 0x02 description".
    Statement& s = store->prepare("SELECT k.code, k.description FROM employee_skills es"
                                  " JOIN skills k ON k.company = es.company AND k.code = es.skill"
                                  " WHERE es.company = ?1 AND es.employee = ?2 ORDER BY k.code");
    s.bind(1, company).bind(2, code);
    std::string skillText;
    while (s.step()) {
        StartRecord(skillText);
        s.appendColumnText(0, skillText);
        skillText += kFieldSeparator;
        s.appendColumnText(1, skillText);
    }
    s.clear();
    WriteText(answer, text);
    WriteText(skills, skillText);
    return Variant::I4(1);
}

}  // namespace

void registerBoardMethods(CErpFramework& fw)
{
    // 76: I4 first, BSTR restart, T unused, I4 1, BSTR engineer, BSTR
    // configuration from, BSTR to, I4 from, I4 to, I4 x7 order-status flags,
    // I4 blocked (1 yes, 2 no), T answer: the order numbers.
    fw.addMethod(kListOrdersOfEmployee,
                 {VT_I4, VT_BSTR, VT_DISPATCH, VT_I4, VT_BSTR, VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4,
                  VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_DISPATCH},
                 VT_I4, [&fw](const Args& a) { return ListOrdersOfEmployee(fw, a); });
    // 74: I4 first, BSTR restart, T unused, N more, BSTR configuration, BSTR
    // centre, BSTR area, I4 x7 order-status flags, I4 blocked, I4 from, I4 to,
    // T answer: the order numbers.
    fw.addMethod(kListOrdersOfConfiguration,
                 {VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4,
                  VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_DISPATCH},
                 VT_I4, [&fw](const Args& a) { return ListOrdersOfConfiguration(fw, a); });
    // 42: I4 first, BSTR restart order, I4 restart line, T unused, N unused,
    // N more, BSTR engineer, BSTR configuration from, BSTR to, I4 from, I4 to,
    // I4 x7 order-status flags, T answer: "order 0x02 line".
    fw.addMethod(kListActivitiesOfEmployee,
                 {VT_I4, VT_BSTR, VT_I4, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR, VT_BSTR, VT_I4, VT_I4,
                  VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_DISPATCH},
                 VT_I4, [&fw](const Args& a) { return ListActivitiesOfEmployee(fw, a); });
    // 80: I4 first, BSTR restart configuration, BSTR restart activity, I4
    // restart number, T unused, T unused, N unused, N more, BSTR
    // configuration, BSTR centre, I4 x3 planned-status flags, T answer: the
    // key records.
    fw.addMethod(kListPlannedActivitiesOfConfiguration,
                 {VT_I4, VT_BSTR, VT_BSTR, VT_I4, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH, VT_BSTR, VT_BSTR,
                  VT_I4, VT_I4, VT_I4, VT_DISPATCH},
                 VT_I4, [&fw](const Args& a) { return ListPlannedActivitiesOfConfiguration(fw, a); });

    // The single reads answer 1, or 0 for an unknown key.
    fw.addMethod(kGetOrderBoardLine, {VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetOrder(fw, kGetOrderBoardLine, a, OrderBoardLine()); });
    fw.addMethod(kGetOrder, {VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetOrder(fw, kGetOrder, a, OrderFullAnswer()); });
    fw.addMethod(kGetActivityBoardLine, {VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetActivity(fw, kGetActivityBoardLine, a, ActivityBoardLine()); });
    fw.addMethod(kGetActivity, {VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetActivity(fw, kGetActivity, a, ActivityFullAnswer()); });
    // 82: T configuration, T activity, T activity number, T answer.
    fw.addMethod(kGetPlannedActivity, {VT_DISPATCH, VT_DISPATCH, VT_DISPATCH, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetPlannedActivity(fw, a); });
    // 96: BSTR employee, T answer, T skills.
    fw.addMethod(kGetServiceEmployee, {VT_BSTR, VT_DISPATCH, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return GetServiceEmployee(fw, a); });
}

}  // namespace erpserver
