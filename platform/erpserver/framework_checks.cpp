// The checks behind a re-planned block and a release: moving an order to
// another engineer, the order, activity and planned-activity checks, the
// engineer's calendar capacity, the configuration's object calendar,
// skills, overlaps, location address, blocking, material, utilization, the
// release road and whether an order's activities already have engineers.
//
// A check only reads. Where it has a text holder, a refusal puts a short
// reason there that names the item; a pass leaves the holder alone.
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

constexpr com::DISPID kCheckMoveToRow = 38;
constexpr com::DISPID kCheckOrder = 16;
constexpr com::DISPID kCheckActivity = 8;
constexpr com::DISPID kCheckPlannedActivity = 22;
constexpr com::DISPID kCheckCalendar = 30;
constexpr com::DISPID kCheckObjectCalendar = 12;
constexpr com::DISPID kCheckOrderSkills = 36;
constexpr com::DISPID kCheckActivitySkills = 26;
constexpr com::DISPID kCheckOrderOverlap = 20;
constexpr com::DISPID kCheckActivityOverlap = 18;
constexpr com::DISPID kCheckLocationAddress = 14;
constexpr com::DISPID kCheckOrderBlocking = 28;
constexpr com::DISPID kCheckOrderMaterial = 34;
constexpr com::DISPID kCheckActivityMaterial = 24;
constexpr com::DISPID kCheckUtilization = 32;
constexpr com::DISPID kOrderActivitiesAssigned = 10;
constexpr com::DISPID kGetReleaseSwitch = 110;

constexpr int kPassed = 1;
constexpr int kRefused = 0;

// Writes the reason and answers `answer`.
Variant Refuse(const com::Ptr<com::IDispatch>& holder, const std::string& reason, int answer = kRefused)
{
    WriteText(holder, reason);
    return Variant::I4(answer);
}

// The order or activity check of a plan: the item may still be planned,
// its order is not blocked, the interval is sound and lies within the
// item's bounds, and the engineer exists.
std::optional<std::string> PlanProblem(Store& store, int company, const std::string& item, int status, bool blocked,
                                       const std::string& blockedOrder, std::int64_t start, std::int64_t finish,
                                       std::int64_t earliest, std::int64_t latest, const std::string& engineer)
{
    if (status > kStatusPlanned)
        return Capital(item) + " is already " + StatusText(store, 1, status) + ".";
    if (blocked)
        return "Order " + blockedOrder + " is blocked.";
    if (auto problem = IntervalProblem(item, start, finish, earliest, latest))
        return problem;
    return EngineerProblem(store, company, engineer, item);
}

Variant CheckMoveToRow(CErpFramework& fw, const Args& a)
{
    // Answers 1 with a note worth showing, 0 when there is nothing to say.
    const auto& text = a[2].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    const auto order = FindOrderRow(store, company, number);
    if (!order)
        return Refuse(text, "Order " + number + " does not exist.", 1);
    const auto employee = FindEmployeeRow(store, company, engineer);
    if (!employee)
        return Refuse(text, "Engineer " + engineer + " does not exist.", 1);
    if (!order->serviceCenter.empty() && employee->serviceCenter != order->serviceCenter)
        return Refuse(text,
                      "Engineer " + engineer + " works for service centre " + employee->serviceCenter + ", order " +
                          number + " belongs to service centre " + order->serviceCenter + ".",
                      1);
    int others = 0;
    for (const ActivityRow& activity : ActivitiesOfOrder(store, company, number))
        if (activity.status < kStatusCompleted && !activity.engineer.empty() && activity.engineer != order->engineer)
            ++others;
    if (others > 0)
        return Refuse(text,
                      "Order " + number + " has " + std::to_string(others) +
                          (others == 1 ? " activity" : " activities") +
                          " with other engineers; they keep their engineers.",
                      1);
    return Variant::I4(0);
}

Variant CheckOrder(CErpFramework& fw, const Args& a)
{
    const auto& text = a[4].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const auto order = FindOrderRow(store, company, number);
    if (!order)
        return Refuse(text, "Order " + number + " does not exist.");
    if (auto problem = PlanProblem(store, company, OrderName(number), order->status, order->blocked, number, a[1].i4(),
                                   a[2].i4(), order->earliestStart, order->latestFinish, Code(a[3].bstr())))
        return Refuse(text, *problem);
    return Variant::I4(kPassed);
}

Variant CheckActivity(CErpFramework& fw, const Args& a)
{
    const auto& text = a[5].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const int line = LeadingNumber(a[1].bstr());
    const auto activity = FindActivityRow(store, company, number, line);
    if (!activity)
        return Refuse(text, "Activity " + std::to_string(line) + " of order " + number + " does not exist.");
    const auto order = FindOrderRow(store, company, number);
    if (auto problem =
            PlanProblem(store, company, ActivityName(number, line), activity->status, order && order->blocked, number,
                        a[2].i4(), a[3].i4(), activity->earliestStart, activity->latestFinish, Code(a[4].bstr())))
        return Refuse(text, *problem);
    return Variant::I4(kPassed);
}

