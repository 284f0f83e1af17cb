/*
 * Puts orders, activities and planned activities on a planning board as time blocks in rows, and
 * reads blocks back into records. A load starts with Clear, then adds rows, then blocks: each
 * record gives a look, the look defines a bar, and the block refers to that bar. The counters for
 * rows, blocks and bars are members that these steps share, so their order matters. A main block
 * and its progress blocks form a group named by the main block's index, and the searches, overlap
 * tests and restyling rely on it. User texts on each block hold the keys and the tag from which a
 * record is rebuilt.
 */
#include "board/boardcontrol.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

using com::Args;
using com::Variant;

namespace {

// Status numbers.
constexpr int kFree = 5;
constexpr int kPlanned = 10;
constexpr int kReleased = 15;
constexpr int kCompleted = 20;
constexpr int kCosted = 23;
constexpr int kClosed = 25;
constexpr int kCanceled = 35;

// Indexes of the status colours of the view settings.
enum StatusColor {
    FreeOrderColor = 0,
    PlannedOrderColor = 1,
    ReleasedOrderColor = 2,
    CompletedOrderColor = 3,
    CostedOrderColor = 4,
    ClosedOrderColor = 5,
    CanceledOrderColor = 6,
    BlockedOrderColor = 7,
    EmergencyOrderColor = 8,
    FreePlannedColor = 9,
    ReleasedPlannedColor = 10,
    FinalPlannedColor = 11,
};

// Marker styles.
constexpr short kNoMarker = 0;
constexpr short kInterruptedAppointmentMarker = 1;
constexpr short kBlockedMarker = 3;
constexpr short kInterruptedMarker = 5;
constexpr short kAppointmentEndMarker = 21;
constexpr short kAppointmentStartMarker = 22;

// Bar styles (attribute 7).
constexpr short kDashedStyle = 2;
constexpr short kSolidStyle = 4;

// Flag fields are text, and only the number 1 counts as set; 0, 2 or -1 all read as not set.
bool IsOne(const std::string& field)
{
    return StrToLong(field) == 1;
}

// The index is one of the StatusColor values. The colour starts at 0, which is black, and stays so
// if the settings write nothing to it.
COLORREF StatusColorOf(const CSessionContext& context, int index)
{
    COLORREF c = 0;
    context.m_viewSettings.GetStatusColor(index, &c);
    return c;
}

// Priority 0 is red, 1 is yellow and every other value is green, negative ones included. A caller
// that wants a negative priority to leave the colour alone must test for it first, as the default
// case of ColorBlockByDueDate does.
COLORREF PriorityColor(int priority)
{
    return priority == 0 ? CBoardControl::kRed : priority == 1 ? CBoardControl::kYellow : CBoardControl::kGreen;
}

bool PriorityScheme(const CSessionContext& context)
{
    return context.m_viewSettings.GetColorScheme() == CViewSettings::SchemePriorityTimeScale;
}

// The status colour and bar style shared by orders and activities.
bool StatusLook(int status, COLORREF* color, short* style, const CSessionContext& context)
{
    // Both outputs are written only for a known status. On false they are untouched, and the
    // caller has to supply its own colour and style.
    switch (status) {
    case kFree: *color = StatusColorOf(context, FreeOrderColor), *style = kDashedStyle; return true;
    case kPlanned: *color = StatusColorOf(context, PlannedOrderColor), *style = kDashedStyle; return true;
    // Dashed is just the starting point for a released item: OrderLook and ActivityLook choose the
    // style again from the recorded start times.
    case kReleased: *color = StatusColorOf(context, ReleasedOrderColor), *style = kDashedStyle; return true;
    case kCompleted: *color = StatusColorOf(context, CompletedOrderColor), *style = kSolidStyle; return true;
    case kCosted: *color = StatusColorOf(context, CostedOrderColor), *style = kSolidStyle; return true;
    case kClosed: *color = StatusColorOf(context, ClosedOrderColor), *style = kSolidStyle; return true;
    case kCanceled: *color = StatusColorOf(context, CanceledOrderColor), *style = kSolidStyle; return true;
    default: return false;
    }
}

// Finished items keep their status colour: the emergency colour is withheld from them.
bool IsFinished(int status)
{
    return status == kCompleted || status == kCosted || status == kClosed || status == kCanceled;
}

Variant I2(short v)
{
    return Variant::I2(v);
}
// COLORREF is unsigned and an I4 is signed; the cast carries the same 32 bits over.
Variant I4(COLORREF v)
{
    return Variant::I4(static_cast<std::int32_t>(v));
}
Variant Text(std::string v)
{
    return Variant::BStr(std::move(v));
}
Variant Bool(bool v)
{
    return Variant::Bool(v);
}

// Records hold times as decimal seconds, the form StrToLong reads back, so 3600 becomes "3600".
std::string SecondsText(time32_t t)
{
    return std::to_string(static_cast<long>(t));
}

}  // namespace

CBoardControl::~CBoardControl() = default;

// ---- clearing and the time scale

