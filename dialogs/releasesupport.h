// Pieces the release lists and their single-release dialogs share: the
// times of a line or a picker pair, and the board that may show a released
// item.
#pragma once

#include "board/boardcontrol.h"
#include "board/boardref.h"
#include "model/conversions.h"
#include "model/sessioncontext.h"
#include "platform/afx/datetimectrl.h"

#include <initializer_list>
#include <string>

namespace dorvane {

// The board, when it is there and shows the context's company in one of the
// resource views; nullptr otherwise.
CBoardControl* BoardShowing(const BoardRef& board, const CSessionContext& context, std::initializer_list<int> views);

// A record field of seconds since 1970 read as the C library reads it.
time32_t SecondsOf(const std::string& field);
// Seconds as the plain decimal text a record field holds.
std::string SecondsText(time32_t seconds);

// Calendar fields between the model's date-times and the pickers.
SYSTEMTIME ToSystemTime(const DateTime& dateTime);
// The date of one picker value with the time of day of another.
DateTime DateWithTime(const SYSTEMTIME& date, const SYSTEMTIME& time);

// Moves the focus to a control of the window.
void FocusControl(CWnd& wnd, int nID);

}  // namespace dorvane
