// The two modeless release lists, "Release orders" and "Release
// Activities": what the ERP offers for release for the board window that
// filled the list. A double-click on a line opens the single-release dialog;
// accepting it runs the release chain of ERP checks under the progress
// window, and a released item leaves the list and moves on the board.
// Every refusal in a chain names its reason before the release is reported
// as not made; an ERP call that fails stops the chain with the
// connection-failure box, asking nothing.
//
// Each list keeps the context and the board it was last filled from; the
// board reference turns empty when that board window closes, and a release
// then changes no board. While a release runs, the list and its Close button
// take no input and a refresh is refused.
#pragma once

#include "dialogs/releasesupport.h"
#include "model/activityrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/sessioncontext.h"
#include "platform/afx/dialog.h"
#include "platform/afx/imagelist.h"
#include "platform/afx/listctrl.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CMessageHelper;
class CProgress;

namespace dorvane {

// What the two lists share: the list control, the line data, the context and
// board of the last fill, closing and the release in progress.
class ReleaseListDialog : public CDialog {
public:
    ~ReleaseListDialog() override;

    void DoDataExchange(CDataExchange* pDX) override;
    // Close, Esc and the close box end the list (not while a release runs).
    void OnOK() override;
    void OnCancel() override;

    // Reloads the list from the ERP with the board window's context when
    // the list follows another board, or when that board's company, data
    // view or selection changed since the list was filled. The context and
    // board are taken only when the load succeeded; a failed load keeps the
    // lines, the caption and the board of the previous fill. TRUE when the
    // list was reloaded.
    BOOL Refresh(CBoardControl* board, const CSessionContext& context);
    bool IsReleasing() const { return m_bReleasing; }
    // The board the list follows, or nullptr.
    CBoardControl* GetBoard() const { return m_board.get(); }

    CListCtrl m_listCtrl;
    // Row of the last selection, heading click or double click (-1: none).
    int m_nRow = -1;
    // The count the last load reported.
    int m_nCount = 0;
    std::unique_ptr<CImageList> m_pImageList;
    // The context of the last fill; every ERP call of the list passes a copy.
    CSessionContext m_context;
    // Called once the list has closed (it may free the list afterwards).
    std::function<void()> m_onClosed;

protected:
    struct Column {
        const char* heading;
        int width;
    };
    // The key and the times of each line, as numbers.
    struct Line {
        std::string order;
        std::string activityLine;
        time32_t start = 0;
        time32_t finish = 0;
    };

    ReleaseListDialog(UINT nIDTemplate, int nListID, UINT nCaptionID);

    void SetUpList(std::initializer_list<Column> columns);
    // Empties the list; with a count the lines are shown.
    void ClearLines();
    int AddLine(const Line& line, std::initializer_list<std::string> cells);
    void RemoveLine(int row);
    // The caption followed by the number of lines shown.
    void ShowCaption();
    // Widens the columns (and the window) so that no heading or cell is cut.
    void FitColumns();
    bool IsLine(int row) const { return row >= 0 && static_cast<std::size_t>(row) < m_lines.size(); }
    // A cell of a time: the user's date and time, empty for none.
    static std::string TimeCell(time32_t t);
    // Opens the progress window of a release chain; it has no Cancel.
    static void StartProgress(CProgress& progress, int steps, UINT firstText);

    // The list's own ERP load into its records and count; nonzero on success.
    virtual int Load(const CSessionContext& context, int* count) = 0;
    virtual int FillList() = 0;
    // Reads the item of a line fresh from the ERP; false when the read failed.
    virtual bool ReadLine(int row) = 0;

    // A line that gains the selection is read; a heading click names none.
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // The line a double click in the first column names, read fresh; -1
    // when the click does nothing or the item could not be read (with an
    // error box).
    int DoubleClickedLine(NMHDR* pNMHDR, LRESULT* pResult);
    // After a release: the line leaves the list and the caption counts down.
    void RemoveReleasedLine();
    // Takes a released item's old block out of the board's view.
    static void MarkGone(CBoardControl& board, int block);

    // The connection-failure box: an ERP call failed.
    static void ShowCallFailed(CMessageHelper& messages);
    // What a step of a release chain came to after its operation answered
    // `result`. A step whose call itself failed is reported here, and the
    // chain stops without asking anything.
    enum class Step { Passed, Refused, Failed };
    static Step Outcome(int result, CMessageHelper& messages);
    // Whether the chain goes on after a step: on a refusal `onRefusal` shows
    // the reason and answers whether the planner goes on all the same.
    static bool Passes(int result, CMessageHelper& messages, const std::function<bool()>& onRefusal);
    // Refusals that stop the chain, with an ERP message or a text; false.
    static bool StopWithErpMessage(CMessageHelper& messages, const char* code);
    static bool StopWithText(CMessageHelper& messages, const std::string& text);

    // Keeps the list from taking input while a release runs.
    class Releasing {
    public:
        explicit Releasing(ReleaseListDialog& list);
        ~Releasing();
        Releasing(const Releasing&) = delete;
        Releasing& operator=(const Releasing&) = delete;

    private:
        ReleaseListDialog& m_list;
    };

    std::vector<Line> m_lines;
    dorvane::BoardRef m_board;

private:
    void CloseList(int result);

    int m_nListID;
    UINT m_nCaptionID;
    std::vector<int> m_columnWidths;
    bool m_bReleasing = false;
};

}  // namespace dorvane

class CReleaseOrdersDlg : public dorvane::ReleaseListDialog {
public:
    explicit CReleaseOrdersDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Refills the lines from m_orderList (none when m_nCount is 0); answers
    // m_nCount.
    int FillList() override;
    // The release chain on m_order; 1 when the order was released.
    int ReleaseOrder();

    void OnDblclkOrderList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemchangedOrderList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnclickOrderList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClickOrderList(NMHDR* pNMHDR, LRESULT* pResult);

    COrderList m_orderList;
    // The order of the selected line, read fresh from the ERP, with the
    // line's times and engineer written over it.
    COrderRecord m_order;

protected:
    int Load(const CSessionContext& context, int* count) override;
    bool ReadLine(int row) override;

private:
    // The released order's old block leaves the board and its new one is
    // added, when the board shows orders of the list's company.
    void ShowReleased(const std::string& oldEngineer);
};

class CReleaseActivitiesDlg : public dorvane::ReleaseListDialog {
public:
    explicit CReleaseActivitiesDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    int FillList() override;
    // The release chain on m_activity, m_employee and m_order; 1 when the
    // activity was released.
    int ReleaseActivity();

    void OnDblclkActivityList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemchangedActivityList(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnclickActivityList(NMHDR* pNMHDR, LRESULT* pResult);

    CActivityList m_activityList;
    CActivityRecord m_activity;
    // The engineer of the release, and the one whose row loses the old block.
    CEmployeeRecord m_employee;
    CEmployeeRecord m_oldEmployee;
    // The order checks' key record: order number, engineer, planned start
    // and finish of the activity.
    COrderRecord m_order;

protected:
    int Load(const CSessionContext& context, int* count) override;
    bool ReadLine(int row) override;

private:
    void ShowReleased();
};
