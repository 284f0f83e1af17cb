/*
 * Checks and saves a changed time or engineer for orders, activities and planned activities, and
 * holds the time conversions that the releases use too. An operation that sends times converts
 * them first and answers 0 without a call if one doesn't fit. The rest runs in RunCall: Invoke
 * sends the fields with holders for the ERP's texts, and the lambda maps the number to 1 or 0 and
 * reads a text where the caller wants one. Zero usually means refused, but for the
 * planned-activity check and save it means accepted.
 */
#include "erpreplan.h"

#include "erp/erpcall.h"
#include "model/conversions.h"

#include <cstdint>
#include <limits>

using namespace dorvane;

namespace {

// Some of these methods have near twins with the same arguments but the opposite meaning of 0, so
// each id has to stay paired with the test at its call.
constexpr com::DISPID kOrderEngineerQuery = 4;
constexpr com::DISPID kCheckActivity = 8;
constexpr com::DISPID kCheckObjectCalendar = 12;
constexpr com::DISPID kCheckOrder = 16;
constexpr com::DISPID kCheckActivityOverlap = 18;
constexpr com::DISPID kCheckOrderOverlap = 20;
constexpr com::DISPID kCheckPlannedActivity = 22;
constexpr com::DISPID kCheckActivitySkills = 26;
constexpr com::DISPID kCheckCalendar = 30;
constexpr com::DISPID kCheckOrderSkills = 36;
constexpr com::DISPID kCheckMoveToRow = 38;
constexpr com::DISPID kGetOrderBoardLine = 90;
constexpr com::DISPID kSaveActivity = 118;
constexpr com::DISPID kSaveOrder = 122;
constexpr com::DISPID kOrderInterruptProceed = 124;
constexpr com::DISPID kSavePlannedActivity = 126;

using O = COrderRecord;
using A = CActivityRecord;
using P = CPlannedActivityRecord;

// The usual frame, whose failure puts the connection-failure text into *error.
CallFrame CheckFrame(const CSessionContext& context, std::string* error)
{
    // The frame and its failure action hold pointers to the caller's context and *error, so both
    // must outlive RunCall and error must not be null. The action replaces the text when the call
    // fails, which lets the caller tell a lost connection from a refusal.
    CallFrame frame;
    frame.context = &context;
    frame.onFailure = [error] { *error = kErpConnectionFailedText; };
    return frame;
}

// The context's company first, but no wait cursor.
CallFrame NoCursorFrame(const CSessionContext& context)
{
    CallFrame frame;
    frame.context = &context;
    frame.waitCursor = false;
    return frame;
}

struct TimePair {
    time32_t start = 0;
    time32_t finish = 0;
};

// Both times or nothing. An empty field reads as 0 and counts as a valid time; only a value
// outside 32 bits gives nullopt.
std::optional<TimePair> FieldTimes(const std::string& start, const std::string& finish)
{
    const auto s = dorvane::TimeFromField(start);
    const auto f = dorvane::TimeFromField(finish);
    if (!s || !f)
        return std::nullopt;
    return TimePair{*s, *f};
}

// For the overlap checks, whose times come from the caller as numbers instead of from a record's
// fields.
std::optional<TimePair> LongTimes(long start, long finish)
{
    const auto s = dorvane::TimeFromLong(start);
    const auto f = dorvane::TimeFromLong(finish);
    if (!s || !f)
        return std::nullopt;
    return TimePair{*s, *f};
}

// The planned-activity key and times, as its check and its save send them.
std::vector<Arg> PlannedActivityArgs(const CPlannedActivityRecord& p, const TimePair& t)
{
    // The order is the method's argument order. Both callers append their text holder after these
    // five, so a value added here moves that holder in the check and the save alike.
    return {p.Field(P::kConfiguration), p.Field(P::kActivity), NumberTextArg(p.Field(P::kActivityNumber)),
            TimeArg(t.start), TimeArg(t.finish)};
}

}  // namespace

const char* const kErpConnectionFailedText =
    "Failed to connect to the Vesk Environment\n\n- Maybe the server has no connection.\n- Login or  Password is "
    "incorrect. \n- Host Name or Vrunner Name is incorrect.\n- Company invalid or does not exists.";

namespace dorvane {

// Reads a leading number the way atol does: blanks, one optional sign, then digits up to the first
// other character. " -12ab" gives -12, and "" or "abc" gives 0, so nullopt means out of range and
// not malformed.
std::optional<time32_t> TimeFromField(const std::string& text)
{
    std::size_t i = 0;
    // The six blanks that isspace accepts in the C locale, tested directly so that neither the
    // locale nor a negative char value matters.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < text.size() && space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // One more than the largest 32-bit value, which is the size of the smallest one. This lets
    // "-2147483648" through the loop, while "2147483649" stops there.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after every digit, so the value is at most 2147483648 before the next
        // multiplication and can't overflow 64 bits however long the text is.
        if (value > kLimit)
            return std::nullopt;
    }
    return TimeFromLong(static_cast<long>(negative ? -value : value));
}

