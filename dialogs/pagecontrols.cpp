/*
 * Moves values between page members and controls: codes through combo boxes, and 32-bit times
 * through pickers that work in local time.
 */
#include "dialogs/pagecontrols.h"

#include "model/conversions.h"
#include "platform/afx/controltext.h"
#include "platform/afx/datetimectrl.h"
#include "platform/afx/ddx.h"

#include <QComboBox>
#include <QCompleter>

namespace dorvane {

// If the control is not a combo box, the code is left unchanged.
void DDX_CodeBox(CDataExchange* pDX, int nIDC, std::string& code)
{
    QWidget* control = pDX->PrepareCtrl(nIDC);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo == nullptr) {
        return;
    }
    if (QCompleter* completer = combo->completer()) {
        // Typing offers the codes that begin with it, but the box keeps what
        // was typed, case and all: leaving it neither completes nor corrects
        // a code.
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
    }
    if (pDX->m_bSaveAndValidate) {
        code = afx::GetWidgetText(combo);
        return;
    }
    // An empty code skips the search and deselects, so it cannot pick an item with empty text.
    const int found = code.empty() ? -1 : combo->findText(afx::ToQt(code), Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(found);
    // Setting the index to -1 clears the edit text, so an unlisted code has to be written
    // afterwards.
    if (found < 0 && combo->isEditable()) {
        combo->setEditText(afx::ToQt(code));
    }
}

// With 5 March 08:00 in one picker and 9 May 14:30 in the other, the result is 5 March 14:30.
// Callers must test for -1 before using it.
time32_t ReadPickerPair(const CDateTimeCtrl& date, const CDateTimeCtrl& time)
{
    SYSTEMTIME day;
    SYSTEMTIME clock;
    if (date.GetTime(&day) != GDT_VALID || time.GetTime(&clock) != GDT_VALID) {
        return -1;
    }
    const DateTime value(day.wYear, day.wMonth, day.wDay, clock.wHour, clock.wMinute, clock.wSecond);
    return value.IsValid() ? TimeFromDateTime(value) : -1;
}

void ShowPicker(CDateTimeCtrl& picker, time32_t value)
{
    const DateTime local = TimeToDateTime(value);
    SYSTEMTIME fields;
    fields.wYear = static_cast<WORD>(local.GetYear());
    fields.wMonth = static_cast<WORD>(local.GetMonth());
    fields.wDay = static_cast<WORD>(local.GetDay());
    fields.wHour = static_cast<WORD>(local.GetHour());
    fields.wMinute = static_cast<WORD>(local.GetMinute());
    fields.wSecond = static_cast<WORD>(local.GetSecond());
    picker.SetTime(&fields);
}

// Both get the full value, so neither keeps a stale hidden half.
void ShowPickerPair(CDateTimeCtrl& date, CDateTimeCtrl& time, time32_t value)
{
    ShowPicker(date, value);
    ShowPicker(time, value);
}

}  // namespace dorvane
