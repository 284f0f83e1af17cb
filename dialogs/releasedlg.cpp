/*
 * Runs the entry and the checks of a single release. OnInitDialog copies the record into the
 * controls; leaving or closing the engineer box brings code and name into line; OnOK reads
 * everything back, tests it in a fixed order and has WriteResult store it in the record. The
 * shared class does this work and asks the order or activity dialog, through four virtual methods,
 * which board view fits, which block is its own, how the ERP checks it and where the result goes.
 */
#include "dialogs/releasedlg.h"

#include "app/messagehelper.h"
#include "dialogs/dialogresources.h"
#include "dialogs/releasesupport.h"
#include "erp/erpreference.h"
#include "erp/erpreplan.h"
#include "model/codetables.h"
#include "platform/afx/ddx.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

#include <QComboBox>

#include <tuple>

using dorvane::DateTime;
using dorvane::FocusControl;
using dorvane::SecondsOf;
using dorvane::SecondsText;

namespace {

// Compares from the year down to the second, so day 3 at 08:00 is later than day 2 at 17:00. Equal
// times are not later.
bool Later(const DateTime& a, const DateTime& b)
{
    return std::make_tuple(a.GetYear(), a.GetMonth(), a.GetDay(), a.GetHour(), a.GetMinute(), a.GetSecond()) >
           std::make_tuple(b.GetYear(), b.GetMonth(), b.GetDay(), b.GetHour(), b.GetMinute(), b.GetSecond());
}

DateTime PickedTime(const CDateTimeCtrl& date, const CDateTimeCtrl& time)
{
    SYSTEMTIME day;
    SYSTEMTIME clock;
    date.GetTime(&day);
    time.GetTime(&clock);
    return dorvane::DateWithTime(day, clock);
}

// Both pickers get the whole value, so the half that a picker does not show is set as well.
void SetPickers(CDateTimeCtrl& date, CDateTimeCtrl& time, const DateTime& value)
{
    const SYSTEMTIME st = dorvane::ToSystemTime(value);
    date.SetTime(&st);
    time.SetTime(&st);
}

}  // namespace