// Answers 0 for passed and 1 with the reason for refused.
Variant CheckPlannedActivity(CErpFramework& fw, const Args& a)
{
    const auto& text = a[5].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string configuration = Code(a[0].bstr());
    const std::string activity = Code(a[1].bstr());
    const int number = a[2].i4();
    const std::string item = PlannedActivityName(configuration, activity, number);
    const auto planned = FindPlannedActivityRow(store, company, configuration, activity, number);
    if (!planned)
        return Refuse(text, Capital(item) + " does not exist.", 1);
    if (planned->status != kPlannedFree)
        return Refuse(text, Capital(item) + " is already " + StatusText(store, 2, planned->status) + ".", 1);
    if (auto problem = IntervalProblem(item, a[3].i4(), a[4].i4(), planned->earliestStart, planned->latestFinish))
        return Refuse(text, *problem, 1);
    return Variant::I4(0);
}

// The engineer's calendar at the planned start: a working day, the start in
// the working hours, and room that day for the order beside the engineer's
// other planned and released orders.
Variant CheckCalendar(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const auto order = FindOrderRow(store, company, number);
    const auto employee = FindEmployeeRow(store, company, Code(a[1].bstr()));
    if (!order || !employee)
        return Variant::I4(kRefused);
    const auto calendar = FindCalendarRow(store, company, employee->calendar);
    if (!calendar)
        return Variant::I4(kPassed);  // no calendar restricts nothing
    const std::int64_t start = a[2].i4();
    if (OutsideWorkingTime(*calendar, start, start))
        return Variant::I4(kRefused);
    const LocalDay day = DayOf(start);
    Statement& q = store.prepare("SELECT coalesce(sum(order_duration), 0) FROM orders WHERE company = ?1"
                                 " AND engineer = ?2 AND number <> ?3 AND status IN (10, 15)"
                                 " AND planned_start >= ?4 AND planned_start < ?5");
    q.bind(1, company).bind(2, employee->code).bind(3, number).bind(4, day.begin).bind(5, day.end);
    q.step();
    const std::int64_t booked = q.columnInt64(0);
    q.clear();
    return Variant::I4(booked + order->durationMinutes <= calendar->dayEnd - calendar->dayStart ? kPassed : kRefused);
}

// The calendar of the order's configuration over the planned interval (a
// finish at or before the start checks the start alone).
Variant CheckObjectCalendar(CErpFramework& fw, const Args& a)
{
    // Neither holder is required: the reason goes into the text holder
    // when there is one.
    const auto& text = a[4].dispatch();
    const auto refuse = [&](const std::string& reason) {
        if (text)
            WriteText(text, reason);
        return Variant::I4(kRefused);
    };
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const auto order = FindOrderRow(store, company, number);
    if (!order)
        return refuse("Order " + number + " does not exist.");
    Statement& q = store.prepare("SELECT calendar FROM configurations WHERE company = ?1 AND code = ?2");
    q.bind(1, company).bind(2, order->configuration);
    const std::string code = q.step() ? q.columnText(0) : std::string();
    q.clear();
    const auto calendar = FindCalendarRow(store, company, code);
    if (!calendar)
        return Variant::I4(kPassed);
    if (auto outside = OutsideWorkingTime(*calendar, a[1].i4(), a[2].i4()))
        return refuse("Configuration " + order->configuration + " of order " + number + ": " + *outside + ".");
    return Variant::I4(kPassed);
}

Variant CheckOrderSkills(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    if (!FindOrderRow(store, company, number) || !FindEmployeeRow(store, company, engineer))
        return Variant::I4(kRefused);
    return Variant::I4(MissingSkill(store, company, engineer, ActivitiesOfOrder(store, company, number)) ? kRefused
                                                                                                         : kPassed);
}

Variant CheckActivitySkills(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string engineer = Code(a[2].bstr());
    const auto activity = FindActivityRow(store, company, Code(a[0].bstr()), a[1].i4());
    if (!activity || !FindEmployeeRow(store, company, engineer))
        return Variant::I4(kRefused);
    return Variant::I4(MissingSkill(store, company, engineer, {*activity}) ? kRefused : kPassed);
}

// Other work overlaps [start, finish) when it begins before the finish and
// ends after the start; an empty interval stands for its first second.
std::int64_t OverlapEnd(std::int64_t start, std::int64_t finish)
{
    return finish > start ? finish : start + 1;
}

