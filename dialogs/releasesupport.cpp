/*
 * Stateless helpers for the release dialogs: they pick the board to update, convert times between
 * record text, DateTime and SYSTEMTIME, and set the focus.
 */
#include "dialogs/releasesupport.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace dorvane {

// Rejects in order: no board or no dispatch, another company, then a data view outside the given
// ones. An empty view list therefore matches nothing.
CBoardControl* BoardShowing(const BoardRef& ref, const CSessionContext& context, std::initializer_list<int> views)
{
    CBoardControl* board = ref.get();
    if (board == nullptr || board->GetDispatch() == nullptr) {
        return nullptr;
    }
    const CSessionContext& shown = board->m_context;
    if (shown.m_loginInfo.GetCompany() != context.m_loginInfo.GetCompany()) {
        return nullptr;
    }
    const int view = shown.m_viewSettings.DataView();
    return std::find(views.begin(), views.end(), view) != views.end() ? board : nullptr;
}

time32_t SecondsOf(const std::string& field)
{
    return StrToLong(field);
}

std::string SecondsText(time32_t seconds)
{
    // The longest time32_t text, -2147483648, needs 12 bytes with its terminator, so it fits.
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(seconds));
    return text;
}

SYSTEMTIME ToSystemTime(const DateTime& dateTime)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(dateTime.GetYear());
    st.wMonth = static_cast<WORD>(dateTime.GetMonth());
    st.wDay = static_cast<WORD>(dateTime.GetDay());
    st.wHour = static_cast<WORD>(dateTime.GetHour());
    st.wMinute = static_cast<WORD>(dateTime.GetMinute());
    st.wSecond = static_cast<WORD>(dateTime.GetSecond());
    return st;
}

// For example, 3 May 2024 09:00 as date and 1 January 2024 14:30 as time give 3 May 2024 14:30:00.
DateTime DateWithTime(const SYSTEMTIME& date, const SYSTEMTIME& time)
{
    return DateTime(date.wYear, date.wMonth, date.wDay, time.wHour, time.wMinute, time.wSecond);
}

void FocusControl(CWnd& wnd, int nID)
{
    if (QWidget* control = wnd.GetControl(nID)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace dorvane