namespace dorvane {

// ---------------------------------------------------------------------------
// What the twins share

ReleaseEntryDialog::ReleaseEntryDialog(UINT nIDTemplate, const Ids& ids, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_ids(ids)
{
    RegisterDialogResources();
    // Picking from the list leaves the focus in the box, so the closing of the list is mapped too;
    // otherwise the old name would stand until the box is left.
    MapControl(static_cast<UINT>(ids.employee), CBN_KILLFOCUS, [this] { OnKillfocusEmployee(); });
    MapControl(static_cast<UINT>(ids.employee), CBN_CLOSEUP, [this] { OnCloseupEmployee(); });
}

void ReleaseEntryDialog::ExchangeEntries(CDataExchange* pDX)
{
    DDX_Control(pDX, m_ids.startTime, m_startTime);
    DDX_Control(pDX, m_ids.startDate, m_startDate);
    DDX_Control(pDX, m_ids.finishTime, m_finishTime);
    DDX_Control(pDX, m_ids.finishDate, m_finishDate);
    DDX_Control(pDX, m_ids.employee, m_comboEmployee);
}

void ReleaseEntryDialog::LoadEmployees()
{
    // This widens the dialog's own copy of the context, so the caller's selection stays as it was.
    // The ERP calls made later from this dialog also carry ALL.
    m_context.m_selection.SetServiceCenter(std::string("ALL"));
    m_context.m_selection.SetServiceArea(std::string("ALL"));
    ErpLoadEmployees(m_context, &m_employeeList);
    m_comboEmployee.Fill(&m_employeeList);
    // A code typed stays as typed: completing it could turn E1 into E10.
    if (QComboBox* box = m_comboEmployee.GetControl()) {
        box->setCompleter(nullptr);
    }
}

std::string ReleaseEntryDialog::EmployeeName(const std::string& code) const
{
    // The probe holds just the code; on a hit FindByCode fills in the rest, and the name is read
    // from the probe itself.
    CEmployeeRecord employee(code);
    return m_employeeList.FindByCode(employee) ? employee.Field(CEmployeeRecord::kName) : std::string();
}

void ReleaseEntryDialog::ShowTimes(time32_t start, time32_t finish)
{
    // With start 0 and finish 0 both show now. With start 0 and a finish already past, the start
    // shown is after the finish, and OnOK refuses the pair until one is changed.
    m_dtStart = TimeToDateTime(start != 0 ? start : CurrentTime());
    m_dtFinish = finish != 0 ? TimeToDateTime(finish) : m_dtStart;
    SetPickers(m_startDate, m_startTime, m_dtStart);
    SetPickers(m_finishDate, m_finishTime, m_dtFinish);
}

void ReleaseEntryDialog::OnKillfocusEmployee()
{
    // UpdateData(TRUE) must come first: it brings the box's text into m_strEmployeeCode, which is
    // the fallback when no item is picked.
    if (UpdateData(TRUE) && !m_strEmployeeCode.empty()) {
        // A picked item, or else the code as typed: a typed code stays in the
        // box, with no name when the list does not know it.
        std::string code;
        if (m_comboEmployee.GetSelected(code) == CB_ERR) {
            code = m_strEmployeeCode;
        }
        m_strEmployeeCode = code;
        m_strEmployeeName = EmployeeName(code);
    } else {
        m_strEmployeeCode = m_strInitialEmployee;
        m_strEmployeeName = EmployeeName(m_strInitialEmployee);
    }
    // Puts the settled code and its name back into the controls.
    UpdateData(FALSE);
}

void ReleaseEntryDialog::OnOK()
{
    UpdateData(TRUE);
    // The trimmed copy serves the empty test, so a box of blanks counts as no engineer.
    const std::string code(TrimRight(m_strEmployeeCode));
    // The members take the picked times even if a later check refuses them; the record itself
    // stays untouched until WriteResult.
    m_dtStart = PickedTime(m_startDate, m_startTime);
    m_dtFinish = PickedTime(m_finishDate, m_finishTime);
    CMessageHelper messages(m_context);
    if (code.empty()) {
        messages.ShowMessageBox(LoadString(m_ids.noEmployeeText), 1, MB_OK);
        FocusControl(*this, m_ids.employee);
        return;
    }
    // 09:00 to 09:00 passes, 09:01 to 09:00 is refused.
    if (Later(m_dtStart, m_dtFinish)) {
        messages.ShowMessageBox(LoadString(IDS_START_AFTER_FINISH), 1, MB_OK);
        FocusControl(*this, m_ids.startDate);
        return;
    }
    // The engineer must be known before any overlap is looked for.
    std::string chosen;
    if (m_comboEmployee.GetSelected(chosen) == CB_ERR) {
        chosen = m_strEmployeeCode;
    }
    CEmployeeRecord known(chosen);
    if (!m_employeeList.FindByCode(known)) {
        messages.ShowMessageBox(LoadString(IDS_UNKNOWN_EMPLOYEE), 1, MB_OK);
        FocusControl(*this, m_ids.employee);
        return;
    }
    // From here the member holds the code that passed the lookup, which is what WriteResult
    // stores.
    m_strEmployeeCode = chosen;
    if (!AcceptOverlap(chosen)) {
        FocusControl(*this, m_ids.startDate);
        return;
    }
    // The caller reads the record after DoModal returns, so it has to be complete before the
    // dialog ends.
    WriteResult();
    EndDialog(IDOK);
}

// Asks the board first and the ERP when there is no suitable board, no row for the engineer, or
// the board fails during the check. True means that no overlap was found or that the planner
// agreed to it.
bool ReleaseEntryDialog::AcceptOverlap(const std::string& code)
{
    CMessageHelper messages(m_context);
    // The board as it is now: its window may have closed while the dialog was open.
    CBoardControl* board = m_board.get();
    // A board of another company or in another view would not show the work that matters here, so
    // it is passed over.
    if (board != nullptr && board->m_context.m_loginInfo.GetCompany() == m_context.m_loginInfo.GetCompany() &&
        ShowsOnBoard(board->m_context.m_viewSettings.DataView())) {
        try {
            // An engineer without a row on this board is asked of the ERP.
            const int newRow = board->FindRowExact(code);
            if (newRow >= 0) {
                const int oldRow = board->FindRow(m_strInitialEmployee);
                // The item's own block is left out of the check. An order planned from 9 to 11 and
                // moved to 10 to 12 for the same engineer would otherwise overlap itself. The
                // block is looked for on the row of the engineer at opening, since it still lies
                // there when another is chosen.
                const int skip = oldRow >= 0 ? OwnBlock(*board, oldRow) : -1;
                std::string text;
                if (!board->CheckOverlap(newRow, skip, m_dtStart, m_dtFinish, &text)) {
                    return true;
                }
                // The board's finding is final: after this question the ERP is not asked as well.
                return messages.ShowMessageBox(text, 2, MB_YESNO) == IDYES;
            }
        } catch (const com::ComError&) {
            // The board's control has gone; the ERP knows the engineer's work.
        }
    }
    std::string error;
    // A nonzero answer means no overlap. Zero covers both an overlap and a call that failed, and
    // the error text tells them apart.
    if (CheckOverlapWithErp(code, TimeFromDateTime(m_dtStart), TimeFromDateTime(m_dtFinish), &error) != 0) {
        return true;
    }
    if (error == kErpConnectionFailedText) {
        // The check could not be made: neither passed nor overlapped.
        messages.ShowErrorBox(error, 0, MB_OK);
        return false;
    }
    // For an overlap, the ERP's text becomes the middle of the question.
    const std::string question = LoadString(IDS_OVERLAPPED_WITH) + error + LoadString(IDS_QUESTION_SUFFIX);
    return messages.ShowMessageBox(question, 2, MB_YESNO) == IDYES;
}

}  // namespace dorvane

// ---------------------------------------------------------------------------
// Release Order

CReleaseOrderDlg::CReleaseOrderDlg(CWnd* pParent)
    : ReleaseEntryDialog(IDD_RELEASE_ORDER,
                         {IDC_RELORDER_START_DATE, IDC_RELORDER_START_TIME, IDC_RELORDER_FINISH_DATE,
                          IDC_RELORDER_FINISH_TIME, IDC_RELORDER_EMPLOYEE, IDC_RELORDER_EMPLOYEE_NAME,
                          IDS_NO_ORDER_EMPLOYEE},
                         pParent)
{
}

void CReleaseOrderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds the engineer box before its text is exchanged further down.
    ExchangeEntries(pDX);
    DDX_Text(pDX, IDC_RELORDER_NUMBER, m_strOrderNumber);
    DDX_Text(pDX, IDC_RELORDER_STATUS, m_strStatus);
    DDX_CBStringExact(pDX, IDC_RELORDER_EMPLOYEE, m_strEmployeeCode);
    DDX_Text(pDX, IDC_RELORDER_EMPLOYEE_NAME, m_strEmployeeName);
}

