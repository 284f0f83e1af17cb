// The controls of the Properties pages that need more than the framework's
// exchange: code boxes that show a code exactly, and date-time pickers in
// pairs (one shows the date, the other the time of day of the same value).
#pragma once

#include "model/types.h"

#include <string>

class CDataExchange;
class CDateTimeCtrl;

namespace dorvane {

// An editable combo box of codes. Loading selects the item that is exactly
// the code (case and all), or shows the code as typed text; saving reads the
// box's text.
void DDX_CodeBox(CDataExchange* pDX, int nIDC, std::string& code);

// The date of `date` with the time of day of `time`, read as local time; -1
// when the pickers hold no value a 32-bit time can carry.
time32_t ReadPickerPair(const CDateTimeCtrl& date, const CDateTimeCtrl& time);
// Both pickers receive the whole local date and time of `value`.
void ShowPickerPair(CDateTimeCtrl& date, CDateTimeCtrl& time, time32_t value);
void ShowPicker(CDateTimeCtrl& picker, time32_t value);

}  // namespace dorvane
