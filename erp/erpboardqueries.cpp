/*
 * Fetches orders, activities and employee data from the ERP by numbered methods. The list
 * functions turn the context's selection into positional arguments and hand them to PagedList,
 * together with three steps: how to read an entry, which key identifies it, and how to complete
 * the record by a further call. The single reads take their key from the record passed in and
 * write the answer into that same record, so its key fields must be set beforehand. All of them
 * run their work inside RunCall or RunListCall with the caller's context.
 */
#include "erpboardqueries.h"

#include "erp/erpcall.h"
#include "model/conversions.h"

#include <string_view>

using namespace dorvane;

namespace {

// A method is chosen by its number alone and its arguments count by position. Each id therefore
// belongs to the exact argument order used with it below.
constexpr com::DISPID kListActivitiesOfEmployee = 42;
constexpr com::DISPID kGetActivity = 44;
constexpr com::DISPID kGetOrder = 72;
constexpr com::DISPID kListOrdersOfConfiguration = 74;
constexpr com::DISPID kListOrdersOfEmployee = 76;
constexpr com::DISPID kListPlannedActivitiesOfConfiguration = 80;
constexpr com::DISPID kGetPlannedActivity = 82;
constexpr com::DISPID kGetActivityBoardLine = 88;
constexpr com::DISPID kGetOrderBoardLine = 90;
constexpr com::DISPID kGetServiceEmployee = 96;

// The flags of the seven order statuses, in the order the lists take them.
std::vector<Arg> OrderStatusFlags(const CSelection& s)
{
    return {FlagArg(s.GetFreeOrders()),      FlagArg(s.GetPlannedOrders()), FlagArg(s.GetReleasedOrders()),
            FlagArg(s.GetCompletedOrders()), FlagArg(s.GetCostedOrders()),  FlagArg(s.GetClosedOrders()),
            FlagArg(s.GetCanceledOrders())};
}

void Append(std::vector<Arg>& args, const std::vector<Arg>& more)
{
    // The two vectors must be different ones, because insert must not be given a range of the
    // vector it changes.
    args.insert(args.end(), more.begin(), more.end());
}

time32_t FromTime(const CSelection& s)
{
    // Preset so that the result is defined even if the getter writes nothing.
    time32_t t = 0;
    s.GetFromTime(&t);
    return t;
}

time32_t ToTime(const CSelection& s)
{
    time32_t t = 0;
    s.GetToTime(&t);
    return t;
}

// The orders of a row: each record is one order number; its short layout
// comes from one board-line read per order.
int LoadOrders(Page page, COrderList* list)
{
    using R = COrderRecord;
    // The steps are used by both order lists. Since each order costs one further call, a list of
    // 200 orders means 200 board-line reads on top of the list calls.
    return PagedList<R>(
        std::move(page), list, {},
        [](R& r, const std::string& text) { r.SetField(R::kOrderNumber, std::string(TrimRight(text))); },
        [](const R& r) { return PageKey{r.Field(R::kOrderNumber)}; },
        [](R& r) {
            // A new holder for each order, so no text of the previous one can remain in it.
            TextHolder line;
            Invoke(kGetOrderBoardLine, {r.Field(R::kOrderNumber), line});
            r.SetFromTag(line.GetText());
        });
}

}  // namespace

int ErpLoadOrdersOfEmployee(CSessionContext context, CEmployeeRecord employee, COrderList* list)
{
    // The context is passed by value, so this reference stays valid for the whole call and later
    // changes to the caller's selection do not reach the running list.
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        // Fills the place of an argument the method requires; its content is not used afterwards.
        TextHolder unread;
        NumberHolder more;  // the method takes no holder for it, so the list ends after one round
        // Named twice below: among the arguments, where the method puts its answer, and by address
        // in the Page, where the paging finds it. Both this holder and the counter have to live
        // until LoadOrders returns.
        TextHolder answer;
        std::vector<Arg> args{unread,
                              I4Arg(1),
                              employee.Field(CEmployeeRecord::kCode),
                              s.GetConfigurationFromBuffer(),
                              s.GetConfigurationToBuffer(),
                              TimeArg(FromTime(s)),
                              TimeArg(ToTime(s))};
        Append(args, OrderStatusFlags(s));
        args.push_back(I4Arg(s.GetBlockedYesNo()));
        args.push_back(answer);
        return LoadOrders(Page{kListOrdersOfEmployee, {""}, std::move(args), &answer, &more}, list);
    });
}

int ErpLoadOrdersOfConfiguration(CSessionContext context, CConfigurationRecord configuration, COrderList* list)
{
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        TextHolder unread;
        // Unlike in the employee list, this holder is among the arguments, so the ERP can report
        // that more orders follow.
        NumberHolder more;
        TextHolder answer;
        std::vector<Arg> args{unread, more, configuration.Field(CConfigurationRecord::kCode),
                              s.GetServiceCenterBuffer(), s.GetServiceAreaBuffer()};
        Append(args, OrderStatusFlags(s));
        // The order differs from the employee list: there the times come before the status flags,
        // here they follow the blocked flag. Swapping them would shift values into the wrong
        // parameters.
        Append(args, {I4Arg(s.GetBlockedYesNo()), TimeArg(FromTime(s)), TimeArg(ToTime(s)), answer});
        return LoadOrders(Page{kListOrdersOfConfiguration, {""}, std::move(args), &answer, &more}, list);
    });
}