BOOL CReleaseOrderDlg::OnInitDialog()
{
    // The base call runs the first exchange, which binds the controls that LoadEmployees and
    // ShowTimes use. The strings set afterwards reach the screen with the UpdateData(FALSE) at the
    // end.
    CDialog::OnInitDialog();
    LoadEmployees();
    m_strOrderNumber = m_order.Field(COrderRecord::kOrderNumber);
    m_strEmployeeCode = m_order.Field(COrderRecord::kEngineerCode);
    m_strStatus = StatusTableGetText(StrToInt(m_order.Field(COrderRecord::kStatus)));
    // Kept apart from the editable code: it refills an emptied box and finds the order's old row
    // on the board.
    m_strInitialEmployee = m_strEmployeeCode;
    m_strEmployeeName = EmployeeName(m_strEmployeeCode);
    ShowTimes(SecondsOf(m_order.Field(COrderRecord::kPlannedStart)),
              SecondsOf(m_order.Field(COrderRecord::kPlannedFinish)));
    UpdateData(FALSE);
    return TRUE;
}

bool CReleaseOrderDlg::ShowsOnBoard(int dataView) const
{
    // A configuration board has no engineer rows: the ERP is asked there.
    return dataView == CViewSettings::OrdersByEmployee;
}

int CReleaseOrderDlg::OwnBlock(CBoardControl& board, int oldRow)
{
    return board.FindOrderBlock(oldRow, m_order, m_strInitialEmployee);
}