// Both ends of the 32-bit range are accepted. The test has to come before the cast, which would
// otherwise quietly cut a larger value down to a different time.
std::optional<time32_t> TimeFromLong(long seconds)
{
    if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<time32_t>(seconds);
}

}  // namespace dorvane

int ErpCheckMoveToRow(CSessionContext context, const std::string& orderNumber, const std::string& engineerCode,
                      std::string* message)
{
    return RunCall(NoCursorFrame(context), [&] {
        TextHolder text;
        // Only an answer of exactly 1 brings a message; after any other, *message is left alone
        // and the result is 0.
        if (Invoke(kCheckMoveToRow, {orderNumber, engineerCode, text}) != 1)
            return 0;
        *message = text.GetText();
        return 1;
    });
}

int ErpOrderEngineerQuery(CSessionContext context, COrderRecord order, CEmployeeRecord employee,
                          std::string engineerCode)
{
    return RunCall(context, [&] {
        TextHolder unread;
        // Two engineer codes go out, first the one in the employee record, then the separate
        // parameter. The holder only fills the method's last argument, as the answer alone
        // decides.
        const std::int32_t answer =
            Invoke(kOrderEngineerQuery,
                   {order.Field(O::kOrderNumber), employee.Field(CEmployeeRecord::kCode), engineerCode, unread});
        return answer != 0 ? 1 : 0;
    });
}

