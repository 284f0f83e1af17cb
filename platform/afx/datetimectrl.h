// The date-time picker over a QDateTimeEdit of the template. Values go in
// and out as calendar fields (SYSTEMTIME), never as instants: the picker
// keeps whatever date and time of day it is given, also one that a daylight
// saving change skips, and the caller converts with its own time rules.
//
// A picker shows the format of its template, or with the dynamic property
// "dtStyle" the user's: "shortDate" (short date), "longDate" (long date) or
// "time" (time of day with seconds). Each picker holds a whole date and
// time, whatever part it shows. Typed input counts as soon as the value is
// read, so a kill-focus handler reads what the planner typed.
//
// The hooking window gets DTN_DATETIMECHANGE when the value changes and
// NM_SETFOCUS / NM_KILLFOCUS when the picker gains and loses the focus.
#pragma once

#include "platform/afx/wnd.h"

class QDateTimeEdit;

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday; ignored on the way in
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};
using LPSYSTEMTIME = SYSTEMTIME*;

inline constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
inline constexpr DWORD GDT_VALID = 0;
inline constexpr DWORD GDT_NONE = 1;

namespace afx {
inline constexpr const char* kDateTimeStyleProperty = "dtStyle";
namespace detail {
// Applies the picker's style; idempotent.
void PrepareDateTimeEdit(QDateTimeEdit* edit);
// The picker's value as fields, typed input included; false for no picker.
bool ReadDateTime(QDateTimeEdit* edit, SYSTEMTIME& out);
// False, and the picker unchanged, when the fields are no real date and
// time or lie outside the picker's range.
bool WriteDateTime(QDateTimeEdit* edit, const SYSTEMTIME& value);
}  // namespace detail
}  // namespace afx

class CDateTimeCtrl : public CWnd {
public:
    QDateTimeEdit* GetPicker() const;

    // GDT_VALID with the fields, GDT_ERROR without a picker.
    DWORD GetTime(LPSYSTEMTIME pTime) const;
    // FALSE (nothing changes) for a null value, fields that are no real date
    // and time, or a value outside the picker's range.
    BOOL SetTime(const SYSTEMTIME* pTime);
};

// Loading sets the picker, saving reads it. A control that is no picker
// ends the exchange (the template and the exchange do not match).
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, SYSTEMTIME& value);
