// The release road of orders and activities: the two paged release lists,
// the checks only a release runs (location address, order blocking,
// material, utilization), which release road the ERP wants, whether an
// order's activities already have engineers, and the releases of an order,
// an emergency order and an activity.
//
// Each operation answers 1 for passed or done and 0 for refused or failed;
// which ERP answer counts as passed is given per operation. Each sends its
// context's company first. A text out-parameter is written only where its
// comment says so. Planned times that do not fit the ERP's 32-bit seconds
// are never sent: the operation answers 0 at once, without calling the ERP.
#pragma once

#include "model/activityrecord.h"
#include "model/orderrecord.h"
#include "model/sessioncontext.h"

#include <string>

// The orders the ERP offers for release in the selection's service centre
// and dates, each read in full, appended in answer order to the emptied list.
// *count receives the ERP's answer of the last listing call that completed
// (the number the list shows, not the number of records appended). After a
// failure the list keeps the orders appended so far.
int ErpLoadReleaseOrders(CSessionContext context, int* count, COrderList* list);
// The same for activities, keyed by order number and activity line.
int ErpLoadReleaseActivities(CSessionContext context, int* count, CActivityList* list);

// 1 when the ERP wants orders released without the activity hand-over
// (it answers exactly 1); no wait cursor.
int ErpReleaseSwitch(CSessionContext context);
// 1 when some activities of the order already have engineers (the ERP
// answers exactly 1); no wait cursor.
int ErpOrderActivitiesAssigned(CSessionContext context, const COrderRecord& order);

// Releases the order with its engineer and planned times; overwrite (1 or 0)
// says whether activities that already have engineers take the order's.
// 1 when the ERP answers nonzero; on 0 the ERP's text goes into *error.
int ErpReleaseOrder(CSessionContext context, const COrderRecord& order, int overwrite, std::string* error);
// The release without the overwrite choice; answers as ErpReleaseOrder.
int ErpReleaseOrderPlain(CSessionContext context, const COrderRecord& order, std::string* error);
// Releases a free emergency order. 1 when the ERP answers 0 or 1, also when
// its text cannot be read then (*error is emptied). The ERP's text goes
// into *error after every answer; a refusal with an empty text gives
// kErpOrderNotReleasedText instead.
int ErpReleaseEmergencyOrder(CSessionContext context, const COrderRecord& order, std::string* error);
// The detailed planning run that releases the activity to the engineer (the
// activity line goes as a number); answers as ErpReleaseOrder.
int ErpReleaseActivity(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                       std::string* error);

// Whether the order's location address is present and known. Here the ERP
// answers 1 for failed: 1 is returned for every other answer. No wait cursor.
int ErpCheckLocationAddress(CSessionContext context, const COrderRecord& order);
// The checks below pass when the ERP answers nonzero.
int ErpCheckOrderBlocking(CSessionContext context, const COrderRecord& order);
int ErpCheckOrderMaterial(CSessionContext context, const COrderRecord& order);
int ErpCheckActivityMaterial(CSessionContext context, const CActivityRecord& activity);
// The engineer's utilization on the order's day within the allowed limit.
int ErpCheckUtilization(CSessionContext context, const COrderRecord& order);

// The refusal text of an emergency release for which the ERP gave none.
extern const char* const kErpOrderNotReleasedText;
