// The saves of a re-planned order, activity and planned activity, the
// hand-over of a moved order's activities to another engineer, and
// interrupt and proceed.
//
// A save stores what the planner decided after the checks, so it refuses
// only what cannot be stored: an unknown item or engineer, work that is
// done, and an interval that ends before it starts. Every save runs in one
// transaction that also writes the answer holders, so a save either stands
// with its answer or leaves nothing behind.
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

constexpr com::DISPID kSaveOrder = 122;
constexpr com::DISPID kSaveActivity = 118;
constexpr com::DISPID kSavePlannedActivity = 126;
constexpr com::DISPID kOrderEngineerQuery = 4;
constexpr com::DISPID kOrderInterruptProceed = 124;

std::optional<std::string> SaveProblem(Store& store, int company, const std::string& item, int status,
                                       std::int64_t start, std::int64_t finish, const std::string& engineer)
{
    if (status >= kStatusCompleted)
        return Capital(item) + " is " + StatusText(store, 1, status) + " and can no longer be re-planned.";
    if (auto problem = IntervalProblem(item, start, finish, 0, 0))
        return problem;
    if (!engineer.empty() && !FindEmployeeRow(store, company, engineer))
        return "Engineer " + engineer + " does not exist.";
    return std::nullopt;
}

// A free item with an engineer becomes planned.
int SavedStatus(int status, const std::string& engineer)
{
    return status == kStatusFree && !engineer.empty() ? kStatusPlanned : status;
}

Variant SaveOrder(CErpFramework& fw, const Args& a)
{
    const auto& result = a[4].dispatch();
    const auto& error = a[5].dispatch();
    RequireHolder(result);
    RequireHolder(error);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const std::int64_t start = a[1].i4();
    const std::int64_t finish = a[2].i4();
    const std::string engineer = Code(a[3].bstr());
    return store->transaction([&] {
        const auto order = FindOrderRow(*store, company, number);
        if (!order) {
            WriteText(error, "Order " + number + " does not exist.");
            return Variant::I4(0);
        }
        if (auto problem = SaveProblem(*store, company, OrderName(number), order->status, start, finish, engineer)) {
            WriteText(error, *problem);
            return Variant::I4(0);
        }
        store
            ->prepare("UPDATE orders SET planned_start = ?3, planned_finish = ?4, engineer = ?5, status = ?6"
                      " WHERE company = ?1 AND number = ?2")
            .bind(1, company)
            .bind(2, number)
            .bind(3, start)
            .bind(4, finish)
            .bind(5, engineer)
            .bind(6, SavedStatus(order->status, engineer))
            .run();
        // The order's own work goes with it to the new engineer; activities
        // that other engineers hold keep them.
        if (!engineer.empty() && engineer != order->engineer)
            store
                ->prepare("UPDATE activities SET engineer = ?4 WHERE company = ?1 AND order_number = ?2"
                          " AND engineer = ?3 AND status < 20")
                .bind(1, company)
                .bind(2, number)
                .bind(3, order->engineer)
                .bind(4, engineer)
                .run();
        WriteText(result, SavedTimes(start, finish));
        return Variant::I4(1);
    });
}

Variant SaveActivity(CErpFramework& fw, const Args& a)
{
    const auto& result = a[6].dispatch();
    const auto& error = a[7].dispatch();
    RequireHolder(result);
    RequireHolder(error);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const int line = LeadingNumber(a[1].bstr());
    const std::int64_t start = a[2].i4();
    const std::int64_t finish = a[3].i4();
    const std::string engineer = Code(a[4].bstr());
    return store->transaction([&] {
        const auto activity = FindActivityRow(*store, company, number, line);
        if (!activity) {
            WriteText(error, Capital(ActivityName(number, line)) + " does not exist.");
            return Variant::I4(0);
        }
        if (auto problem =
                SaveProblem(*store, company, ActivityName(number, line), activity->status, start, finish, engineer)) {
            WriteText(error, *problem);
            return Variant::I4(0);
        }
        store
            ->prepare("UPDATE activities SET planned_start = ?4, planned_finish = ?5, engineer = ?6, status = ?7"
                      " WHERE company = ?1 AND order_number = ?2 AND line = ?3")
            .bind(1, company)
            .bind(2, number)
            .bind(3, line)
            .bind(4, start)
            .bind(5, finish)
            .bind(6, engineer)
            .bind(7, SavedStatus(activity->status, engineer))
            .run();
        WriteText(result, SavedTimes(start, finish));
        return Variant::I4(1);
    });
}

// Answers 0 for saved, with the saved times, and 1 with the reason for
// refused.
Variant SavePlannedActivity(CErpFramework& fw, const Args& a)
{
    const auto& text = a[5].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string configuration = Code(a[0].bstr());
    const std::string activity = Code(a[1].bstr());
    const int number = a[2].i4();
    const std::int64_t start = a[3].i4();
    const std::int64_t finish = a[4].i4();
    const std::string item = PlannedActivityName(configuration, activity, number);
    return store->transaction([&] {
        const auto planned = FindPlannedActivityRow(*store, company, configuration, activity, number);
        std::optional<std::string> problem;
        if (!planned)
            problem = Capital(item) + " does not exist.";
        else if (planned->status == kPlannedFinal)
            problem =
                Capital(item) + " is " + StatusText(*store, 2, planned->status) + " and can no longer be re-planned.";
        else
            problem = IntervalProblem(item, start, finish, 0, 0);
        if (problem) {
            WriteText(text, *problem);
            return Variant::I4(1);
        }
        store
            ->prepare("UPDATE planned_activities SET planned_start = ?5, planned_finish = ?6"
                      " WHERE company = ?1 AND configuration = ?2 AND activity = ?3 AND activity_number = ?4")
            .bind(1, company)
            .bind(2, configuration)
            .bind(3, activity)
            .bind(4, number)
            .bind(5, start)
            .bind(6, finish)
            .run();
        WriteText(text, SavedTimes(start, finish));
        return Variant::I4(0);
    });
}

