#include "erpboardqueries.h"

#include "erp/erpcall.h"
#include "model/conversions.h"

#include <string_view>

namespace {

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
std::vector<ErpArg> OrderStatusFlags(const CSelection& s)
{
    return {ErpFlag(s.GetFreeOrders()),      ErpFlag(s.GetPlannedOrders()), ErpFlag(s.GetReleasedOrders()),
            ErpFlag(s.GetCompletedOrders()), ErpFlag(s.GetCostedOrders()),  ErpFlag(s.GetClosedOrders()),
            ErpFlag(s.GetCanceledOrders())};
}

void Append(std::vector<ErpArg>& args, const std::vector<ErpArg>& more)
{
    args.insert(args.end(), more.begin(), more.end());
}

time32_t FromTime(const CSelection& s)
{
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
int LoadOrders(ErpPage page, COrderList* list)
{
    using R = COrderRecord;
    return ErpPagedList<R>(
        std::move(page), list, {},
        [](R& r, const std::string& text) { r.SetField(R::kOrderNumber, std::string(TrimRight(text))); },
        [](const R& r) { return ErpKey{r.Field(R::kOrderNumber)}; },
        [](R& r) {
            ErpTextHolder line;
            ErpInvoke(kGetOrderBoardLine, {r.Field(R::kOrderNumber), line});
            r.SetFromTag(line.GetText());
        });
}

}  // namespace

int ErpLoadOrdersOfEmployee(CSessionContext context, CEmployeeRecord employee, COrderList* list)
{
    const CSelection& s = context.m_selection;
    return ErpRunList(context, list, [&] {
        ErpTextHolder unread;
        ErpNumberHolder more;  // the method takes no holder for it, so the list ends after one round
        ErpTextHolder answer;
        std::vector<ErpArg> args{unread,
                                 ErpI4(1),
                                 employee.Field(CEmployeeRecord::kCode),
                                 s.GetConfigurationFromBuffer(),
                                 s.GetConfigurationToBuffer(),
                                 ErpTime(FromTime(s)),
                                 ErpTime(ToTime(s))};
        Append(args, OrderStatusFlags(s));
        args.push_back(ErpI4(s.GetBlockedYesNo()));
        args.push_back(answer);
        return LoadOrders(ErpPage{kListOrdersOfEmployee, {""}, std::move(args), &answer, &more}, list);
    });
}

int ErpLoadOrdersOfConfiguration(CSessionContext context, CConfigurationRecord configuration, COrderList* list)
{
    const CSelection& s = context.m_selection;
    return ErpRunList(context, list, [&] {
        ErpTextHolder unread;
        ErpNumberHolder more;
        ErpTextHolder answer;
        std::vector<ErpArg> args{unread, more, configuration.Field(CConfigurationRecord::kCode),
                                 s.GetServiceCenterBuffer(), s.GetServiceAreaBuffer()};
        Append(args, OrderStatusFlags(s));
        Append(args, {ErpI4(s.GetBlockedYesNo()), ErpTime(FromTime(s)), ErpTime(ToTime(s)), answer});
        return LoadOrders(ErpPage{kListOrdersOfConfiguration, {""}, std::move(args), &answer, &more}, list);
    });
}

int ErpLoadActivitiesOfEmployee(CSessionContext context, CEmployeeRecord employee, CActivityList* list)
{
    using R = CActivityRecord;
    const CSelection& s = context.m_selection;
    return ErpRunList(context, list, [&] {
        ErpTextHolder unread;
        ErpNumberHolder unreadNumber;
        ErpNumberHolder more;
        ErpTextHolder answer;
        std::vector<ErpArg> args{unread,
                                 unreadNumber,
                                 more,
                                 employee.Field(CEmployeeRecord::kCode),
                                 s.GetConfigurationFromBuffer(),
                                 s.GetConfigurationToBuffer(),
                                 ErpTime(FromTime(s)),
                                 ErpTime(ToTime(s))};
        Append(args, OrderStatusFlags(s));
        args.push_back(answer);
        return ErpPagedList<R>(
            ErpPage{kListActivitiesOfEmployee, {"", ErpI4(0)}, std::move(args), &answer, &more}, list, {},
            [](R& r, const std::string& text) {
                const std::vector<std::string> fields = ErpFields(text);
                r.SetField(R::kOrderNumber, fields.size() > 0 ? fields[0] : std::string());
                r.SetField(R::kActivityLine, fields.size() > 1 ? fields[1] : std::string());
            },
            [](const R& r) {
                return ErpKey{r.Field(R::kOrderNumber), ErpNumberText(r.Field(R::kActivityLine))};
            },
            [](R& r) {
                ErpTextHolder line;
                ErpInvoke(kGetActivityBoardLine, {r.Field(R::kOrderNumber), r.Field(R::kActivityLine), line});
                r.SetFromTag(line.GetText());
            });
    });
}

int ErpLoadPlannedActivitiesOfConfiguration(CSessionContext context, CConfigurationRecord configuration,
                                            CPlannedActivityList* list)
{
    using R = CPlannedActivityRecord;
    const CSelection& s = context.m_selection;
    return ErpRunList(context, list, [&] {
        ErpTextHolder unread1;
        ErpTextHolder unread2;
        ErpNumberHolder unreadNumber;
        ErpNumberHolder more;
        ErpTextHolder answer;
        std::vector<ErpArg> args{unread1,
                                 unread2,
                                 unreadNumber,
                                 more,
                                 configuration.Field(CConfigurationRecord::kCode),
                                 s.GetServiceCenterBuffer(),
                                 ErpFlag(s.GetFreePlannedActivities()),
                                 ErpFlag(s.GetReleasedPlannedActivities()),
                                 ErpFlag(s.GetFinalPlannedActivities()),
                                 answer};
        return ErpPagedList<R>(
            ErpPage{kListPlannedActivitiesOfConfiguration, {"", "", ErpI4(0)}, std::move(args), &answer, &more}, list,
            {}, [](R& r, const std::string& text) { r.SetFromTag(text); },
            [](const R& r) {
                return ErpKey{r.Field(R::kConfiguration), r.Field(R::kActivity),
                              ErpNumberText(r.Field(R::kActivityNumber))};
            },
            [&](R& r) { return ErpGetPlannedActivity(context, &r) != 0; });
    });
}

int ErpGetOrder(CSessionContext context, COrderRecord* order)
{
    return ErpRun(context, [&] {
        ErpReadRecord(kGetOrder, {order->Field(COrderRecord::kOrderNumber)}, *order);
        return 1;
    });
}

int ErpGetActivity(CSessionContext context, CActivityRecord* activity)
{
    using R = CActivityRecord;
    return ErpRun(context, [&] {
        ErpReadRecord(kGetActivity, {activity->Field(R::kOrderNumber), activity->Field(R::kActivityLine)}, *activity);
        return 1;
    });
}

int ErpGetPlannedActivity(CSessionContext context, CPlannedActivityRecord* plannedActivity)
{
    using R = CPlannedActivityRecord;
    return ErpRun(context, [&] {
        ErpTextHolder configuration;
        ErpTextHolder activity;
        ErpTextHolder activityNumber;
        configuration.SetText(plannedActivity->Field(R::kConfiguration));
        activity.SetText(plannedActivity->Field(R::kActivity));
        activityNumber.SetText(plannedActivity->Field(R::kActivityNumber));
        ErpReadRecord(kGetPlannedActivity, {configuration, activity, activityNumber}, *plannedActivity);
        return 1;
    });
}

int ErpGetServiceEmployee(CSessionContext context, CEmployeeRecord* employee)
{
    using R = CEmployeeRecord;
    return ErpRun(context, [&] {
        ErpTextHolder answer;
        ErpTextHolder skills;
        ErpInvoke(kGetServiceEmployee, {employee->Field(R::kCode), answer, skills});
        const std::string text = answer.GetText();
        std::string skillsText = skills.GetText();
        if (!text.empty()) {
            employee->Parse(employee->Field(R::kCode), text.c_str());
            employee->SetField(R::kSkills, std::move(skillsText));
        }
        return 1;
    });
}