void CBoardControl::Clear(const std::string& heading)
{
    ClearBoard();
    ResetBoard();
    // Redraw is still off when Clear returns, so rows and blocks can be added without a repaint
    // for each. SetTimeScale, MarkOrder and Restyle each end by turning it on.
    SetRedraw(false);
    SetColumnHeading(1, heading);

    // These go back to zero together with the group table. Block indexes start over with a new
    // load, and an old entry in m_blockGroups would tie a new block to a group of the previous
    // load.
    m_nBlockCount = m_nRowCount = m_nCurrentBlock = m_nCurrentRow = m_nGroup = 0;
    m_nBarCount = 1;
    m_blockGroups.clear();
    m_foundBlocks.clear();
    SetBlockCount(0);

    // The fixed progress bars: attributes 2 to 26.
    auto fixedBar = [](COLORREF color) {
        // The bar number is passed separately, so the first value here is attribute 2. The colour
        // lands on attributes 5, 19 and 24, the same places as a[4], a[18] and a[23] in DefineBar:
        // the bar and its two markers.
        return Args{Text(""),    I2(25),    I2(75),      I4(color), I2(0),         I2(kSolidStyle), I2(0),
                    I2(0),       Text(""),  Bool(false), I4(0),     Text("Arial"), I2(100),         Bool(false),
                    Bool(false), I2(0),     I2(0),       I4(color), I2(100),       I2(0),           I2(0),
                    I2(0),       I4(color), I2(100),     I2(0)};
    };
    m_nBarCount = 2;
    m_nBarNumber = kTravelProgressBar;
    SetBarCount(m_nBarCount);
    SetBar(m_nBarNumber, fixedBar(kYellow));

    m_nBarCount = 3;
    // This leaves the count at 3 and m_nBarNumber at kOrderProgressBar. AddMainBlock raises both
    // by one, so the first main block gets a count of 4 and the bar number right after the fixed
    // bars.
    m_nBarNumber = kOrderProgressBar;
    SetBarCount(m_nBarCount);
    SetBar(m_nBarNumber, fixedBar(kRed));
}

CBoardControl::TierSet CBoardControl::TierSetOf(int timescale)
{
    static constexpr TierSet kScales[] = {
        {4, 5, 2, 0},  // hours: day / hour
        {3, 4, 6, 2},  // days: week / day
        {2, 3, 5, 0},  // weeks: month / week
        {0, 2, 0, 5},  // months: year / month
        {0, 1, 0, 3},  // quarters: year / quarter
        {0, 0, 0, 0},  // years: year / year
    };
    // The scales are numbered from 1, so 3 picks kScales[2], months over weeks.
    if (timescale >= 1 && timescale <= 6)
        return kScales[timescale - 1];
    // A number outside 1 to 6 is used as it is for all four values: 7 gives {7, 7, 7, 7}, and 0
    // gives the same set as years.
    const short n = static_cast<short>(timescale);
    return {n, n, n, n};
}

void CBoardControl::SetTimeScale(int timescale)
{
    const TierSet s = TierSetOf(timescale);
    // Units and formats are set one at a time; with redraw off, no half-changed mix of the old and
    // new scale is painted.
    SetRedraw(false);
    SetUpperTierUnit(0, s.upperUnit);
    SetLowerTierUnit(0, s.lowerUnit);
    SetUpperTierFormat(0, s.upperFormat);
    SetLowerTierFormat(0, s.lowerFormat);
    SetRedraw(true);
}

// ---- rows

void CBoardControl::PutRow(int row, const std::string& name, const std::string& code, COLORREF color)
{
    SetRow(row, name, 0, code, "", "", "", 20, color, 0, "Arial", 90, false, false);
}

// The row count has to grow before the control is asked for its current row. The index it returns
// stays in m_nCurrentRow, where the methods that add to the current row find it, so a row's blocks
// must be added before the next row is.
void CBoardControl::AddEmployeeRow(const std::string& name, const std::string& code)
{
    m_nRowCount += 1;
    SetRowCount(m_nRowCount);
    m_nCurrentRow = GetCurrentRow();
    COLORREF background = 0;
    m_context.m_viewSettings.GetBackgroundColor(2, &background);
    PutRow(m_nCurrentRow, name, code, background);
}

// Writes the whole row again, since the colour is set along with the name and code. It acts on the
// row added last, so it must be called before another row follows.
void CBoardControl::MarkCurrentRowUnread(const std::string& name, const std::string& code)
{
    PutRow(m_nCurrentRow, name, code, kUnreadRowColor);
}

// Configurations use the same kind of row as employees, with the description as name and the code
// as key. GetRowConfiguration reads them back in the same way.
void CBoardControl::AddConfigurationRow(const CConfigurationRecord& configuration)
{
    AddEmployeeRow(configuration.Field(CConfigurationRecord::kDescription),
                   configuration.Field(CConfigurationRecord::kCode));
}

// ---- times and styles

bool CBoardControl::ParseTimeRange(const std::string& beginSeconds, const std::string& endSeconds,
                                   dorvane::DateTime* begin, dorvane::DateTime* end)
{
    // A begin of 0 means that no time is set. The method then returns false and leaves both
    // outputs as they were.
    const time32_t b = StrToLong(beginSeconds);
    if (b == 0)
        return false;
    // A missing end falls back to the begin: 1000 and 0 give the range 1000 to 1000. Either output
    // pointer may be null when the caller needs just one of the times.
    time32_t e = StrToLong(endSeconds);
    if (e == 0)
        e = b;
    if (begin)
        *begin = TimeToDateTime(b);
    if (end)
        *end = TimeToDateTime(e);
    return true;
}

