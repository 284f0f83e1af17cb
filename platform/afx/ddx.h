// Data exchange between a window's members and its controls, with the
// framework's own validation messages. A refused value shows its message,
// puts the focus on the control and ends the exchange (UpdateData answers
// FALSE).
#pragma once

#include "platform/afx/afxtypes.h"

#include <string>

class CWnd;
class CComboBox;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control with that id; the validation that follows applies to it.
    // A missing control ends the exchange (and warns: the template and the
    // exchange do not match).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (selecting an edit's text) and ends
    // the exchange.
    [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// Numbers: an optional sign and decimal digits, blanks allowed around; a
// value outside 32 bits counts as not a number.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);

// 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked button in the group starting at nIDC (-1: none). The
// group is the radio buttons that follow it under the same parent, up to
// the next one whose "group" property is true.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// Combo boxes. Loading a string selects the first item that begins with it
// (ignoring case); without such an item an editable box shows the text
// itself and a drop-down list keeps its selection. An empty text selects
// nothing. Saving reads the edit text, or the selected item's text.
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
// The same with the whole text instead of a beginning.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);

// Binds a control object to the control, the first time only.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);
void DDX_Control(CDataExchange* pDX, int nIDC, CComboBox& control);

// Loading limits the edit to nChars characters; saving refuses a longer
// value.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);

namespace afx {
// The number reading DDX_Text uses: false when the text is not a 32-bit
// number.
bool ParseDialogNumber(const std::string& text, long& value);
// Characters as the edit controls count them.
int TextLength(const std::string& text);
}  // namespace afx
