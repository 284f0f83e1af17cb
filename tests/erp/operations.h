// The gateway's re-plan and release operations as their tests drive them:
// each by a number, with the ERP method it calls, a name for the test rows
// and the records it is given, whose fields show where each went.
#pragma once

#include "erp/erprelease.h"
#include "erp/erpreplan.h"
#include "erptest.h"

#include <string>

namespace erptest {

// Lets a test loop over the gateway's operations by number: one number picks the ERP method in
// MethodOf, the row name in NameOf and the gateway call in Run. The values double as array
// indexes, so a new operation has to take the same place in the enum and in both arrays, and needs
// its own case in Run. Input supplies the records and times, and Run passes them on under a
// context made for the given company. Run connects nothing itself, so a test sets up its ERP
// first.
enum Op {
    // Re-plan: checks and saves of a moved block.
    MoveToRow,
    EngineerQuery,
    CheckOrder,
    SaveOrder,
    CheckActivity,
    SaveActivity,
    CheckPlanned,
    SavePlanned,
    EngineerMoved,
    InterruptProceed,
    CheckCalendar,
    CheckObjectCalendar,
    OrderSkills,
    ActivitySkills,
    OrderOverlap,
    ActivityOverlap,
    // Release: its checks and the releases.
    ReleaseSwitch,
    ActivitiesAssigned,
    ReleaseOrder,
    ReleaseOrderPlain,
    ReleaseEmergency,
    ReleaseActivity,
    LocationAddress,
    OrderBlocking,
    OrderMaterial,
    ActivityMaterial,
    Utilization,
};

// The index is not checked, so `op` has to be an enumerator. SaveOrder is 3 and gives 122;
// ReleaseOrder is 18 and gives 116.
inline com::DISPID MethodOf(int op)
{
    static const com::DISPID methods[] = {38, 4,  16,  122, 8,   118, 22,  126, 90, 124, 30, 12, 36, 26,
                                          20, 18, 110, 10,  116, 114, 112, 2,   14, 28,  34, 24, 32};
    return methods[op];
}

// Follows the enum's order as MethodOf does, from MoveToRow at 0 to Utilization at 26.
inline const char* NameOf(int op)
{
    static const char* const names[] = {
        "move to row",       "engineer query",   "check order",         "save order",      "check activity",
        "save activity",     "check planned",    "save planned",        "engineer moved",  "interrupt",
        "calendar",          "object calendar",  "order skills",        "activity skills", "order overlap",
        "activity overlap",  "release switch",   "activities assigned", "release order",   "plain release",
        "emergency release", "release activity", "location address",    "order blocking",  "order material",
        "activity material", "utilization",
    };
    return names[op];
}

// The records and times an operation is given.
struct Input {
    COrderRecord order;
    CActivityRecord activity;
    CPlannedActivityRecord planned;
    // One hour, the same span as the records' planned times. Only the two overlap checks get these
    // as arguments of their own.
    long start = 1700000000;
    long finish = 1700003600;
    // Passed on by ReleaseOrder alone.
    int overwrite = 1;