int ErpCheckOrder(CSessionContext context, const COrderRecord& order, std::string* error)
{
    // This return comes before the frame is used, so a time out of range gives 0 with *error
    // unchanged, without even the connection-failure text.
    const auto t = FieldTimes(order.Field(O::kPlannedStart), order.Field(O::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(CheckFrame(context, error), [&] {
        TextHolder text;
        // Any nonzero answer passes and leaves *error alone. On 0 the ERP's text is the reason the
        // caller can show.
        if (Invoke(kCheckOrder, {order.Field(O::kOrderNumber), TimeArg(t->start), TimeArg(t->finish),
                                 order.Field(O::kEngineerCode), text}) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

int ErpSaveOrder(CSessionContext context, COrderRecord* order, const std::string& engineerCode, std::string* error)
{
    const auto t = FieldTimes(order->Field(O::kPlannedStart), order->Field(O::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        // The method has two output texts: the first is read after a save, the second after a
        // refusal. Swapping them would put a refusal text into the planned times.
        TextHolder result;
        TextHolder refusal;
        if (Invoke(kSaveOrder, {order->Field(O::kOrderNumber), TimeArg(t->start), TimeArg(t->finish), engineerCode,
                                result, refusal}) == 0) {
            *error = refusal.GetText();
            return 0;
        }
        // The ERP has already saved at this point. An exception leaving the lambda would count as
        // a failed call and report 0 for a change that was made.
        try {
            order->SetPlannedTimes(result.GetText());
        } catch (...) {
            // Saved all the same; the order keeps the times that were sent.
        }
        return 1;
    });
}

int ErpCheckActivity(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                     std::string* error)
{
    const auto t = FieldTimes(activity.Field(A::kPlannedStart), activity.Field(A::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(CheckFrame(context, error), [&] {
        TextHolder text;
        // The activity line goes as the field's text here and in the save, while the skills and
        // overlap checks send it through NumberTextArg.
        if (Invoke(kCheckActivity, {activity.Field(A::kOrderNumber), activity.Field(A::kActivityLine),
                                    TimeArg(t->start), TimeArg(t->finish), engineerCode, text}) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

int ErpSaveActivity(CSessionContext context, CActivityRecord* activity, const std::string& newEngineerCode,
                    const std::string& previousEngineerCode, std::string* error)
{
    const auto t = FieldTimes(activity->Field(A::kPlannedStart), activity->Field(A::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        TextHolder result;
        TextHolder refusal;
        // The new engineer comes before the previous one. Both are plain texts, so nothing would
        // catch them being swapped.
        if (Invoke(kSaveActivity,
                   {activity->Field(A::kOrderNumber), activity->Field(A::kActivityLine), TimeArg(t->start),
                    TimeArg(t->finish), newEngineerCode, previousEngineerCode, result, refusal}) == 0) {
            *error = refusal.GetText();
            return 0;
        }
        // As with orders, a problem with the returned times must not turn a completed save into 0.
        try {
            activity->SetPlannedTimes(result.GetText());
        } catch (...) {
            // Saved all the same; the activity keeps the times that were sent.
        }
        return 1;
    });
}

int ErpCheckPlannedActivity(CSessionContext context, const CPlannedActivityRecord& plannedActivity, std::string* error)
{
    const auto t = FieldTimes(plannedActivity.Field(P::kPlannedStart), plannedActivity.Field(P::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(CheckFrame(context, error), [&] {
        TextHolder text;
        std::vector<Arg> args = PlannedActivityArgs(plannedActivity, *t);
        args.push_back(text);
        // Reversed compared with the order and activity checks: 0 passes, and a nonzero answer is
        // a refusal whose text goes into *error.
        if (Invoke(kCheckPlannedActivity, args) == 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

int ErpSavePlannedActivity(CSessionContext context, const CPlannedActivityRecord& plannedActivity, std::string* answer)
{
    const auto t = FieldTimes(plannedActivity.Field(P::kPlannedStart), plannedActivity.Field(P::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        TextHolder text;
        std::vector<Arg> args = PlannedActivityArgs(plannedActivity, *t);
        args.push_back(text);
        // Nonzero is the refusal here too. Reading its text isn't guarded, so a failure there ends
        // as a failed call, which gives 0 just as the refusal would.
        if (Invoke(kSavePlannedActivity, args) != 0) {
            *answer = text.GetText();
            return 0;
        }
        // After a save the text is extra information, so failing to read it must not change the
        // result.
        try {
            *answer = text.GetText();
        } catch (...) {
            // Saved all the same; only its text is missing.
        }
        return 1;
    });
}

// Answers 1 when the ERP's board line still names the previous engineer. With previous E1 and new
// E2, a line showing E1 gives 1, while E2 or a third engineer E3 gives 0. Codes are compared
// exactly, so a trailing blank makes them differ.
int ErpIsOrderEngineerMoved(CSessionContext context, std::string orderNumber, std::string newEngineerCode,
                            std::string previousEngineerCode)
{
    return RunCall(NoCursorFrame(context), [&] {
        TextHolder line;
        Invoke(kGetOrderBoardLine, {std::string(TrimRight(orderNumber)), line});
        COrderRecord order;
        order.SetFromTag(line.GetText());
        const std::string& engineer = order.Field(O::kEngineerCode);
        // Tested first, so equal new and previous codes give 0 even when the order still has that
        // engineer.
        if (engineer == newEngineerCode)
            return 0;
        return engineer == previousEngineerCode ? 1 : 0;
    });
}

int ErpOrderInterruptProceed(CSessionContext context, COrderRecord order, std::string* reason)
{
    return RunCall(context, [&] {
        TextHolder text;
        if (Invoke(kOrderInterruptProceed, {order.Field(O::kOrderNumber), text}) != 0)
            return 1;
        // The reason is optional: a caller that passes null gets only the 0. It is written on a
        // refusal alone.
        if (reason != nullptr)
            *reason = text.GetText();
        return 0;
    });
}

int ErpCheckCalendar(CSessionContext context, const COrderRecord& order)
{
    // Only the start is sent, so only the start is converted; a finish out of range doesn't stop
    // this check.
    const auto start = dorvane::TimeFromField(order.Field(O::kPlannedStart));
    if (!start)
        return 0;
    return RunCall(context, [&] {
        return Invoke(kCheckCalendar, {order.Field(O::kOrderNumber), order.Field(O::kEngineerCode), TimeArg(*start)}) !=
                       0
                   ? 1
                   : 0;
    });
}

int ErpCheckObjectCalendar(CSessionContext context, const COrderRecord& order)
{
    const auto t = FieldTimes(order.Field(O::kPlannedStart), order.Field(O::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(NoCursorFrame(context), [&] {
        // Both holders just fill output positions of the method. The caller learns whether the
        // check passed, but not why it failed.
        AuxHolder aux;
        TextHolder unread;
        return Invoke(kCheckObjectCalendar,
                      {order.Field(O::kOrderNumber), TimeArg(t->start), TimeArg(t->finish), aux, unread}) != 0
                   ? 1
                   : 0;
    });
}

int ErpCheckOrderSkills(CSessionContext context, const COrderRecord& order)
{
    // No times are sent, so there is nothing to convert and the order's planned times don't affect
    // the result.
    return RunCall(context, [&] {
        return Invoke(kCheckOrderSkills, {order.Field(O::kOrderNumber), order.Field(O::kEngineerCode)}) != 0 ? 1 : 0;
    });
}

int ErpCheckActivitySkills(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode)
{
    return RunCall(context, [&] {
        return Invoke(kCheckActivitySkills, {activity.Field(A::kOrderNumber),
                                             NumberTextArg(activity.Field(A::kActivityLine)), engineerCode}) != 0
                   ? 1
                   : 0;
    });
}

int ErpCheckOrderOverlap(CSessionContext context, const std::string& orderNumber, const std::string& engineerCode,
                         long start, long finish, std::string* error)
{
    // The times tested are the caller's, so a new position can be checked before it is stored in
    // any record.
    const auto t = LongTimes(start, finish);
    if (!t)
        return 0;
    return RunCall(CheckFrame(context, error), [&] {
        TextHolder text;
        if (Invoke(kCheckOrderOverlap, {orderNumber, engineerCode, TimeArg(t->start), TimeArg(t->finish), text}) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

int ErpCheckActivityOverlap(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                            long start, long finish, std::string* error)
{
    // The activity supplies only its order number and line. Its own planned times are ignored in
    // favour of the two parameters, and the engineer is the one given, too.
    const auto t = LongTimes(start, finish);
    if (!t)
        return 0;
    return RunCall(CheckFrame(context, error), [&] {
        TextHolder text;
        if (Invoke(kCheckActivityOverlap,
                   {activity.Field(A::kOrderNumber), NumberTextArg(activity.Field(A::kActivityLine)), engineerCode,
                    TimeArg(t->start), TimeArg(t->finish), text}) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}