Variant CheckOrderOverlap(CErpFramework& fw, const Args& a)
{
    const auto& text = a[4].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    const std::int64_t start = a[2].i4();
    Statement& q = fw.store()->prepare(
        "SELECT number, planned_start, planned_finish FROM orders WHERE company = ?1 AND engineer = ?2"
        " AND number <> ?3 AND status IN (5, 10, 15) AND planned_start < ?5 AND planned_finish > ?4"
        " ORDER BY planned_start, number LIMIT 1");
    q.bind(1, company).bind(2, engineer).bind(3, number).bind(4, start).bind(5, OverlapEnd(start, a[3].i4()));
    if (!q.step())
        return Variant::I4(kPassed);
    const std::string reason = "Overlaps with order " + q.columnText(0) + " of engineer " + engineer + ", " +
                               TimeText(q.columnInt64(1)) + " to " + TimeText(q.columnInt64(2)) + ".";
    q.clear();
    return Refuse(text, reason);
}

Variant CheckActivityOverlap(CErpFramework& fw, const Args& a)
{
    const auto& text = a[5].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[2].bstr());
    const std::int64_t start = a[3].i4();
    Statement& q = fw.store()->prepare(
        "SELECT order_number, line, planned_start, planned_finish FROM activities WHERE company = ?1"
        " AND engineer = ?2 AND NOT (order_number = ?3 AND line = ?4) AND status IN (5, 10, 15)"
        " AND planned_start < ?6 AND planned_finish > ?5 ORDER BY planned_start, order_number, line LIMIT 1");
    q.bind(1, company).bind(2, engineer).bind(3, number).bind(4, a[1].i4());
    q.bind(5, start).bind(6, OverlapEnd(start, a[4].i4()));
    if (!q.step())
        return Variant::I4(kPassed);
    const std::string reason = "Overlaps with activity " + q.columnText(1) + " of order " + q.columnText(0) +
                               " of engineer " + engineer + ", " + TimeText(q.columnInt64(2)) + " to " +
                               TimeText(q.columnInt64(3)) + ".";
    q.clear();
    return Refuse(text, reason);
}

// Answers 1 when the order has no usable location address, else 0.
Variant CheckLocationAddress(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const auto order = FindOrderRow(store, company, Code(a[0].bstr()));
    if (!order || order->locationAddress.empty())
        return Variant::I4(1);
    Statement& q = store.prepare("SELECT 1 FROM addresses WHERE company = ?1 AND code = ?2"
                                 " AND trim(street) <> '' AND trim(city) <> ''");
    q.bind(1, company).bind(2, order->locationAddress);
    const bool known = q.step();
    q.clear();
    return Variant::I4(known ? 0 : 1);
}

Variant CheckOrderBlocking(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    const auto order = FindOrderRow(*fw.store(), company, Code(a[0].bstr()));
    return Variant::I4(order && !order->blocked ? kPassed : kRefused);
}

// Every material line in stock; `line` 0 takes the whole order.
Variant CheckMaterial(CErpFramework& fw, const std::string& number, int line)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    if (line == 0 ? !FindOrderRow(store, company, number) : !FindActivityRow(store, company, number, line))
        return Variant::I4(kRefused);
    Statement& q = store.prepare("SELECT 1 FROM order_material WHERE company = ?1 AND order_number = ?2"
                                 " AND (?3 = 0 OR line = ?3) AND available = 0 LIMIT 1");
    q.bind(1, company).bind(2, number).bind(3, line);
    const bool missing = q.step();
    q.clear();
    return Variant::I4(missing ? kRefused : kPassed);
}

// The engineer's utilization on the order's day: the released orders of
// that day with this one may not exceed the engineer's factor.
Variant CheckUtilization(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const auto order = FindOrderRow(store, company, Code(a[0].bstr()));
    if (!order)
        return Variant::I4(kRefused);
    const auto employee = FindEmployeeRow(store, company, order->engineer);
    if (!employee)
        return Variant::I4(kRefused);
    const LocalDay day = DayOf(order->plannedStart);
    Statement& q = store.prepare("SELECT coalesce(sum(utilization), 0) FROM orders WHERE company = ?1"
                                 " AND engineer = ?2 AND number <> ?3 AND status = 15"
                                 " AND planned_start >= ?4 AND planned_start < ?5");
    q.bind(1, company).bind(2, employee->code).bind(3, order->number).bind(4, day.begin).bind(5, day.end);
    q.step();
    const std::int64_t used = q.columnInt64(0);
    q.clear();
    return Variant::I4(used + order->utilization <= employee->utilizationFactor ? kPassed : kRefused);
}