int CReleaseOrderDlg::CheckOverlapWithErp(const std::string& code, time32_t start, time32_t finish, std::string* error)
{
    return ErpCheckOrderOverlap(m_context, m_order.Field(COrderRecord::kOrderNumber), code, start, finish, error);
}

void CReleaseOrderDlg::WriteResult()
{
    // The times go back as seconds in text form, the form OnInitDialog reads them from.
    m_order.SetField(COrderRecord::kPlannedFinish, SecondsText(TimeFromDateTime(m_dtFinish)));
    m_order.SetField(COrderRecord::kPlannedStart, SecondsText(TimeFromDateTime(m_dtStart)));
    m_order.SetField(COrderRecord::kEngineerCode, m_strEmployeeCode);
}

// ---------------------------------------------------------------------------
// Release Activity

CReleaseActivityDlg::CReleaseActivityDlg(CWnd* pParent)
    : ReleaseEntryDialog(IDD_RELEASE_ACTIVITY,
                         {IDC_RELACT_START_DATE, IDC_RELACT_START_TIME, IDC_RELACT_FINISH_DATE, IDC_RELACT_FINISH_TIME,
                          IDC_RELACT_EMPLOYEE, IDC_RELACT_EMPLOYEE_NAME, IDS_NO_ACTIVITY_EMPLOYEE},
                         pParent)
{
}

void CReleaseActivityDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    ExchangeEntries(pDX);
    DDX_CBStringExact(pDX, IDC_RELACT_EMPLOYEE, m_strEmployeeCode);
    DDX_Text(pDX, IDC_RELACT_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_RELACT_ORDER_NUMBER, m_strOrderNumber);
    DDX_Text(pDX, IDC_RELACT_LINE, m_strActivityLine);
    DDX_Text(pDX, IDC_RELACT_EMPLOYEE_NAME, m_strEmployeeName);
}

BOOL CReleaseActivityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LoadEmployees();
    m_strOrderNumber = m_activity.Field(CActivityRecord::kOrderNumber);
    m_strActivityLine = m_activity.Field(CActivityRecord::kActivityLine);
    m_strStatus = StatusTableGetText(StrToInt(m_activity.Field(CActivityRecord::kStatus)));
    m_strEmployeeCode = m_employee.Field(CEmployeeRecord::kCode);
    m_strInitialEmployee = m_strEmployeeCode;
    CEmployeeRecord found(m_strEmployeeCode);
    // An engineer in the list replaces the caller's record with the full one; an unknown engineer
    // keeps the record as it came.
    if (m_employeeList.FindByCode(found)) {
        m_employee = found;
    }
    m_strEmployeeName = EmployeeName(m_strEmployeeCode);
    ShowTimes(SecondsOf(m_activity.Field(CActivityRecord::kPlannedStart)),
              SecondsOf(m_activity.Field(CActivityRecord::kPlannedFinish)));
    UpdateData(FALSE);
    return TRUE;
}

bool CReleaseActivityDlg::ShowsOnBoard(int dataView) const
{
    return dataView == CViewSettings::ActivitiesByEmployee;
}

int CReleaseActivityDlg::OwnBlock(CBoardControl& board, int oldRow)
{
    return board.FindActivityBlock(oldRow, m_activity);
}

int CReleaseActivityDlg::CheckOverlapWithErp(const std::string& code, time32_t start, time32_t finish,
                                             std::string* error)
{
    return ErpCheckActivityOverlap(m_context, m_activity, code, start, finish, error);
}

void CReleaseActivityDlg::WriteResult()
{
    m_activity.SetField(CActivityRecord::kPlannedFinish, SecondsText(TimeFromDateTime(m_dtFinish)));
    m_activity.SetField(CActivityRecord::kPlannedStart, SecondsText(TimeFromDateTime(m_dtStart)));
    // The chosen engineer is returned in m_employee; m_activity gets only the two times here.
    m_employee.SetField(CEmployeeRecord::kCode, m_strEmployeeCode);
}