// Hands the order's activities that `employee` holds over to `engineer`;
// answers the number of activities handed over, or 0 with the reason.
Variant OrderEngineerQuery(CErpFramework& fw, const Args& a)
{
    const auto& text = a[3].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    const std::string employee = Code(a[1].bstr());
    const std::string engineer = Code(a[2].bstr());
    return store->transaction([&] {
        const auto refuse = [&](const std::string& reason) {
            WriteText(text, reason);
            return Variant::I4(0);
        };
        const auto order = FindOrderRow(*store, company, number);
        if (!order)
            return refuse("Order " + number + " does not exist.");
        if (order->status >= kStatusCompleted)
            return refuse("Order " + number + " is " + StatusText(*store, 1, order->status) +
                          " and can no longer be re-planned.");
        if (auto problem = EngineerProblem(*store, company, engineer, OrderName(number)))
            return refuse(*problem);
        Statement& move = store->prepare("UPDATE activities SET engineer = ?4 WHERE company = ?1"
                                         " AND order_number = ?2 AND engineer = ?3 AND status < 20");
        move.bind(1, company).bind(2, number).bind(3, employee).bind(4, engineer).run();
        Statement& changes = store->prepare("SELECT changes()");
        changes.step();
        const int moved = changes.columnInt(0);
        changes.clear();
        if (moved == 0)
            return refuse("Order " + number + " has no open activity of engineer " + employee + ".");
        WriteText(text, std::to_string(moved) + (moved == 1 ? " activity" : " activities") + " of order " + number +
                            " handed over from " + employee + " to " + engineer + ".");
        return Variant::I4(moved);
    });
}

// Interrupts a released order, or lets an interrupted one proceed; answers
// 1, or 0 with the reason.
Variant OrderInterruptProceed(CErpFramework& fw, const Args& a)
{
    const auto& text = a[1].dispatch();
    RequireHolder(text);
    const int company = RequireCompany(fw);
    auto store = fw.store();
    const std::string number = Code(a[0].bstr());
    return store->transaction([&] {
        const auto order = FindOrderRow(*store, company, number);
        if (!order) {
            WriteText(text, "Order " + number + " does not exist.");
            return Variant::I4(0);
        }
        if (order->status != kStatusReleased) {
            WriteText(text, "Order " + number + " is " + StatusText(*store, 1, order->status) +
                                "; only released orders can be interrupted or let proceed.");
            return Variant::I4(0);
        }
        store->prepare("UPDATE orders SET interrupted = ?3 WHERE company = ?1 AND number = ?2")
            .bind(1, company)
            .bind(2, number)
            .bind(3, !order->interrupted)
            .run();
        return Variant::I4(1);
    });
}

}  // namespace

// A store that cannot take a save refuses it with the reason.
void registerSaveMethods(CErpFramework& fw)
{
    // 122: BSTR order, I4 start, I4 finish, BSTR engineer, T saved times, T reason.
    fw.addWriteMethod(kSaveOrder, {VT_BSTR, VT_I4, VT_I4, VT_BSTR, VT_DISPATCH, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(5, 0, [&fw](const Args& a) { return SaveOrder(fw, a); }));
    // 118: BSTR order, BSTR line, I4 start, I4 finish, BSTR new engineer, BSTR
    // previous engineer, T saved times, T reason.
    fw.addWriteMethod(kSaveActivity, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_BSTR, VT_BSTR, VT_DISPATCH, VT_DISPATCH},
                      VT_I4, RefusingStoreFailures(7, 0, [&fw](const Args& a) { return SaveActivity(fw, a); }));
    // 126: BSTR configuration, BSTR activity, I4 number, I4 start, I4 finish, T answer.
    fw.addWriteMethod(kSavePlannedActivity, {VT_BSTR, VT_BSTR, VT_I4, VT_I4, VT_I4, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(5, 1, [&fw](const Args& a) { return SavePlannedActivity(fw, a); }));
    // 4: BSTR order, BSTR previous engineer, BSTR new engineer, T answer.
    fw.addWriteMethod(kOrderEngineerQuery, {VT_BSTR, VT_BSTR, VT_BSTR, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(3, 0, [&fw](const Args& a) { return OrderEngineerQuery(fw, a); }));
    // 124: BSTR order, T reason.
    fw.addWriteMethod(kOrderInterruptProceed, {VT_BSTR, VT_DISPATCH}, VT_I4,
                      RefusingStoreFailures(1, 0, [&fw](const Args& a) { return OrderInterruptProceed(fw, a); }));
}

}  // namespace erpserver