    Input()
    {
        // The trailing blank, which the activity's order number lacks, shows in a recorded
        // argument whether it was kept or trimmed.
        order.SetField(COrderRecord::kOrderNumber, "ORD-7 ");
        // Differs from the E20 that Run passes as an argument, so a test can tell the record's
        // engineer from the one handed in.
        order.SetField(COrderRecord::kEngineerCode, "E12");
        order.SetField(COrderRecord::kPlannedStart, "1700000000");
        order.SetField(COrderRecord::kPlannedFinish, "1700003600");
        activity.SetField(CActivityRecord::kOrderNumber, "ORD-7");
        // The leading zero, like those of 0042 below, tells text from a number: converted, it
        // would arrive as 10.
        activity.SetField(CActivityRecord::kActivityLine, "010");
        activity.SetField(CActivityRecord::kPlannedStart, "1700000000");
        activity.SetField(CActivityRecord::kPlannedFinish, "1700003600");
        planned.SetField(CPlannedActivityRecord::kConfiguration, "CF1");
        planned.SetField(CPlannedActivityRecord::kActivity, "PM-A");
        planned.SetField(CPlannedActivityRecord::kActivityNumber, "0042");
        planned.SetField(CPlannedActivityRecord::kPlannedStart, "1700000000");
        planned.SetField(CPlannedActivityRecord::kPlannedFinish, "1700003600");
    }
};

// Runs the operation in `company`; the saves write their times back to `in`.
inline int Run(int op, Input& in, std::string* text, int company = 7)
{
    const CSessionContext c = Context(company);
    // Operations whose call takes no `text` leave the caller's string as it was, for example the
    // calendar and skills checks.
    switch (op) {
    case MoveToRow: return ErpCheckMoveToRow(c, "ORD-7 ", "E20", text);
    case EngineerQuery: return ErpOrderEngineerQuery(c, in.order, CEmployeeRecord("E5"), "E20");
    case CheckOrder: return ErpCheckOrder(c, in.order, text);
    // The order goes in by address, as does the activity in SaveActivity, so the caller finds in
    // `in` whatever the save changed.
    case SaveOrder: return ErpSaveOrder(c, &in.order, "E20", text);
    case CheckActivity: return ErpCheckActivity(c, in.activity, "E20", text);
    case SaveActivity: return ErpSaveActivity(c, &in.activity, "E20", "E12", text);
    case CheckPlanned: return ErpCheckPlannedActivity(c, in.planned, text);
    case SavePlanned: return ErpSavePlannedActivity(c, in.planned, text);
    // Ends in a blank and a tab, so both kinds of trailing white space are covered.
    case EngineerMoved: return ErpIsOrderEngineerMoved(c, "ORD-7 \t", "E20", "E12");
    case InterruptProceed: return ErpOrderInterruptProceed(c, in.order, text);
    case CheckCalendar: return ErpCheckCalendar(c, in.order);
    case CheckObjectCalendar: return ErpCheckObjectCalendar(c, in.order);
    case OrderSkills: return ErpCheckOrderSkills(c, in.order);
    case ActivitySkills: return ErpCheckActivitySkills(c, in.activity, "E20");
    case OrderOverlap: return ErpCheckOrderOverlap(c, "ORD-7 ", "E20", in.start, in.finish, text);
    case ActivityOverlap: return ErpCheckActivityOverlap(c, in.activity, "E20", in.start, in.finish, text);
    case ReleaseSwitch: return ErpReleaseSwitch(c);
    case ActivitiesAssigned: return ErpOrderActivitiesAssigned(c, in.order);
    case ReleaseOrder: return ErpReleaseOrder(c, in.order, in.overwrite, text);
    case ReleaseOrderPlain: return ErpReleaseOrderPlain(c, in.order, text);
    case ReleaseEmergency: return ErpReleaseEmergencyOrder(c, in.order, text);
    case ReleaseActivity: return ErpReleaseActivity(c, in.activity, "E20", text);
    case LocationAddress: return ErpCheckLocationAddress(c, in.order);
    case OrderBlocking: return ErpCheckOrderBlocking(c, in.order);
    case OrderMaterial: return ErpCheckOrderMaterial(c, in.order);
    case ActivityMaterial: return ErpCheckActivityMaterial(c, in.activity);
    // Takes Utilization and also any number without a case of its own, so a forgotten case would
    // run this check instead.
    default: return ErpCheckUtilization(c, in.order);
    }
}

// For a temporary Input whose changes nobody needs. The named parameter is an lvalue, so the call
// below picks the other overload and does not recurse.
inline int Run(int op, Input&& in, std::string* text, int company = 7)
{
    return Run(op, in, text, company);
}

}  // namespace erptest
