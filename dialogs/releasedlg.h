// The two single-release dialogs, "Release Order" and "Release Activity":
// the planner confirms or changes the service engineer and the planned start
// and finish, and the dialog checks them (an engineer given, the start not
// after the finish, the engineer known, an overlap with the engineer's other
// work only with the planner's consent). On IDOK the accepted values are in
// the dialog's copy of the record; the dialog releases nothing.
//
// The caller sets the context, the board and the record before DoModal. The
// board is used for the overlap check only when it shows the context's
// company in the view the item belongs to and has a row for the engineer;
// otherwise the ERP is asked.
#pragma once

#include "board/boardcontrol.h"
#include "board/boardref.h"
#include "model/activityrecord.h"
#include "model/combohelpers.h"
#include "model/conversions.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/sessioncontext.h"
#include "platform/afx/datetimectrl.h"
#include "platform/afx/dialog.h"

#include <string>

namespace dorvane {

// What the twins share: the pickers, the engineer box and the checks.
class ReleaseEntryDialog : public CDialog {
public:
    CDateTimeCtrl m_startTime;
    CDateTimeCtrl m_startDate;
    CDateTimeCtrl m_finishTime;
    CDateTimeCtrl m_finishDate;
    std::string m_strEmployeeCode;
    std::string m_strEmployeeName;
    // A copy of the list's context, set by the caller.
    CSessionContext m_context;
    // The board the list follows, set by the caller; it turns empty when
    // that board window closes while the dialog is open.
    BoardRef m_board;
    CEmployeeList m_employeeList;
    // The engineer with which the dialog opened.
    std::string m_strInitialEmployee;
    // Planned start and finish as shown and, after IDOK, as accepted.
    DateTime m_dtStart;
    DateTime m_dtFinish;

    // Leaving the engineer box or closing its drop-down list: the code in the
    // box with its name (empty for a code the list does not know); an empty
    // box gets the engineer with which the dialog opened back.
    void OnKillfocusEmployee();
    void OnCloseupEmployee() { OnKillfocusEmployee(); }

    // Every refused entry shows its box and keeps the dialog open with the
    // focus on the control concerned.
    void OnOK() override;

protected:
    struct Ids {
        int startDate;
        int startTime;
        int finishDate;
        int finishTime;
        int employee;
        int employeeName;
        UINT noEmployeeText;
    };
    ReleaseEntryDialog(UINT nIDTemplate, const Ids& ids, CWnd* pParent);

    void ExchangeEntries(CDataExchange* pDX);
    // Loads the engineers of every centre and area into the box.
    void LoadEmployees();
    // The name of the engineer with that code, empty when unknown.
    std::string EmployeeName(const std::string& code) const;
    // Start and finish of the record; a start of 0 shows now, a finish of 0
    // the start shown.
    void ShowTimes(time32_t start, time32_t finish);

    // The item's own part of the checks and of the result.
    virtual bool ShowsOnBoard(int dataView) const = 0;
    virtual int OwnBlock(CBoardControl& board, int oldRow) = 0;
    // The ERP's overlap check for the engineer and times; its error text.
    virtual int CheckOverlapWithErp(const std::string& code, time32_t start, time32_t finish, std::string* error) = 0;
    virtual void WriteResult() = 0;

    CEmployeeCombo m_comboEmployee;

private:
    // False when the planner declined the overlap or the check could not
    // be made.
    bool AcceptOverlap(const std::string& code);

    Ids m_ids;
};

}  // namespace dorvane

class CReleaseOrderDlg : public dorvane::ReleaseEntryDialog {
public:
    explicit CReleaseOrderDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    std::string m_strOrderNumber;
    std::string m_strStatus;
    // The order being released: on IDOK with the engineer in field 8 and the
    // planned start and finish in fields 16 and 17.
    COrderRecord m_order;

protected:
    bool ShowsOnBoard(int dataView) const override;
    int OwnBlock(CBoardControl& board, int oldRow) override;
    int CheckOverlapWithErp(const std::string& code, time32_t start, time32_t finish, std::string* error) override;
    void WriteResult() override;
};

class CReleaseActivityDlg : public dorvane::ReleaseEntryDialog {
public:
    explicit CReleaseActivityDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    std::string m_strStatus;
    std::string m_strOrderNumber;
    std::string m_strActivityLine;
    // The activity being released: on IDOK with the planned start and finish
    // in fields 45 and 46.
    CActivityRecord m_activity;
    // The engineer: field 0 set by the caller; on IDOK the chosen code.
    CEmployeeRecord m_employee;

protected:
    bool ShowsOnBoard(int dataView) const override;
    int OwnBlock(CBoardControl& board, int oldRow) override;
    int CheckOverlapWithErp(const std::string& code, time32_t start, time32_t finish, std::string* error) override;
    void WriteResult() override;
};
