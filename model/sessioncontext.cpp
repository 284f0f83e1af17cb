/*
 * Holds the planning state of a board window and moves it between single contexts and one
 * process-wide current context. Current() owns that shared state; the default constructor copies
 * its four parts in, StoreAsCurrent copies them back, and the Set methods of CSessionContext write
 * one part to both places. Contexts that already exist do not follow such a change until
 * LoadCurrent is called on them. SetDefaults changes one context alone, so its values reach the
 * current context only through a later store.
 */
#include "model/sessioncontext.h"

#include "model/conversions.h"

#include <algorithm>
#include <cmath>

using dorvane::DateTime;
using dorvane::SessionContextParts;

// ---- CViewSettings ----

CViewSettings::CViewSettings(int dataView, int timeView, time32_t beginDate, time32_t endDate, time32_t viewDate,
                             int colorScheme)
    : m_dataView(dataView), m_timeView(timeView), m_beginDate(beginDate), m_endDate(endDate), m_viewDate(viewDate),
      m_colorScheme(colorScheme)
{
}

// Because 0 means query, a view once set cannot return to 0 by this call: DataView(0) after
// DataView(3) answers 3.
int CViewSettings::DataView(int v)
{
    if (v != 0)
        m_dataView = v;
    return m_dataView;
}

int CViewSettings::TimeView(int v)
{
    if (v != 0)
        m_timeView = v;
    return m_timeView;
}

// Here 0 is a real value and is stored, unlike in DataView; a query needs a negative argument such
// as -1.
time32_t CViewSettings::BeginDate(time32_t t)
{
    if (t >= 0)
        m_beginDate = t;
    return m_beginDate;
}

time32_t CViewSettings::EndDate(time32_t t)
{
    if (t >= 0)
        m_endDate = t;
    return m_endDate;
}

time32_t CViewSettings::ViewDate(time32_t t)
{
    if (t >= 0)
        m_viewDate = t;
    return m_viewDate;
}

void CViewSettings::SetBackgroundColor(int index, COLORREF color)
{
    if (index >= 0 && index < kBackgroundColorCount)
        m_backgroundColors[index] = color;
}

void CViewSettings::GetBackgroundColor(int index, COLORREF* out) const
{
    if (index >= 0 && index < kBackgroundColorCount)
        *out = m_backgroundColors[index];
}

void CViewSettings::SetStatusColor(int index, COLORREF color)
{
    if (index >= 0 && index < kStatusColorCount)
        m_statusColors[index] = color;
}

void CViewSettings::GetStatusColor(int index, COLORREF* out) const
{
    if (index >= 0 && index < kStatusColorCount)
        *out = m_statusColors[index];
}

// ---- CLoginInfo ----

CLoginInfo::CLoginInfo(std::string host, std::string runtime, std::string settingCode, std::string settingDescription,
                       int company)
    : m_host(std::move(host)), m_runtime(std::move(runtime)), m_settingCode(std::move(settingCode)),
      m_settingDescription(std::move(settingDescription)), m_company(company)
{
}

// Returns this object, so that SetSettingCode(c)->SetSettingDescription(d) can be written as one
// chain.
CLoginInfo* CLoginInfo::SetSettingCode(std::string code)
{
    m_settingCode = std::move(code);
    return this;
}

CLoginInfo* CLoginInfo::SetSettingDescription(std::string description)
{
    m_settingDescription = std::move(description);
    return this;
}

// ---- CColorConfig ----

namespace {
bool IsRow(int index)
{
    return index >= 0 && index < CColorConfig::kRowCount;
}
}  // namespace

void CColorConfig::SetTimescale(int index, const CCodeListEntry& row)
{
    if (IsRow(index))
        m_timescale[index] = row;
}

void CColorConfig::GetTimescale(int index, CCodeListEntry* out) const
{
    if (IsRow(index))
        *out = m_timescale[index];
}

int CColorConfig::GetTimescalePriority(int index) const
{
    // -1 lies outside the priorities 0 to 2, so a bad index cannot pass for a row's answer.
    return IsRow(index) ? m_timescale[index].GetPriority() : -1;
}

void CColorConfig::SetHatch(int index, const CCodeDescPair& row)
{
    if (IsRow(index))
        m_hatch[index] = row;
}

void CColorConfig::GetHatch(int index, CCodeDescPair* out) const
{
    if (IsRow(index))
        *out = m_hatch[index];
}

const char* CColorConfig::GetHatchCodeBuffer(int index) const
{
    return IsRow(index) ? m_hatch[index].GetCodeBuffer() : nullptr;
}

int CColorConfig::GetDuePriority(time32_t reference, time32_t due) const
{
    // No due time takes the last row's priority, whatever threshold that row carries. This must
    // come before the next test, where due 0 would count as overdue for any reference of 0 or
    // later.
    if (due == 0)
        return m_timescale[kRowCount - 1].GetPriority();
    if (reference >= due)
        return m_timescale[0].GetPriority();
    // Whole hours left, truncated; computed in 64 bits so that no pair of
    // 32-bit times overflows.
    const std::int64_t hours = (static_cast<std::int64_t>(due) - reference) / 3600;
    // The first row whose threshold reaches the hours wins, so thresholds need to rise with the
    // index. With 24 and 72 in the first two rows, 89940 seconds left gives 24 hours and row 0,
    // while 90000 seconds gives 25 hours and row 1.
    for (const CCodeListEntry& row : m_timescale) {
        if (row.GetThresholdHours() >= static_cast<double>(hours))
            return row.GetPriority();
    }
    return CCodeListEntry::PriorityLow;
}

