// The ERP's checks and saves behind a re-planned block, the engineer checks
// of a planned assignment, the hand-over of a moved order and interrupt and
// proceed.
//
// Each operation answers 1 for passed or done and 0 for refused or failed;
// which ERP answer counts as passed is given per operation. An operation
// that takes a context sends its company first. A text out-parameter is
// written only where its comment says so and otherwise keeps what the caller
// had in it. A planned time that does not fit the ERP's 32-bit seconds is
// never sent: the operation answers 0 at once, without calling the ERP and
// without touching its texts or records.
#pragma once

#include "model/activityrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/plannedactivityrecord.h"
#include "model/sessioncontext.h"
#include "model/types.h"

#include <optional>
#include <string>

// The text put into the error text of a check whose ERP call failed: the
// same text the start-up shows when the connection fails.
extern const char* const kErpConnectionFailedText;

// The ERP's word on moving an order to another engineer's row (the
// context's company first, no wait cursor). 1 only when the ERP answers
// exactly 1; the ERP's text then goes into *message (the caller shows it as
// information).
int ErpCheckMoveToRow(CSessionContext context, const std::string& orderNumber, const std::string& engineerCode,
                      std::string* message);

// Hands the ERP the engineer the order was dragged from (employee) and the
// engineer it was dropped on, for an order whose activities have several
// engineers. 1 when the ERP accepted the hand-over (nonzero), 0 when it
// refused or the call failed.
int ErpOrderEngineerQuery(CSessionContext context, COrderRecord order, CEmployeeRecord employee,
                          std::string engineerCode);

// The order check (number, planned start and finish, engineer). 1 when the
// ERP answers nonzero; on 0 the ERP's text goes into *error; after a failed
// call *error holds kErpConnectionFailedText.
int ErpCheckOrder(CSessionContext context, const COrderRecord& order, std::string* error);

// Saves the order's planned times with the engineer. 1 when the ERP answers
// nonzero; the saved planned start and finish the ERP hands back then replace
// fields 16 and 17 (the sent times stay when it hands back none or its text
// cannot be read). On 0 the ERP's text goes into *error and the order is not
// changed; a failed call changes neither.
int ErpSaveOrder(CSessionContext context, COrderRecord* order, const std::string& engineerCode, std::string* error);

// The activity check for an engineer; answers and texts as ErpCheckOrder.
int ErpCheckActivity(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                     std::string* error);

// Saves the activity's planned times with its new and previous engineer;
// answers and changes as ErpSaveOrder, on fields 45 and 46.
int ErpSaveActivity(CSessionContext context, CActivityRecord* activity, const std::string& newEngineerCode,
                    const std::string& previousEngineerCode, std::string* error);

// The planned-activity check: here the ERP answers 0 for passed. 1 then; on
// any other answer the ERP's text goes into *error; after a failed call
// *error holds kErpConnectionFailedText.
int ErpCheckPlannedActivity(CSessionContext context, const CPlannedActivityRecord& plannedActivity, std::string* error);

// Saves the planned activity's times. The ERP answers 0 for saved, as for
// its check: 1 then, 0 for any other answer. The ERP's text goes into
// *answer after every answer; a failed call leaves it, and so does a saved
// answer whose text cannot be read (it is saved all the same). The record
// is not changed.
int ErpSavePlannedActivity(CSessionContext context, const CPlannedActivityRecord& plannedActivity, std::string* answer);

// Whether an activity of the order is moved away from the engineer who holds
// the order (the context's company first, no wait cursor): reads the order's board line
// (order number without trailing white space) and answers 1 when its
// engineer is not the new engineer and is the previous one, compared byte
// for byte; 0 otherwise and after a failed call.
int ErpIsOrderEngineerMoved(CSessionContext context, std::string orderNumber, std::string newEngineerCode,
                            std::string previousEngineerCode);

// Interrupts a released order or lets an interrupted one proceed (order
// number, reason holder). 1 when the ERP answers nonzero; on answer 0 the
// ERP's reason goes into *reason (when given), which a failed call leaves
// untouched.
int ErpOrderInterruptProceed(CSessionContext context, COrderRecord order, std::string* reason = nullptr);

// The engineer's calendar capacity at the planned start (order number,
// engineer, planned start). 1 when the ERP answers nonzero.
int ErpCheckCalendar(CSessionContext context, const COrderRecord& order);

// The configuration's object calendar over the planned interval (no wait
// cursor). 1 when the ERP answers nonzero; 0 for 0 and after a failed call.
int ErpCheckObjectCalendar(CSessionContext context, const COrderRecord& order);

// Whether the order's engineer (field 8) holds every skill the order needs.
// 1 when the ERP answers nonzero.
int ErpCheckOrderSkills(CSessionContext context, const COrderRecord& order);

// Whether the engineer holds every skill the activity needs (the activity
// line goes as a number). 1 when the ERP answers nonzero.
int ErpCheckActivitySkills(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode);

// Whether the interval overlaps other planned work of the engineer. 1 when
// the ERP answers nonzero; on 0 the ERP's text (what the time overlaps with)
// goes into *error; after a failed call *error holds kErpConnectionFailedText.
int ErpCheckOrderOverlap(CSessionContext context, const std::string& orderNumber, const std::string& engineerCode,
                         long start, long finish, std::string* error);

// The same for an activity (the activity line goes as a number).
int ErpCheckActivityOverlap(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                            long start, long finish, std::string* error);

// Shared by the gateway's operations that send planned times.
namespace dorvane {

// A time kept as text in a record field: its leading digits read as the C
// library reads them (white space, an optional sign; none give 0). No value
// when it lies outside the 32-bit range.
std::optional<time32_t> TimeFromField(const std::string& text);

// A time given as a number; no value outside the 32-bit range.
std::optional<time32_t> TimeFromLong(long seconds);

}  // namespace dorvane
