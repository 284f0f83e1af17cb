/*
 * Lists the orders and activities open for release, runs the checks before a release and sends the
 * releases themselves. A release converts its planned times first, so times out of range end it
 * before anything is sent. The calls then run inside RunCall or RunListCall, where a lambda passes
 * record fields and holders to Invoke and turns the ERP's number into 1 or 0. That mapping differs
 * between methods: many pass on nonzero, some only on exactly 1, the address check on anything but
 * 1 and the emergency release on 0 or 1.
 */
#include "erprelease.h"

#include "erp/erpcall.h"
#include "erp/erpreplan.h"

#include <cstdint>
#include <optional>
#include <type_traits>

using namespace dorvane;

static_assert(std::is_same_v<int, std::int32_t>, "the count takes the ERP's 32-bit answer as it stands");

namespace {

// The number alone selects the server's method, so a changed value would call another method with
// the same arguments.
constexpr com::DISPID kReleaseActivity = 2;
constexpr com::DISPID kOrderActivitiesAssigned = 10;
constexpr com::DISPID kCheckLocationAddress = 14;
constexpr com::DISPID kCheckActivityMaterial = 24;
constexpr com::DISPID kCheckOrderBlocking = 28;
constexpr com::DISPID kCheckUtilization = 32;
constexpr com::DISPID kCheckOrderMaterial = 34;
constexpr com::DISPID kGetActivity = 44;
constexpr com::DISPID kGetOrder = 72;
constexpr com::DISPID kListReleaseActivities = 106;
constexpr com::DISPID kListReleaseOrders = 108;
constexpr com::DISPID kGetReleaseSwitch = 110;
constexpr com::DISPID kReleaseEmergencyOrder = 112;
constexpr com::DISPID kReleaseOrderPlain = 114;
constexpr com::DISPID kReleaseOrder = 116;

using O = COrderRecord;
using A = CActivityRecord;

struct Times {
    time32_t start = 0;
    time32_t finish = 0;
};

// Both times or nothing, so a release can't go out with only one valid end. Text without digits
// reads as 0 and is still sent; only a value outside 32 bits, such as "3000000000", gives nullopt.
std::optional<Times> PlannedTimes(const std::string& start, const std::string& finish)
{
    const auto s = dorvane::TimeFromField(start);
    const auto f = dorvane::TimeFromField(finish);
    if (!s || !f)
        return std::nullopt;
    return Times{*s, *f};
}

// The wait cursor left out; the company is still sent.
CallFrame NoCursorFrame(const CSessionContext& context)
{
    // The frame keeps a pointer to the context, not a copy. The callers pass their own by-value
    // parameter, which lives until RunCall has returned.
    CallFrame frame;
    frame.context = &context;
    frame.waitCursor = false;
    return frame;
}

// Field i of a listed record (split at 0x01 and 0x02), empty when missing.
std::string ListedValue(const std::vector<std::string>& fields, std::size_t i)
{
    return i < fields.size() ? fields[i] : std::string();
}

// Order number, engineer and planned times, then the method's own
// arguments, and a text holder whose text comes back on a refusal.
int ReleaseOrder(const CSessionContext& context, com::DISPID method, const COrderRecord& order, std::vector<Arg> extra,
                 std::string* error)
{
    // Checked before RunCall, so on a bad time neither the company nor the release is sent and
    // *error keeps its old value.
    const auto t = PlannedTimes(order.Field(O::kPlannedStart), order.Field(O::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        TextHolder text;
        std::vector<Arg> args{order.Field(O::kOrderNumber), order.Field(O::kEngineerCode), TimeArg(t->start),
                              TimeArg(t->finish)};
        // Arguments go by position: the extras belong between the finish time and the text holder.
        // With overwrite the ERP gets number, engineer, start, finish, overwrite, text; the plain
        // release has no fifth value before the text.
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(text);
        if (Invoke(method, args) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

// A check that passes on any nonzero answer.
int NonzeroCheck(const CSessionContext& context, com::DISPID method, std::vector<Arg> args)
{
    // Negative answers pass too; only 0, or a failed call, gives 0.
    return RunCall(context, [&] { return Invoke(method, args) != 0 ? 1 : 0; });
}

}  // namespace

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this source file.
const char* const kErpOrderNotReleasedText = "Order is not released";

int ErpLoadReleaseOrders(CSessionContext context, int* count, COrderList* list)
{
    // Refers into the by-value context, which outlives the listing call, so the lambda may capture
    // it by reference.
    const CSelection& s = context.m_selection;
    time32_t from = 0;
    time32_t to = 0;
    s.GetFromTime(&from);
    s.GetToTime(&to);
    return RunListCall(context, list, [&] {
        TextHolder answer;
        // Fills an output position that the method expects; its text isn't used here.
        TextHolder unread;
        NumberHolder more;
        // The count takes the answer of every listing call as it completes.
        Page page{kListReleaseOrders,
                  {""},
                  {unread, more, s.GetServiceCenterBuffer(), TimeArg(from), TimeArg(to), answer},
                  &answer,
                  &more,
                  count};
        // A listed text supplies only the order number. That number then serves twice: as the page
        // key, in the same one-text shape as the empty start key above, and as the argument that
        // reads the full order into the same record.
        return PagedList<O>(
            page, list, {},
            [](O& r, const std::string& text) { r.SetField(O::kOrderNumber, ListedValue(AnswerFields(text), 0)); },
            [](const O& r) { return PageKey{r.Field(O::kOrderNumber)}; },
            [](O& r) { ReadRecord(kGetOrder, {r.Field(O::kOrderNumber)}, r); });
    });
}

int ErpLoadReleaseActivities(CSessionContext context, int* count, CActivityList* list)
{
    const CSelection& s = context.m_selection;
    time32_t from = 0;
    time32_t to = 0;
    s.GetFromTime(&from);
    s.GetToTime(&to);
    return RunListCall(context, list, [&] {
        TextHolder answer;
        TextHolder unread;
        NumberHolder unreadNumber;
        NumberHolder more;
        // The start key is a text and a number, matching the PageKey built below. A change to one
        // needs the same change to the other.
        Page page{kListReleaseActivities,
                  {"", I4Arg(0)},
                  {unread, unreadNumber, more, s.GetServiceCenterBuffer(), TimeArg(from), TimeArg(to), answer},
                  &answer,
                  &more,
                  count};
        return PagedList<A>(
            page, list, {},
            [](A& r, const std::string& text) {
                const std::vector<std::string> fields = AnswerFields(text);
                r.SetField(A::kOrderNumber, ListedValue(fields, 0));
                r.SetField(A::kActivityLine, ListedValue(fields, 1));
            },
            [](const A& r) {
                return PageKey{r.Field(A::kOrderNumber), NumberTextArg(r.Field(A::kActivityLine))};
            },
            [](A& r) {
                // Here the activity line goes as text, while the page key sends it through
                // NumberTextArg.
                ReadRecord(kGetActivity, {r.Field(A::kOrderNumber), r.Field(A::kActivityLine)}, r);
            });
    });
}

int ErpReleaseSwitch(CSessionContext context)
{
    // Exactly 1 counts as yes; 2 or -1 gives 0, the same as a failed call.
    return RunCall(NoCursorFrame(context), [&] { return Invoke(kGetReleaseSwitch, {}) == 1 ? 1 : 0; });
}

int ErpOrderActivitiesAssigned(CSessionContext context, const COrderRecord& order)
{
    return RunCall(NoCursorFrame(context), [&] {
        return Invoke(kOrderActivitiesAssigned, {order.Field(O::kOrderNumber), order.Field(O::kEngineerCode)}) == 1 ? 1
                                                                                                                    : 0;
    });
}

int ErpReleaseOrder(CSessionContext context, const COrderRecord& order, int overwrite, std::string* error)
{
    return ReleaseOrder(context, kReleaseOrder, order, {I4Arg(overwrite)}, error);
}

int ErpReleaseOrderPlain(CSessionContext context, const COrderRecord& order, std::string* error)
{
    return ReleaseOrder(context, kReleaseOrderPlain, order, {}, error);
}

int ErpReleaseEmergencyOrder(CSessionContext context, const COrderRecord& order, std::string* error)
{
    const auto t = PlannedTimes(order.Field(O::kPlannedStart), order.Field(O::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        TextHolder text;
        const std::int32_t answer =
            Invoke(kReleaseEmergencyOrder, {order.Field(O::kOrderNumber), order.Field(O::kEngineerCode),
                                            TimeArg(t->start), TimeArg(t->finish), text});
        // Zero means released here, unlike in the other releases. An answer of 2 or -1 is a
        // refusal.
        const bool released = answer == 0 || answer == 1;
        // The text is fetched before the answer is judged because the caller gets it after a
        // release as well as after a refusal.
        try {
            *error = text.GetText();
        } catch (...) {
            // A release the ERP made stays made; a refusal without its
            // text is a failed call, as in the other releases.
            if (!released)
                throw;
            error->clear();
        }
        if (released)
            return 1;
        // Only refusals reach this point, so a caller that gets 0 with a text read from the ERP
        // always has something to show.
        if (error->empty())
            *error = kErpOrderNotReleasedText;
        return 0;
    });
}

// The engineer sent is the parameter; the activity's own fields supply only its key and planned
// times.
int ErpReleaseActivity(CSessionContext context, const CActivityRecord& activity, const std::string& engineerCode,
                       std::string* error)
{
    const auto t = PlannedTimes(activity.Field(A::kPlannedStart), activity.Field(A::kPlannedFinish));
    if (!t)
        return 0;
    return RunCall(context, [&] {
        TextHolder text;
        if (Invoke(kReleaseActivity, {activity.Field(A::kOrderNumber), NumberTextArg(activity.Field(A::kActivityLine)),
                                      engineerCode, TimeArg(t->start), TimeArg(t->finish), text}) != 0)
            return 1;
        *error = text.GetText();
        return 0;
    });
}

int ErpCheckLocationAddress(CSessionContext context, const COrderRecord& order)
{
    // The test is reversed: an answer of 1 gives 0, while 0 or 2 gives 1. Using NonzeroCheck here
    // would swap the two main results.
    return RunCall(NoCursorFrame(context),
                   [&] { return Invoke(kCheckLocationAddress, {order.Field(O::kOrderNumber)}) != 1 ? 1 : 0; });
}

int ErpCheckOrderBlocking(CSessionContext context, const COrderRecord& order)
{
    return NonzeroCheck(context, kCheckOrderBlocking, {order.Field(O::kOrderNumber)});
}

int ErpCheckOrderMaterial(CSessionContext context, const COrderRecord& order)
{
    return NonzeroCheck(context, kCheckOrderMaterial, {order.Field(O::kOrderNumber)});
}

int ErpCheckActivityMaterial(CSessionContext context, const CActivityRecord& activity)
{
    return NonzeroCheck(context, kCheckActivityMaterial,
                        {activity.Field(A::kOrderNumber), NumberTextArg(activity.Field(A::kActivityLine))});
}

int ErpCheckUtilization(CSessionContext context, const COrderRecord& order)
{
    // Only the order number is sent; the engineer and planned times held in the record play no
    // part in the call.
    return NonzeroCheck(context, kCheckUtilization, {order.Field(O::kOrderNumber)});
}