// ---- CSessionContext ----

SessionContextParts& CSessionContext::Current()
{
    // Built on first use, so that contexts constructed during static
    // initialisation elsewhere still start from the initial values.
    static SessionContextParts current;
    return current;
}

// Members call Current() and not this reference, which may still be unbound when another
// translation unit constructs a context during static initialisation.
SessionContextParts& CSessionContext::s_current = CSessionContext::Current();

CSessionContext::CSessionContext()
{
    LoadCurrent();
}

// The parts are copied one by one because the two types are unrelated. A new part has to be added
// to SessionContextParts, here and in StoreAsCurrent, or it stays behind.
void CSessionContext::LoadCurrent()
{
    const SessionContextParts& current = Current();
    m_viewSettings = current.m_viewSettings;
    m_selection = current.m_selection;
    m_loginInfo = current.m_loginInfo;
    m_colorConfig = current.m_colorConfig;
}

void CSessionContext::StoreAsCurrent() const
{
    SessionContextParts& current = Current();
    current.m_viewSettings = m_viewSettings;
    current.m_selection = m_selection;
    current.m_loginInfo = m_loginInfo;
    current.m_colorConfig = m_colorConfig;
}

void CSessionContext::SetViewSettings(CViewSettings viewSettings)
{
    Current().m_viewSettings = viewSettings;
    AssignViewSettings(&viewSettings);
}

void CSessionContext::SetSelection(CSelection selection)
{
    Current().m_selection = selection;
    AssignSelection(&selection);
}

void CSessionContext::SetLoginInfo(CLoginInfo loginInfo)
{
    Current().m_loginInfo = loginInfo;
    AssignLoginInfo(&loginInfo);
    // Wipes just the argument copy. The current context and this one both keep the password until
    // ClearPassword is called on each.
    loginInfo.ClearPassword();
}

void CSessionContext::SetColorConfig(CColorConfig colorConfig)
{
    Current().m_colorConfig = colorConfig;
    AssignColorConfig(&colorConfig);
}

namespace {

// The position is the index given to SetStatusColor. COLORREF reads 0xBBGGRR, so 0xC08000 is blue
// 192, green 128, red 0. An entry left out at the end would become 0, black.
constexpr COLORREF kDefaultStatusColors[CViewSettings::kStatusColorCount] = {
    0xC08000,  // Free Order
    0x86BFF9,  // Planned Order
    0x3FA63C,  // Released Order
    0x726758,  // Completed Order
    0x800040,  // Costed Order
    0x008080,  // Closed Order
    0x80FFFF,  // Canceled Order
    0x8080FF,  // Blocked Order
    0x8000FF,  // Emergency Order
    0xC08000,  // Free Planned Activity
    0x57A7B5,  // Released Planned Activity
    0x008000,  // Final Planned Activity
};
constexpr COLORREF kDefaultBackgroundColor = 0xC0C0C0;

constexpr int kDefaultOrderStatuses[] = {
    CSelection::OrderFree,   CSelection::OrderPlanned, CSelection::OrderReleased, CSelection::OrderCompleted,
    CSelection::OrderClosed, CSelection::OrderCosted,  CSelection::OrderCanceled};
constexpr int kDefaultPlannedStatuses[] = {CSelection::PlannedFree, CSelection::PlannedReleased,
                                           CSelection::PlannedFinal};

}  // namespace

void CSessionContext::SetDefaults()
{
    const time32_t now = CurrentTime();
    // On 15 March 2024 at 14:30:00 the range becomes 1 January 2023 14:30:00 to 31 December 2024
    // 14:30:00.
    const DateTime local = TimeToDateTime(now);
    // The range runs from 1 January of last year to 31 December of this
    // year, both at the current time of day.
    const time32_t begin =
        TimeFromDateTime(DateTime(local.GetYear() - 1, 1, 1, local.GetHour(), local.GetMinute(), local.GetSecond()));
    const time32_t end =
        TimeFromDateTime(DateTime(local.GetYear(), 12, 31, local.GetHour(), local.GetMinute(), local.GetSecond()));

    m_viewSettings.DataView(CViewSettings::OrdersByEmployee);
    m_viewSettings.TimeView(CViewSettings::Days);
    m_viewSettings.BeginDate(begin);
    m_viewSettings.EndDate(end);
    m_viewSettings.ViewDate(now);

    m_selection.SetFromTime(begin);
    m_selection.SetToTime(end);
    // Only the listed codes are switched on; a flag set earlier for another code, say 7, survives,
    // because nothing here clears the arrays.
    for (int code : kDefaultOrderStatuses)
        m_selection.SetOrderStatus(code, 1);
    m_selection.SetBlocked(1);
    for (int code : kDefaultPlannedStatuses)
        m_selection.SetPlannedActivityStatus(code, 1);

    // Every timescale row gets PriorityLow, so GetDuePriority answers low for any due time until
    // other rows are set.
    for (int i = 0; i < CColorConfig::kRowCount; ++i) {
        m_colorConfig.SetTimescale(i, CCodeListEntry("", "", CCodeListEntry::PriorityLow));
        m_colorConfig.SetHatch(i, CCodeDescPair("0", ""));
    }

    m_viewSettings.SetColorScheme(CViewSettings::SchemeStatus);
    for (int i = 0; i < CViewSettings::kStatusColorCount; ++i)
        m_viewSettings.SetStatusColor(i, kDefaultStatusColors[i]);
    for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i)
        m_viewSettings.SetBackgroundColor(i, kDefaultBackgroundColor);
}