int ErpLoadActivitiesOfEmployee(CSessionContext context, CEmployeeRecord employee, CActivityList* list)
{
    using R = CActivityRecord;
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        TextHolder unread;
        NumberHolder unreadNumber;
        NumberHolder more;
        TextHolder answer;
        // The first two arguments stand where the method returns an order number and a line
        // number. They are not read, because both values are taken from the answer text instead.
        std::vector<Arg> args{unread,
                              unreadNumber,
                              more,
                              employee.Field(CEmployeeRecord::kCode),
                              s.GetConfigurationFromBuffer(),
                              s.GetConfigurationToBuffer(),
                              TimeArg(FromTime(s)),
                              TimeArg(ToTime(s))};
        Append(args, OrderStatusFlags(s));
        args.push_back(answer);
        // The start key must have the same parts in the same order as the key step returns: the
        // order number as text, then the line as a number.
        return PagedList<R>(
            Page{kListActivitiesOfEmployee, {"", I4Arg(0)}, std::move(args), &answer, &more}, list, {},
            [](R& r, const std::string& text) {
                const std::vector<std::string> fields = AnswerFields(text);
                // A short answer gives empty fields instead of a read past the end: with one
                // field, the order number is set and the activity line stays empty.
                r.SetField(R::kOrderNumber, fields.size() > 0 ? fields[0] : std::string());
                r.SetField(R::kActivityLine, fields.size() > 1 ? fields[1] : std::string());
            },
            [](const R& r) {
                // The record holds the line as text while the paging key needs a number, hence the
                // conversion.
                return PageKey{r.Field(R::kOrderNumber), NumberTextArg(r.Field(R::kActivityLine))};
            },
            [](R& r) {
                TextHolder line;
                // The board-line read is given the line as text, as the record holds it, and not
                // as the number used in the paging key.
                Invoke(kGetActivityBoardLine, {r.Field(R::kOrderNumber), r.Field(R::kActivityLine), line});
                r.SetFromTag(line.GetText());
            });
    });
}

int ErpLoadPlannedActivitiesOfConfiguration(CSessionContext context, CConfigurationRecord configuration,
                                            CPlannedActivityList* list)
{
    using R = CPlannedActivityRecord;
    const CSelection& s = context.m_selection;
    return RunListCall(context, list, [&] {
        TextHolder unread1;
        TextHolder unread2;
        NumberHolder unreadNumber;
        NumberHolder more;
        TextHolder answer;
        std::vector<Arg> args{unread1,
                              unread2,
                              unreadNumber,
                              more,
                              configuration.Field(CConfigurationRecord::kCode),
                              s.GetServiceCenterBuffer(),
                              FlagArg(s.GetFreePlannedActivities()),
                              FlagArg(s.GetReleasedPlannedActivities()),
                              FlagArg(s.GetFinalPlannedActivities()),
                              answer};
        // The entries already carry tagged fields, so the first step sets several at once. The
        // last step then reads the whole planned activity through ErpGetPlannedActivity, which
        // runs its own RunCall within this list call, and passes on whether that returned
        // something other than 0.
        return PagedList<R>(
            Page{kListPlannedActivitiesOfConfiguration, {"", "", I4Arg(0)}, std::move(args), &answer, &more}, list, {},
            [](R& r, const std::string& text) { r.SetFromTag(text); },
            [](const R& r) {
                // Three parts are needed to continue after a planned activity: configuration,
                // activity and number, matching the three parts of the start key.
                return PageKey{r.Field(R::kConfiguration), r.Field(R::kActivity),
                               NumberTextArg(r.Field(R::kActivityNumber))};
            },
            [&](R& r) { return ErpGetPlannedActivity(context, &r) != 0; });
    });
}

int ErpGetOrder(CSessionContext context, COrderRecord* order)
{
    return RunCall(context, [&] {
        ReadRecord(kGetOrder, {order->Field(COrderRecord::kOrderNumber)}, *order);
        // Reached only when the read did not throw. The planned activity list relies on the same
        // convention when it compares a read's result with 0.
        return 1;
    });
}

int ErpGetActivity(CSessionContext context, CActivityRecord* activity)
{
    using R = CActivityRecord;
    return RunCall(context, [&] {
        ReadRecord(kGetActivity, {activity->Field(R::kOrderNumber), activity->Field(R::kActivityLine)}, *activity);
        return 1;
    });
}

int ErpGetPlannedActivity(CSessionContext context, CPlannedActivityRecord* plannedActivity)
{
    using R = CPlannedActivityRecord;
    return RunCall(context, [&] {
        // This method gets its keys in text holders rather than as plain values, and the activity
        // number goes as text too. The holders are filled before ReadRecord, which writes into the
        // record the keys came from.
        TextHolder configuration;
        TextHolder activity;
        TextHolder activityNumber;
        configuration.SetText(plannedActivity->Field(R::kConfiguration));
        activity.SetText(plannedActivity->Field(R::kActivity));
        activityNumber.SetText(plannedActivity->Field(R::kActivityNumber));
        ReadRecord(kGetPlannedActivity, {configuration, activity, activityNumber}, *plannedActivity);
        return 1;
    });
}

int ErpGetServiceEmployee(CSessionContext context, CEmployeeRecord* employee)
{
    using R = CEmployeeRecord;
    return RunCall(context, [&] {
        TextHolder answer;
        TextHolder skills;
        // One call returns two texts: the employee's fields and, separately, the skills.
        Invoke(kGetServiceEmployee, {employee->Field(R::kCode), answer, skills});
        const std::string text = answer.GetText();
        std::string skillsText = skills.GetText();
        // An empty answer leaves the record as it was. The function still returns 1 then, so the
        // result alone does not tell a caller that data arrived.
        if (!text.empty()) {
            employee->Parse(employee->Field(R::kCode), text.c_str());
            // Set after Parse, so the separately returned skills stand whatever Parse put into
            // that field.
            employee->SetField(R::kSkills, std::move(skillsText));
        }
        return 1;
    });
}
