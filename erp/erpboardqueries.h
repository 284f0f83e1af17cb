// The items of the board and the full reads behind its detail commands: the
// service orders of an engineer or of a configuration, the activities of an
// engineer and the planned activities of a configuration (one list call per
// round, one detail read per listed item), and the single reads of an order,
// an activity, a planned activity and a service engineer.
//
// Each operation takes a copy of the session context first (its company is
// sent first, its selection gives the filters) and answers 1, or 0 after a
// failed call. A list is emptied before anything can fail and keeps the
// items added before a failure; the item whose detail read failed is not
// added. A single read changes the caller's record
// only after all its calls have succeeded, and an empty answer leaves it as
// it was.
#pragma once

#include "model/activityrecord.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/plannedactivityrecord.h"
#include "model/sessioncontext.h"

// The orders of an engineer (short layout), in answer order; the list is
// emptied first.
int ErpLoadOrdersOfEmployee(CSessionContext context, CEmployeeRecord employee, COrderList* list);
// The orders of a configuration (short layout), in answer order; the list is
// emptied first.
int ErpLoadOrdersOfConfiguration(CSessionContext context, CConfigurationRecord configuration, COrderList* list);
// The activities of an engineer (short layout), in answer order; the list is
// emptied first.
int ErpLoadActivitiesOfEmployee(CSessionContext context, CEmployeeRecord employee, CActivityList* list);
// The planned activities of a configuration, each completed by
// ErpGetPlannedActivity; the list is emptied first. A detail read that fails
// ends the list with 0.
int ErpLoadPlannedActivitiesOfConfiguration(CSessionContext context, CConfigurationRecord configuration,
                                            CPlannedActivityList* list);

// The full order whose number is field 0 of *order.
int ErpGetOrder(CSessionContext context, COrderRecord* order);
// The full activity whose order number and line are fields 0 and 1.
int ErpGetActivity(CSessionContext context, CActivityRecord* activity);
// The full planned activity whose configuration, activity and activity
// number are fields 0, 1 and 2.
int ErpGetPlannedActivity(CSessionContext context, CPlannedActivityRecord* plannedActivity);
// The service engineer whose code is field 0, with the skills text in
// field 12 as the ERP sends it.
int ErpGetServiceEmployee(CSessionContext context, CEmployeeRecord* employee);