// The result counts from 1 because 0 means no hatch: a match on the third pair returns 3. Both
// codes are compared without their trailing blanks, and the first of several equal codes wins.
int CBoardControl::GetStyleIndex(const std::string& code) const
{
    const std::string_view wanted = TrimRight(code);
    // An item without a service procedure has no hatch, also when a style
    // pair is left without a code.
    if (wanted.empty())
        return 0;
    for (std::size_t i = 0; i < m_stylePairs.size(); ++i) {
        if (TrimRight(m_stylePairs[i].GetCodeBuffer()) == wanted)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The rules run from weak to strong, and a later one overwrites what an earlier one set: status,
// due priority, appointment and interruption, blocked, emergency. A released order that is both
// blocked and an emergency ends up with the emergency colour, the blocked markers and a solid bar.
CBoardControl::BarLook CBoardControl::OrderLook(const COrderRecord& order, const CSessionContext& context) const
{
    using R = COrderRecord;
    BarLook look;
    const int status = StrToLong(order.Field(R::kStatus));
    if (!StatusLook(status, &look.color, &look.style, context)) {
        look.color = kWhite;
        look.style = kSolidStyle;
    }
    // A released order turns solid as soon as travel or execution has a start time, and is dashed
    // until then.
    if (status == kReleased)
        look.style = StrToLong(order.Field(R::kTravelStart)) != 0 || StrToLong(order.Field(R::kExecutionStart)) != 0
                         ? kSolidStyle
                         : kDashedStyle;
    // Copied before the blocked and emergency rules, which change the bar colour alone. The
    // markers of such an order therefore keep the status or priority colour.
    look.markerColor = look.color;

    // Only open orders are coloured by due priority; finished ones and those of an unknown status
    // keep the colour chosen above.
    if (PriorityScheme(context) && (status == kFree || status == kPlanned || status == kReleased)) {
        const int priority = context.m_colorConfig.GetDuePriority(StrToLong(order.Field(R::kPlannedFinish)),
                                                                  StrToLong(order.Field(R::kLatestFinish)));
        look.color = look.markerColor = PriorityColor(priority);
    }

    const bool appointment = IsOne(order.Field(R::kAppointment));
    // Interruption is tested first because it also covers appointments: an interrupted appointment
    // shows one special marker at both ends instead of the usual start and end pair.
    if (IsOne(order.Field(R::kInterrupted))) {
        look.startMarker = look.endMarker = appointment ? kInterruptedAppointmentMarker : kInterruptedMarker;
    } else if (appointment) {
        look.startMarker = kAppointmentStartMarker;
        look.endMarker = kAppointmentEndMarker;
    }

    if (IsOne(order.Field(R::kBlocked))) {
        look.color = StatusColorOf(context, BlockedOrderColor);
        look.startMarker = look.endMarker = kBlockedMarker;
        look.style = kSolidStyle;
    }
    // Comes after the blocked rule so that the emergency colour wins, while the blocked markers
    // and style stay.
    if (IsOne(order.Field(R::kEmergency)) && !IsFinished(status))
        look.color = StatusColorOf(context, EmergencyOrderColor);
    return look;
}

// Follows the order rules with some differences: an unknown status gets style 0, there are no
// rules for blocked or interrupted, and the service procedure selects a hatch.
CBoardControl::BarLook CBoardControl::ActivityLook(const CActivityRecord& activity,
                                                   const CSessionContext& context) const
{
    using R = CActivityRecord;
    BarLook look;
    const int status = StrToLong(activity.Field(R::kStatus));
    if (!StatusLook(status, &look.color, &look.style, context)) {
        look.color = kWhite;
        look.style = 0;
    }
    look.markerColor = look.color;
    // Here just the execution start makes the bar solid. The green markers last only if the
    // priority scheme is off, since the next step gives bar and markers one common colour.
    if (status == kReleased) {
        look.style = StrToLong(activity.Field(R::kExecutionStart)) != 0 ? kSolidStyle : kDashedStyle;
        look.markerColor = kGreen;
    }

    if (PriorityScheme(context) && (status == kFree || status == kPlanned || status == kReleased)) {
        const int priority = context.m_colorConfig.GetDuePriority(StrToLong(activity.Field(R::kPlannedFinish)),
                                                                  StrToLong(activity.Field(R::kLatestFinish)));
        look.color = look.markerColor = PriorityColor(priority);
    }

    if (IsOne(activity.Field(R::kAppointment))) {
        look.startMarker = kAppointmentStartMarker;
        look.endMarker = kAppointmentEndMarker;
    }
    if (IsOne(activity.Field(R::kEmergency)) && !IsFinished(status))
        look.color = StatusColorOf(context, EmergencyOrderColor);
    look.hatch = static_cast<short>(GetStyleIndex(activity.Field(R::kServiceProcedure)));
    return look;
}

// Planned activities have three statuses with colours of their own. Released, the last of them, is
// the only one drawn with a solid bar.
CBoardControl::BarLook CBoardControl::PlannedActivityLook(const CPlannedActivityRecord& planned,
                                                          const CSessionContext& context) const
{
    using R = CPlannedActivityRecord;
    BarLook look;
    const int status = StrToLong(planned.Field(R::kStatus));
    switch (status) {
    case kFree: look.color = StatusColorOf(context, FreePlannedColor), look.style = 0; break;
    case kPlanned: look.color = StatusColorOf(context, ReleasedPlannedColor), look.style = 0; break;
    case kReleased: look.color = StatusColorOf(context, FinalPlannedColor), look.style = kSolidStyle; break;
    default: look.color = kWhite, look.style = 0; break;  // as activities of an unknown status
    }
    look.markerColor = look.color;

    // Released is left out here, unlike for orders and activities, so a released planned activity
    // keeps FinalPlannedColor under the priority scheme too.
    if (PriorityScheme(context) && (status == kFree || status == kPlanned)) {
        const int priority = context.m_colorConfig.GetDuePriority(StrToLong(planned.Field(R::kPlannedFinish)),
                                                                  StrToLong(planned.Field(R::kLatestFinish)));
        look.color = look.markerColor = PriorityColor(priority);
    }
    if (IsOne(planned.Field(R::kAppointment))) {
        look.startMarker = kAppointmentStartMarker;
        look.endMarker = kAppointmentEndMarker;
    }
    look.hatch = static_cast<short>(GetStyleIndex(planned.Field(R::kServiceType)));
    return look;
}

// For a bar that is being added: AddMainBlock has already moved m_nBarNumber on to it. Restyling
// uses the overload below with the number of an existing bar.
void CBoardControl::DefineBar(const std::string& text, short attr9, short fontSize, const BarLook& look)
{
    DefineBar(m_nBarNumber, text, attr9, fontSize, look);
}

void CBoardControl::DefineBar(int bar, const std::string& text, short attr9, short fontSize, const BarLook& look)
{
    // Every bar of a load is defined alike but for these few attributes.
    if (m_barArguments.empty())
        m_barArguments =
            Args{Variant::I4(0), Text(""),   I2(75), I2(0),         I4(kWhite), I2(0),       I2(0),       I2(6), I2(0),
                 Text(""),       Bool(true), I4(0),  Text("Arial"), I2(0),      Bool(false), Bool(false), I2(0), I2(0),
                 I4(kWhite),     I2(75),     I2(0),  I2(0),         I2(0),      I4(kWhite),  I2(75),      I2(0)};
    // The list is kept from one call to the next, so whatever differs between bars must be written
    // here each time, or the previous bar's value would carry over. a[i] is attribute i + 1, which
    // makes a[6] the style in attribute 7.
    Args& a = m_barArguments;
    a[0] = Variant::I4(bar);
    a[1] = Text(text);
    a[4] = I4(look.color);
    a[5] = I2(look.hatch);
    a[6] = I2(look.style);
    a[8] = I2(attr9);
    a[13] = I2(fontSize);
    a[16] = I2(look.startMarker);
    a[18] = I4(look.markerColor);
    a[21] = I2(look.endMarker);
    a[23] = I4(look.markerColor);
    SetBar(a);
}

namespace {

// Order "4711" with line "10" reads "4711/10".
std::string ActivityBarText(const CActivityRecord& activity)
{
    return activity.Field(CActivityRecord::kOrderNumber) + "/" + activity.Field(CActivityRecord::kActivityLine);
}

// The activity code is trimmed so that no padding blanks come before the slash.
std::string PlannedActivityBarText(const CPlannedActivityRecord& planned)
{
    return std::string(TrimRight(planned.Field(CPlannedActivityRecord::kActivity))) + "/" +
           planned.Field(CPlannedActivityRecord::kActivityNumber);
}

}  // namespace

void CBoardControl::DefineOrderBar(const COrderRecord& order)
{
    DefineBar("", 10, 100, OrderLook(order, m_context));
}

void CBoardControl::DefineActivityBar(const CActivityRecord& activity)
{
    DefineBar(ActivityBarText(activity), 14, 100, ActivityLook(activity, m_context));
}

void CBoardControl::DefinePlannedActivityBar(const CPlannedActivityRecord& planned)
{
    DefineBar(PlannedActivityBarText(planned), 14, 90, PlannedActivityLook(planned, m_context));
}

// ---- blocks

void CBoardControl::PutTimeBlock(int block, int row, time32_t begin, time32_t end, int bar, const UserTexts& user)
{
    // The block joins whatever group m_nGroup names. AddMainBlock sets it to the new block itself
    // and AddProgressBlock leaves it alone, so progress blocks fall into the group of the last
    // main block.
    SetTimeBlock(block, row, TimeToText(begin), TimeToText(end), "", bar, m_nGroup, user.text[0], user.text[1],
                 user.text[2], user.text[3]);
    if (block >= 0) {
        if (static_cast<std::size_t>(block) >= m_blockGroups.size()) {
            // Indexes that the table skips become groups of their own. With 2 entries and block 4,
            // the table grows to 5: entries 2 and 3 get the values 2 and 3, and entry 4 then takes
            // m_nGroup.
            const std::size_t old = m_blockGroups.size();
            m_blockGroups.resize(static_cast<std::size_t>(block) + 1);
            for (std::size_t k = old; k < m_blockGroups.size(); ++k)
                m_blockGroups[k] = static_cast<int>(k);
        }
        m_blockGroups[static_cast<std::size_t>(block)] = m_nGroup;
    }
}

// Returns false when nothing was placed, for want of a row or a start time. The caller must then
// add no progress blocks, which would otherwise join the previous record's group.
template <class DefineBarFn>
bool CBoardControl::AddMainBlock(int row, const std::string& begin, const std::string& end, const UserTexts& user,
                                 DefineBarFn defineBar)
{
    // A row that was not found takes no block.
    if (row < 0)
        return false;
    const time32_t b = StrToLong(begin);
    if (b == 0)
        return false;
    // An item without a finish gets a block that ends where it begins.
    const time32_t e = StrToLong(end) != 0 ? StrToLong(end) : b;

    m_nBlockCount += 1;
    m_nBarCount += 1;
    // Both counts grow before the control is asked for the current block, whose index is needed
    // for the steps below.
    SetBlockCount(m_nBlockCount);
    SetBarCount(m_nBarCount);
    const int block = GetCurrentBlock();
    // The bar number must be raised before defineBar runs, because DefineBar reads it, and the
    // group must be set before PutTimeBlock, which stores it.
    m_nBarNumber += 1;
    m_nCurrentBlock = m_nGroup = block;
    defineBar();
    // Kept for the progress blocks that may follow, so that they carry the same keys and tag as
    // their main block.
    m_currentUser = user;
    PutTimeBlock(block, row, b, e, m_nBarNumber, user);
    return true;
}

// Has to follow AddMainBlock for the same record, since the group and the user texts come from
// that call. No bar is added: the block uses one of the two fixed bars that Clear defined.
void CBoardControl::AddProgressBlock(int row, const std::string& from, const std::string& to, int bar)
{
    const time32_t b = StrToLong(from);
    // Without a start time the step has not begun and gets no block.
    if (b == 0)
        return;
    const time32_t t = StrToLong(to);
    // A step that has begun but has no end runs up to the present moment, taken once when the
    // block is added.
    const time32_t e = t != 0 ? t : CurrentTime();
    m_nBlockCount += 1;
    SetBlockCount(m_nBlockCount);
    m_nCurrentBlock = GetCurrentBlock();
    PutTimeBlock(m_nCurrentBlock, row, b, e, bar, m_currentUser);
}

// Travel ends where execution starts. With travel from 1000, execution from 1600, no finish and a
// current time of 2500, the travel block covers 1000 to 1600 and the order block 1600 to 2500.
void CBoardControl::AddTravelProgressBlock(int row, const COrderRecord& order)
{
    AddProgressBlock(row, order.Field(COrderRecord::kTravelStart), order.Field(COrderRecord::kExecutionStart),
                     kTravelProgressBar);
}

void CBoardControl::AddOrderProgressBlock(int row, const COrderRecord& order)
{
    AddProgressBlock(row, order.Field(COrderRecord::kExecutionStart), order.Field(COrderRecord::kExecutionFinish),
                     kOrderProgressBar);
}

void CBoardControl::AddActivityProgressBlock(int row, const CActivityRecord& activity)
{
    AddProgressBlock(row, activity.Field(CActivityRecord::kExecutionStart),
                     activity.Field(CActivityRecord::kExecutionFinish), kOrderProgressBar);
}

void CBoardControl::AddOrder(int row, const COrderRecord& order)
{
    using R = COrderRecord;
    // The position of each text is fixed: FindOrderBlock compares the first two, GetBlockOrder
    // takes the tag from the third, and ColorBlockByDueDate can read the latest finish from the
    // fourth.
    UserTexts user;
    user.text[0] = order.Field(R::kOrderNumber);
    user.text[1] = order.Field(R::kEngineerCode);
    order.GetTag(user.text[2]);
    user.text[3] = order.Field(R::kLatestFinish);
    if (!AddMainBlock(row, order.Field(R::kPlannedStart), order.Field(R::kPlannedFinish), user,
                      [&] { DefineOrderBar(order); }))
        return;
    // Progress is drawn for released orders only; recorded times of an order in another status do
    // not show.
    if (StrToLong(order.Field(R::kStatus)) == kReleased) {
        AddTravelProgressBlock(row, order);
        AddOrderProgressBlock(row, order);
    }
}

void CBoardControl::AddOrderToCurrentRow(const std::string&, const COrderRecord& order)
{
    AddOrder(m_nCurrentRow, order);
}

void CBoardControl::AddActivity(int row, const CActivityRecord& activity)
{
    using R = CActivityRecord;
    // The second text is the activity line rather than an engineer, because an order number alone
    // does not tell the activities of one order apart.
    UserTexts user;
    user.text[0] = activity.Field(R::kOrderNumber);
    user.text[1] = activity.Field(R::kActivityLine);
    activity.GetTag(user.text[2]);
    user.text[3] = activity.Field(R::kLatestFinish);
    if (!AddMainBlock(row, activity.Field(R::kPlannedStart), activity.Field(R::kPlannedFinish), user,
                      [&] { DefineActivityBar(activity); }))
        return;
    if (StrToLong(activity.Field(R::kStatus)) == kReleased)
        AddActivityProgressBlock(row, activity);
}

void CBoardControl::AddActivityToCurrentRow(const std::string&, const CActivityRecord& activity)
{
    AddActivity(m_nCurrentRow, activity);
}

void CBoardControl::AddPlannedActivity(const std::string& key, const CPlannedActivityRecord& planned)
{
    using R = CPlannedActivityRecord;
    // The key goes into the second text, and GetBlockPlannedActivity later returns it as the
    // configuration. No progress blocks follow, so the result of AddMainBlock is not needed.
    UserTexts user;
    user.text[0] = planned.Field(R::kActivity);
    user.text[1] = key;
    planned.GetTag(user.text[2]);
    user.text[3] = planned.Field(R::kLatestFinish);
    AddMainBlock(m_nCurrentRow, planned.Field(R::kPlannedStart), planned.Field(R::kPlannedFinish), user,
                 [&] { DefinePlannedActivityBar(planned); });
}

// ---- finders

int CBoardControl::FindRow(const std::string& key)
{
    // Trailing blanks are ignored on both sides, and the first matching row wins. The -1 for no
    // match can be handed on: AddMainBlock, the block finders and FindOverlap each turn a negative
    // row away.
    const std::string_view wanted = TrimRight(key);
    for (int row = 0; row < m_nRowCount; ++row) {
        if (TrimRight(GetRowKey(row)) == wanted)
            return row;
    }
    return -1;
}

// Unlike FindRow, this takes blanks into account: "A1" does not find a row whose key is "A1 ".
int CBoardControl::FindRowExact(const std::string& key)
{
    for (int row = 0; row < m_nRowCount; ++row) {
        if (GetRowKey(row) == key)
            return row;
    }
    return -1;
}

int CBoardControl::FindOrderBlock(int row, const COrderRecord& order, const std::string& engineer)
{
    if (row < 0)
        return -1;
    const std::string& number = order.Field(COrderRecord::kOrderNumber);
    const std::string_view wantedEngineer = TrimRight(engineer);
    // Starting from -1 asks for the first block of the row, and a negative answer ends the walk.
    for (int block = GetNextBlock(-1, row); block >= 0; block = GetNextBlock(block, row)) {
        // The order number is compared as given, so it should come without trailing blanks.
        // Progress blocks carry the same texts as their main block, so the block found can be
        // either kind; GroupOf leads to the main one.
        if (TrimRight(GetBlockUser1(block)) == number && TrimRight(GetBlockUser2(block)) == wantedEngineer &&
            !IsMarked(block))
            return block;
    }
    return -1;
}

int CBoardControl::FindActivityBlock(int row, const CActivityRecord& activity)
{
    if (row < 0)
        return -1;
    const std::string& number = activity.Field(CActivityRecord::kOrderNumber);
    const std::string& line = activity.Field(CActivityRecord::kActivityLine);
    for (int block = GetNextBlock(-1, row); block >= 0; block = GetNextBlock(block, row)) {
        if (GetBlockUser1(block) == number && TrimRight(GetBlockUser2(block)) == line && !IsMarked(block))
            return block;
    }
    return -1;
}

// Looks over the whole board for blocks of the same item outside the given block's own group. The
// indexes stay in m_foundBlocks until the next search or Clear, and the count returned is the
// upper limit for GetFoundBlock. Progress blocks count as well: one other main block with two of
// them gives 3.
int CBoardControl::CollectBlocks(int block, bool withUser2)
{
    m_foundBlocks.clear();
    const std::string user1(TrimRight(GetBlockUser1(block)));
    const std::string user2 = withUser2 ? std::string(TrimRight(GetBlockUser2(block))) : std::string();
    const int group = GroupOf(block);
    const int count = GetBlockCount();
    for (int k = 0; k < count; ++k) {
        if (k == block || GroupOf(k) == group)
            continue;
        if (TrimRight(GetBlockUser1(k)) != user1)
            continue;
        if (withUser2 && TrimRight(GetBlockUser2(k)) != user2)
            continue;
        if (IsMarked(k))
            continue;
        m_foundBlocks.push_back(k);
    }
    return static_cast<int>(m_foundBlocks.size());
}

// The second text of an order block is the engineer, so it is left out of the comparison and the
// same order is also found under other engineers.
int CBoardControl::CollectOrderBlocks(int block, const COrderRecord&)
{
    return CollectBlocks(block, false);
}

// The activity line must match too, otherwise every activity of the order would be collected.
int CBoardControl::CollectActivityBlocks(int block, const CActivityRecord&)
{
    return CollectBlocks(block, true);
}

int CBoardControl::GetFoundBlock(int i) const
{
    if (i < 0 || static_cast<std::size_t>(i) >= m_foundBlocks.size())
        return -1;
    return m_foundBlocks[static_cast<std::size_t>(i)];
}

// ---- overlaps

bool CBoardControl::IntervalsOverlap(const dorvane::DateTime& begin1, const dorvane::DateTime& end1,
                                     const dorvane::DateTime& begin2, const dorvane::DateTime& end2)
{
    // A time that is not valid makes the answer false instead of being compared.
    if (!begin1.IsValid() || !end1.IsValid() || !begin2.IsValid() || !end2.IsValid())
        return false;
    const std::int64_t b1 = TimeFromDateTime(begin1), e1 = TimeFromDateTime(end1);
    const std::int64_t b2 = TimeFromDateTime(begin2), e2 = TimeFromDateTime(end2);
    // Ranges that merely touch do not overlap: 100 to 200 and 200 to 300 fail on 200 < 200. An
    // empty range inside another does count: 150 to 150 overlaps 100 to 200.
    return b1 < e2 && b2 < e1;
}

bool CBoardControl::FindOverlap(int row, int skip, time32_t begin, time32_t end, std::string* text)
{
    if (row < 0)
        return false;
    // A negative skip leaves nothing out. Otherwise the block's whole group is passed over, since
    // an order would else collide with its own progress blocks.
    const int skipGroup = skip >= 0 ? GroupOf(skip) : -1;
    for (int block = GetNextBlock(-1, row); block >= 0; block = GetNextBlock(block, row)) {
        if (block == skip || (skipGroup >= 0 && GroupOf(block) == skipGroup))
            continue;
        if (IsMarked(block))
            continue;
        time32_t b = 0, e = 0;
        // A block whose times cannot be read is passed over and cannot cause an overlap.
        if (!BlockBegin(block, &b) || !BlockEnd(block, &e))
            continue;
        if (begin < e && b < end) {
            // The text is written only on a hit, names the first overlapping block met in the row,
            // and may be null if the caller wants just the answer.
            if (text)
                *text = "Overlapped with  " + GetBlockUser1(block);
            return true;
        }
    }
    return false;
}

bool CBoardControl::CheckOverlap(int row, int skip, const dorvane::DateTime& begin, const dorvane::DateTime& end,
                                 std::string* text)
{
    if (!begin.IsValid() || !end.IsValid())
        return false;
    return FindOverlap(row, skip, TimeFromDateTime(begin), TimeFromDateTime(end), text);
}

// Tests a block where it now stands, against the other groups in its row.
bool CBoardControl::CheckBlockOverlap(int block, std::string* text)
{
    const int row = GetBlockRow(block);
    time32_t b = 0, e = 0;
    if (!BlockBegin(block, &b) || !BlockEnd(block, &e))
        return false;
    return FindOverlap(row, block, b, e, text);
}

// ---- reading records back

void CBoardControl::GetRowEmployee(int row, CEmployeeRecord* out)
{
    out->SetField(CEmployeeRecord::kCode, GetRowKey(row));
    out->SetField(CEmployeeRecord::kName, GetRowName(row));
}

void CBoardControl::GetRowConfiguration(int row, CConfigurationRecord* out)
{
    out->SetField(CConfigurationRecord::kCode, GetRowKey(row));
    out->SetField(CConfigurationRecord::kDescription, GetRowName(row));
}

// Meant for a main block: the begin and end of the given block become the planned times, and a
// progress block would supply its own.
void CBoardControl::GetBlockOrder(int block, int dataView, COrderRecord* out)
{
    using R = COrderRecord;
    // The tag is read first because it describes the order as it was when stored. The fields set
    // after it come from the board and must win, for instance when the block has been moved.
    out->SetFromTag(GetBlockUser3(block));
    out->SetField(R::kOrderNumber, GetBlockUser1(block));
    if (dataView == CViewSettings::OrdersByEmployee)
        out->SetField(R::kEngineerCode, GetBlockUser2(block));
    // The configuration comes from the row the block is in now, so a block moved to another row
    // takes that row's key.
    if (dataView == CViewSettings::OrdersByConfiguration)
        out->SetField(R::kConfiguration, GetRowKey(GetBlockRow(block)));
    time32_t t = 0;
    // If the time cannot be read, the field keeps what the tag gave it.
    if (BlockBegin(block, &t))
        out->SetField(R::kPlannedStart, SecondsText(t));
    if (BlockEnd(block, &t))
        out->SetField(R::kPlannedFinish, SecondsText(t));
}

void CBoardControl::GetBlockActivity(int block, CActivityRecord* out)
{
    using R = CActivityRecord;
    // As for orders, the tag comes first and the keys and times shown on the board then replace
    // its values.
    out->SetFromTag(GetBlockUser3(block));
    out->SetField(R::kActivityLine, GetBlockUser2(block));
    out->SetField(R::kOrderNumber, GetBlockUser1(block));
    time32_t t = 0;
    if (BlockBegin(block, &t))
        out->SetField(R::kPlannedStart, SecondsText(t));
    if (BlockEnd(block, &t))
        out->SetField(R::kPlannedFinish, SecondsText(t));
}

void CBoardControl::GetBlockPlannedActivity(int block, CPlannedActivityRecord* out)
{
    using R = CPlannedActivityRecord;
    out->SetFromTag(GetBlockUser3(block));
    out->SetField(R::kActivity, GetBlockUser1(block));
    out->SetField(R::kConfiguration, GetBlockUser2(block));
    time32_t t = 0;
    if (BlockBegin(block, &t))
        out->SetField(R::kPlannedStart, SecondsText(t));
    if (BlockEnd(block, &t))
        out->SetField(R::kPlannedFinish, SecondsText(t));
}

// ---- restyling

void CBoardControl::MarkOrder(int block, const COrderRecord& order, short startMarker, short endMarker)
{
    // A progress block shares its fixed bar with every other progress
    // block: the markers go on its main block's own bar instead, and the
    // new tag on the main block and all of its progress blocks.
    const int main = GroupOf(block);
    std::string tag;
    order.GetTag(tag);
    SetRedraw(false);
    const int bar = GetBlockBar(main);
    SetBarStartMarker(bar, startMarker);
    SetBarEndMarker(bar, endMarker);
    SetBlockUser3(main, tag);
    // With groups {0, 0, 0, 3} and block 2, main is 0, so the tag goes to blocks 0, 1 and 2 and
    // block 3 is left alone. Keeping the tags equal means that any block of the group reads back
    // the same state.
    for (std::size_t k = 0; k < m_blockGroups.size(); ++k) {
        if (m_blockGroups[k] == main && static_cast<int>(k) != main)
            SetBlockUser3(static_cast<int>(k), tag);
    }
    SetRedraw(true);
}

void CBoardControl::MarkOrderInterrupted(int block, const COrderRecord& order)
{
    // Makes the same choice as OrderLook, so the block looks no different after the next load.
    const short marker =
        IsOne(order.Field(COrderRecord::kAppointment)) ? kInterruptedAppointmentMarker : kInterruptedMarker;
    MarkOrder(block, order, marker, marker);
}

// Undoes the interruption markers: an appointment gets its own pair back, and any other order has
// its markers removed.
void CBoardControl::MarkOrderProceeding(int block, const COrderRecord& order)
{
    if (IsOne(order.Field(COrderRecord::kAppointment)))
        MarkOrder(block, order, kAppointmentStartMarker, kAppointmentEndMarker);
    else
        MarkOrder(block, order, kNoMarker, kNoMarker);
}

void CBoardControl::ColorBlockByDueDate(int block, const CSessionContext& context)
{
    if (!PriorityScheme(context))
        return;
    // Progress blocks keep the colour of their fixed bar.
    if (GroupOf(block) != block)
        return;
    BarLook look;
    switch (context.m_viewSettings.DataView()) {
    case CViewSettings::OrdersByEmployee:
    case CViewSettings::OrdersByConfiguration: {
        COrderRecord order;
        // The record is rebuilt from the block, so the priority is worked out from the finish that
        // the block has on the board now.
        GetBlockOrder(block, context.m_viewSettings.DataView(), &order);
        look = OrderLook(order, context);
        break;
    }
    case CViewSettings::ActivitiesByEmployee: {
        CActivityRecord activity;
        GetBlockActivity(block, &activity);
        look = ActivityLook(activity, context);
        break;
    }
    case CViewSettings::PlannedActivitiesByConfiguration: {
        CPlannedActivityRecord planned;
        GetBlockPlannedActivity(block, &planned);
        look = PlannedActivityLook(planned, context);
        break;
    }
    default: {
        // No record kind to read: the due priority alone.
        time32_t end = 0;
        // An end that cannot be read leaves the bar as it is, and so does a negative priority
        // below.
        if (!BlockEnd(block, &end))
            return;
        const int priority = context.m_colorConfig.GetDuePriority(end, StrToLong(GetBlockUser4(block)));
        if (priority < 0)
            return;
        look.color = look.markerColor = PriorityColor(priority);
        break;
    }
    }
    // Just the three colours of the look are applied; text, hatch, style and marker shapes stay as
    // they were.
    const int bar = GetBlockBar(block);
    SetBarColor(bar, look.color);
    SetBarStartMarkerColor(bar, look.markerColor);
    SetBarEndMarkerColor(bar, look.markerColor);
}

template <class DefineFn> void CBoardControl::Restyle(int block, const std::string& tag, DefineFn define)
{
    // Any block of the group may be given. The tag goes to all of its blocks, but only the main
    // block's bar is defined again, because the progress bars are shared across the board.
    const int main = GroupOf(block);
    SetRedraw(false);
    SetBlockUser3(main, tag);
    for (std::size_t k = 0; k < m_blockGroups.size(); ++k) {
        if (m_blockGroups[k] == main && static_cast<int>(k) != main)
            SetBlockUser3(static_cast<int>(k), tag);
    }
    define(GetBlockBar(main));
    SetRedraw(true);
}

void CBoardControl::RestyleOrder(int block, const COrderRecord& order)
{
    std::string tag;
    order.GetTag(tag);
    // The bar number is passed on explicitly, so m_nBarNumber stays where the load left it and a
    // block added later still gets the next free number.
    Restyle(block, tag, [&](int bar) { DefineBar(bar, "", 10, 100, OrderLook(order, m_context)); });
}

void CBoardControl::RestyleActivity(int block, const CActivityRecord& activity)
{
    std::string tag;
    activity.GetTag(tag);
    Restyle(block, tag,
            [&](int bar) { DefineBar(bar, ActivityBarText(activity), 14, 100, ActivityLook(activity, m_context)); });
}

void CBoardControl::RestylePlannedActivity(int block, const CPlannedActivityRecord& planned)
{
    std::string tag;
    planned.GetTag(tag);
    Restyle(block, tag, [&](int bar) {
        DefineBar(bar, PlannedActivityBarText(planned), 14, 90, PlannedActivityLook(planned, m_context));
    });
}

// ---- helpers

int CBoardControl::GroupOf(int block) const
{
    // A block without an entry in the table, or a negative index, is its own group, so callers
    // need no check of their own.
    if (block >= 0 && static_cast<std::size_t>(block) < m_blockGroups.size())
        return m_blockGroups[static_cast<std::size_t>(block)];
    return block;
}

bool CBoardControl::IsMarked(int block)
{
    // The progress blocks of a block that a release took away go with it.
    if (GetBlockMark(block) != 0)
        return true;
    const int main = GroupOf(block);
    // A main block is its own group and has been tested already; only a progress block goes on to
    // ask for the mark of its main block.
    return main != block && GetBlockMark(main) != 0;
}

// The output may be used only when the result is true.
bool CBoardControl::BlockBegin(int block, time32_t* out)
{
    return TimeFromText(GetBlockBegin(block), out);
}

bool CBoardControl::BlockEnd(int block, time32_t* out)
{
    return TimeFromText(GetBlockEnd(block), out);
}