// 1 when some activity of the order that is not done yet has an engineer
// other than `engineer`, 2 when none has, 0 for an unknown order.
Variant OrderActivitiesAssigned(CErpFramework& fw, const Args& a)
{
    const int company = RequireCompany(fw);
    Store& store = *fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string engineer = Code(a[1].bstr());
    if (!FindOrderRow(store, company, number))
        return Variant::I4(0);
    for (const ActivityRow& activity : ActivitiesOfOrder(store, company, number))
        if (activity.status < kStatusCompleted && !activity.engineer.empty() && activity.engineer != engineer)
            return Variant::I4(1);
    return Variant::I4(2);
}

// 1 when the company releases orders by the plain road, else 2.
Variant GetReleaseSwitch(CErpFramework& fw)
{
    const int company = RequireCompany(fw);
    Statement& q = fw.store()->prepare("SELECT plain_release FROM planning_parameters WHERE company = ?1");
    q.bind(1, company);
    const bool plain = q.step() && q.columnInt(0) != 0;
    q.clear();
    return Variant::I4(plain ? 1 : 2);
}

}  // namespace

void registerCheckMethods(CErpFramework& fw)
{
    // 38: BSTR order, BSTR engineer, T note.
    fw.addMethod(kCheckMoveToRow, {VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckMoveToRow(fw, a); });
    // 16: BSTR order, I4 start, I4 finish, BSTR engineer, T reason.
    fw.addMethod(kCheckOrder, {VT_BSTR, VT_I4, VT_I4, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckOrder(fw, a); });
    // 8: BSTR order, BSTR line, I4 start, I4 finish, BSTR engineer, T reason.
    fw.addMethod(kCheckActivity, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_BSTR, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckActivity(fw, a); });
    // 22: BSTR configuration, BSTR activity, I4 number, I4 start, I4 finish, T reason.
    fw.addMethod(kCheckPlannedActivity, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckPlannedActivity(fw, a); });
    // 30: BSTR order, BSTR engineer, I4 start.
    fw.addMethod(kCheckCalendar, {VT_BSTR, VT_BSTR, VT_I4}, VT_I4,
                 [&fw](const Args& a) { return CheckCalendar(fw, a); });
    // 12: BSTR order, I4 start, I4 finish, T auxiliary (not used), T reason.
    fw.addMethod(kCheckObjectCalendar, {VT_BSTR, VT_I4, VT_I4, VT_DISPATCH, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckObjectCalendar(fw, a); });
    // 36: BSTR order, BSTR engineer.
    fw.addMethod(kCheckOrderSkills, {VT_BSTR, VT_BSTR}, VT_I4,
                 [&fw](const Args& a) { return CheckOrderSkills(fw, a); });
    // 26: BSTR order, I4 line, BSTR engineer.
    fw.addMethod(kCheckActivitySkills, {VT_BSTR, VT_I4, VT_BSTR}, VT_I4,
                 [&fw](const Args& a) { return CheckActivitySkills(fw, a); });
    // 20: BSTR order, BSTR engineer, I4 start, I4 finish, T what it overlaps with.
    fw.addMethod(kCheckOrderOverlap, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckOrderOverlap(fw, a); });
    // 18: BSTR order, I4 line, BSTR engineer, I4 start, I4 finish, T what it overlaps with.
    fw.addMethod(kCheckActivityOverlap, {VT_BSTR, VT_I4, VT_BSTR, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                 [&fw](const Args& a) { return CheckActivityOverlap(fw, a); });
    fw.addMethod(kCheckLocationAddress, {VT_BSTR}, VT_I4, [&fw](const Args& a) { return CheckLocationAddress(fw, a); });
    fw.addMethod(kCheckOrderBlocking, {VT_BSTR}, VT_I4, [&fw](const Args& a) { return CheckOrderBlocking(fw, a); });
    fw.addMethod(kCheckOrderMaterial, {VT_BSTR}, VT_I4,
                 [&fw](const Args& a) { return CheckMaterial(fw, Code(a[0].bstr()), 0); });
    // 24: BSTR order, I4 line.
    fw.addMethod(kCheckActivityMaterial, {VT_BSTR, VT_I4}, VT_I4, [&fw](const Args& a) {
        // Line 0 would mean the whole order: no activity has it.
        return a[1].i4() == 0 ? Variant::I4(kRefused) : CheckMaterial(fw, Code(a[0].bstr()), a[1].i4());
    });
    fw.addMethod(kCheckUtilization, {VT_BSTR}, VT_I4, [&fw](const Args& a) { return CheckUtilization(fw, a); });
    // 10: BSTR order, BSTR engineer.
    fw.addMethod(kOrderActivitiesAssigned, {VT_BSTR, VT_BSTR}, VT_I4,
                 [&fw](const Args& a) { return OrderActivitiesAssigned(fw, a); });
    fw.addMethod(kGetReleaseSwitch, {}, VT_I4, [&fw](const Args&) { return GetReleaseSwitch(fw); });
}

}  // namespace erpserver
