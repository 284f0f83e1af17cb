/*
 * Lists the orders or activities waiting for release and releases the one double-clicked. Refresh
 * loads the items for a context and fills the list; a double click reads the line's record again,
 * opens the entry dialog, runs the chain of ERP checks and, after success, updates the board and
 * removes the line. The list control and m_lines run in step by row number, and m_nRow is the line
 * being worked on. A Releasing object blocks refresh, selection and closing while a release is
 * under way.
 */
#include "dialogs/releaselists.h"

#include "app/messagehelper.h"
#include "app/progressdlg.h"
#include "dialogs/dialogresources.h"
#include "dialogs/releasedlg.h"
#include "erp/erpboardqueries.h"
#include "erp/erpcall.h"
#include "erp/erprelease.h"
#include "erp/erpreplan.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

using dorvane::BoardShowing;
using dorvane::SecondsOf;
using dorvane::SecondsText;

namespace {

// The index of the picture that each row gets.
constexpr int kRowImage = 0;
constexpr COLORREF kRowImageMask = RGB(250, 0, 0);
constexpr int kRowImageWidth = 19;

// The activity chain's own question after the ERP's object-calendar message.
constexpr const char* kIgnoreObjectCalendar =
    "Required Interval NOT available with Configuration/Object calendar!!! Do you want Ignore and continue ?";

}  // namespace

namespace dorvane {

// ---------------------------------------------------------------------------
// What the two lists share

ReleaseListDialog::ReleaseListDialog(UINT nIDTemplate, int nListID, UINT nCaptionID)
    : CDialog(nIDTemplate, nullptr), m_nListID(nListID), m_nCaptionID(nCaptionID)
{
    RegisterDialogResources();
}

ReleaseListDialog::~ReleaseListDialog() = default;

void ReleaseListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_nListID, m_listCtrl);
}

void ReleaseListDialog::SetUpList(std::initializer_list<Column> columns)
{
    // The new style bit is added to those already set, so a click anywhere in a row selects it.
    m_listCtrl.SetExtendedStyle(m_listCtrl.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_pImageList = std::make_unique<CImageList>();
    m_pImageList->Create(IDB_RELEASE_ROW, kRowImageWidth, 1, kRowImageMask);
    m_pImageList->Add(IDB_RELEASE_ROW, kRowImageMask);
    m_listCtrl.SetImageList(m_pImageList.get(), LVSIL_SMALL);
    int index = 0;
    for (const Column& column : columns) {
        m_listCtrl.InsertColumn(index++, column.heading, LVCFMT_LEFT, column.width);
        // Kept by column number as the least width that FitColumns may give the column.
        m_columnWidths.push_back(column.width);
    }
    FitColumns();
}

// Control and m_lines are emptied together, and m_nRow is reset because its row no longer exists.
void ReleaseListDialog::ClearLines()
{
    m_listCtrl.DeleteAllItems();
    m_lines.clear();
    m_nRow = -1;
}

int ReleaseListDialog::AddLine(const Line& line, std::initializer_list<std::string> cells)
{
    // The new row's number is the present size of m_lines, which keeps row n of the control and
    // m_lines[n] the same item. A row added or removed elsewhere in just one of them would release
    // the wrong item.
    const int row = static_cast<int>(m_lines.size());
    auto cell = cells.begin();
    m_listCtrl.InsertItem(row, cell != cells.end() ? *cell : std::string(), kRowImage);
    // The first cell went in with the row, so the others start at column 1.
    int column = 1;
    for (++cell; cell != cells.end(); ++cell) {
        m_listCtrl.SetItemText(row, column++, *cell);
    }
    m_lines.push_back(line);
    return row;
}

void ReleaseListDialog::RemoveLine(int row)
{
    if (!IsLine(row)) {
        return;
    }
    // Both erase the same index, so the rows below move up by one in each.
    m_listCtrl.DeleteItem(row);
    m_lines.erase(m_lines.begin() + row);
}

void ReleaseListDialog::ShowCaption()
{
    // The count comes from the control, not from m_nCount, which stays at the number loaded when
    // released lines are removed. Loading 12 items and releasing one shows 11.
    SetWindowText(LoadString(m_nCaptionID) + std::to_string(m_listCtrl.GetItemCount()));
}

void ReleaseListDialog::FitColumns()
{
    QTreeWidget* list = m_listCtrl.GetList();
    if (list == nullptr) {
        return;
    }
    // No heading or time is cut off: a column is as wide as it was set up,
    // or as its widest text in the user's font and date format.
    int total = 0;
    for (int column = 0; column < m_listCtrl.GetColumnCount(); ++column) {
        // For a column set up at 125, with a widest cell of 140 and a heading of 118, the width
        // becomes 140. The cast is needed because QTreeView makes sizeHintForColumn protected,
        // while its base class has it public.
        const int wanted = std::max({m_columnWidths.at(static_cast<std::size_t>(column)),
                                     static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column),
                                     list->header()->sectionSizeHint(column)});
        m_listCtrl.SetColumnWidth(column, wanted);
        total += wanted;
    }
    // The window grows to show every column, as far as the screen allows.
    QWidget* window = GetSafeHwnd();
    // Room for the vertical scroll bar is counted whether or not it is showing, so its appearance
    // later hides no column.
    int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    if (const QLayout* layout = window->layout()) {
        frame += layout->contentsMargins().left() + layout->contentsMargins().right();
    }
    const int wanted = total + frame;
    const QRect screen = window->screen() != nullptr ? window->screen()->availableGeometry() : QRect();
    const int width = screen.isValid() ? std::min(wanted, screen.width()) : wanted;
    // The window is widened but not narrowed: with 760 wanted, a window of 600 grows to 760 and
    // one of 900 stays.
    if (width > window->width()) {
        window->resize(width, window->height());
    }
}

void ReleaseListDialog::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    *pResult = 0;
    // During a release m_nRow must keep pointing at the line in progress, because
    // RemoveReleasedLine removes that row.
    if (IsReleasing()) {
        return;
    }
    // Set even when the line is losing its selection. A column click arrives here too, with item
    // -1, and so leaves no current line and reads nothing.
    m_nRow = nm->iItem;
    // Only the line that gains the selection is read.
    if (!IsLine(m_nRow) || (nm->uNewState & LVIS_SELECTED) == 0) {
        return;
    }
    // A read that fails is reported by the double click, which reads again.
    ReadLine(m_nRow);
}

int ReleaseListDialog::DoubleClickedLine(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    // A double click counts in the first column alone. The result -1 tells the caller to stop;
    // otherwise the line's record has been read and m_nRow is set.
    if (IsReleasing() || nm->iSubItem != 0 || !IsLine(nm->iItem)) {
        return -1;
    }
    m_nRow = nm->iItem;
    // Every release starts from the line's own record, read fresh: what an
    // earlier attempt on the line accepted in the dialog is gone.
    if (!ReadLine(m_nRow)) {
        // Nothing is released on a record the ERP could not give.
        CMessageHelper messages(m_context);
        ShowCallFailed(messages);
        return -1;
    }
    return m_nRow;
}

void ReleaseListDialog::ShowCallFailed(CMessageHelper& messages)
{
    messages.ShowErrorBox(LoadString(IDS_CONNECT_FAILED), 0, MB_OK);
}

// Sorts an ERP result into three: nonzero passed, zero with an answer refused, zero without one
// failed. LastCallFailed speaks of the latest call, so Outcome has to follow the call it judges
// with no other ERP call between.
ReleaseListDialog::Step ReleaseListDialog::Outcome(int result, CMessageHelper& messages)
{
    if (result != 0) {
        return Step::Passed;
    }
    if (!LastCallFailed()) {
        return Step::Refused;
    }
    // No answer is no refusal: the chain stops without asking anything.
    ShowCallFailed(messages);
    return Step::Failed;
}

bool ReleaseListDialog::Passes(int result, CMessageHelper& messages, const std::function<bool()>& onRefusal)
{
    // A refusal is left to the caller's handler: one that asks the planner can return true and let
    // the chain go on, one that just reports returns false. After a failed call the handler is not
    // run.
    switch (Outcome(result, messages)) {
    case Step::Passed: return true;
    case Step::Refused: return onRefusal();
    case Step::Failed: break;
    }
    return false;
}

bool ReleaseListDialog::StopWithErpMessage(CMessageHelper& messages, const char* code)
{
    messages.ShowErpMessage(code, 1, MB_OK);
    // The fixed false lets the function serve directly as a refusal handler that ends the chain.
    return false;
}

bool ReleaseListDialog::StopWithText(CMessageHelper& messages, const std::string& text)
{
    messages.ShowErrorBox(text, 1, MB_OK);
    return false;
}

void ReleaseListDialog::RemoveReleasedLine()
{
    RemoveLine(m_nRow);
    // After the removal this row number belongs to the next line, so it must not stay current.
    m_nRow = -1;
    ShowCaption();
}

void ReleaseListDialog::MarkGone(CBoardControl& board, int block)
{
    // A negative block means that the item was not found on the board, and there is nothing to
    // mark.
    if (block >= 0) {
        board.SetBarMark(board.GetBlockBar(block), 1);
        board.SetBlockMark(block, 1);
    }
}

std::string ReleaseListDialog::TimeCell(time32_t t)
{
    return TimeFormat(t);
}

void ReleaseListDialog::StartProgress(CProgress& progress, int steps, UINT firstText)
{
    progress.Start(steps, 1, LoadString(firstText));
    // A release is never stopped half-way: its window offers no Cancel.
    if (CProgressDlg* dialog = progress.GetDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr) {
        if (CWnd* cancel = dialog->GetDlgItem(IDCANCEL)) {
            cancel->EnableWindow(FALSE);
        }
    }
}

// TRUE means that the list was filled anew. FALSE covers a release in progress, nothing changed
// and a failed load; in these cases the lines on show stay.
BOOL ReleaseListDialog::Refresh(CBoardControl* board, const CSessionContext& context)
{
    if (m_bReleasing) {
        return FALSE;
    }
    // The list depends on company, view and selection, and the release on the board, so a change
    // in one of the four calls for a new load.
    const bool unchanged = m_board.Is(board) &&
                           m_context.m_loginInfo.GetCompany() == context.m_loginInfo.GetCompany() &&
                           m_context.m_viewSettings.DataView() == context.m_viewSettings.DataView() &&
                           m_context.m_selection == context.m_selection;
    if (unchanged) {
        return FALSE;
    }
    int count = 0;
    // Context, board and count are taken over after the load has succeeded. A failed load thus
    // leaves the old state whole, and the next Refresh with the same arguments tries again.
    if (Load(context, &count) == 0) {
        return FALSE;
    }
    m_context = context;
    m_board = BoardRef(board);
    m_nCount = count;
    FillList();
    return TRUE;
}

void ReleaseListDialog::OnOK()
{
    CloseList(IDOK);
}

void ReleaseListDialog::OnCancel()
{
    CloseList(IDCANCEL);
}

void ReleaseListDialog::CloseList(int result)
{
    // A second close is ignored, so m_onClosed is not called twice for one closing.
    if (m_bReleasing || IsEnded()) {
        return;
    }
    EndDialog(result);
    if (m_onClosed) {
        // The copy keeps the function alive while it runs, even if it replaces m_onClosed or
        // destroys this dialog. Nothing of the dialog may be used after the call.
        const std::function<void()> closed = m_onClosed;
        closed();
    }
}

// Holds the list in the releasing state for as long as the object lives, so an early return from a
// double-click handler also ends that state.
ReleaseListDialog::Releasing::Releasing(ReleaseListDialog& list) : m_list(list)
{
    m_list.m_bReleasing = true;
    m_list.m_listCtrl.EnableWindow(FALSE);
    if (CWnd* close = m_list.GetDlgItem(IDOK)) {
        close->EnableWindow(FALSE);
    }
}

ReleaseListDialog::Releasing::~Releasing()
{
    // The flag is cleared first, even if the window has gone; the controls are touched only while
    // there is a window.
    m_list.m_bReleasing = false;
    if (m_list.GetSafeHwnd() == nullptr) {
        return;
    }
    m_list.m_listCtrl.EnableWindow(TRUE);
    if (CWnd* close = m_list.GetDlgItem(IDOK)) {
        close->EnableWindow(TRUE);
    }
}

}  // namespace dorvane

// ---------------------------------------------------------------------------
// Release orders

CReleaseOrdersDlg::CReleaseOrdersDlg(CWnd* pParent)
    : ReleaseListDialog(IDD_RELEASE_ORDERS, IDC_RELEASE_ORDER_LIST, IDS_RELEASE_ORDERS_CAPTION)
{
    m_pParentWnd = pParent;
    MapNotify(IDC_RELEASE_ORDER_LIST, NM_DBLCLK, [this](NMHDR* h, LRESULT* r) { OnDblclkOrderList(h, r); });
    MapNotify(IDC_RELEASE_ORDER_LIST, LVN_ITEMCHANGED, [this](NMHDR* h, LRESULT* r) { OnItemchangedOrderList(h, r); });
    MapNotify(IDC_RELEASE_ORDER_LIST, LVN_COLUMNCLICK, [this](NMHDR* h, LRESULT* r) { OnColumnclickOrderList(h, r); });
    MapNotify(IDC_RELEASE_ORDER_LIST, NM_CLICK, [this](NMHDR* h, LRESULT* r) { OnClickOrderList(h, r); });
}

BOOL CReleaseOrdersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetUpList({{"Order", 100},
               {"Planned Start Time", 125},
               {"Planned Finish Time", 125},
               {"Preferred Engineer", 110},
               {"Engineer Description", 125}});
    return TRUE;
}

int CReleaseOrdersDlg::Load(const CSessionContext& context, int* count)
{
    // Loaded into a local list, so a failed query leaves m_orderList as it was.
    COrderList orders;
    if (ErpLoadReleaseOrders(context, count, &orders) == 0) {
        return 0;
    }
    m_orderList = orders;
    return 1;
}

int CReleaseOrdersDlg::FillList()
{
    ClearLines();
    // The order read for an earlier line must not outlast the lines it came from.
    m_order = COrderRecord();
    if (m_nCount != 0) {
        for (const COrderRecord& order : m_orderList) {
            Line line;
            line.order = order.Field(COrderRecord::kOrderNumber);
            line.start = SecondsOf(order.Field(COrderRecord::kPlannedStart));
            line.finish = SecondsOf(order.Field(COrderRecord::kPlannedFinish));
            AddLine(line, {line.order, TimeCell(line.start), TimeCell(line.finish),
                           order.Field(COrderRecord::kEngineerCode), order.Field(COrderRecord::kEngineerName)});
        }
    }
    // Caption and widths come last because they are taken from the filled control.
    ShowCaption();
    FitColumns();
    return m_nCount;
}

bool CReleaseOrdersDlg::ReadLine(int row)
{
    const Line& line = m_lines[static_cast<std::size_t>(row)];
    // Starts from an empty record with just the order number, the key the ERP reads by, so nothing
    // of the previous line is carried over.
    m_order = COrderRecord();
    m_order.SetField(COrderRecord::kOrderNumber, line.order);
    const bool read = ErpGetOrder(m_context, &m_order) != 0;
    // The line's own times and engineer are laid over what the ERP returned, so the release starts
    // from what the planner sees in the list. Done before the read, these would be open to being
    // overwritten by it.
    m_order.SetField(COrderRecord::kPlannedStart, SecondsText(line.start));
    m_order.SetField(COrderRecord::kPlannedFinish, SecondsText(line.finish));
    // Column 3 is the preferred engineer: order, start and finish come before it. Reordering the
    // columns in SetUpList and FillList must change this number too.
    m_order.SetField(COrderRecord::kEngineerCode, m_listCtrl.GetItemText(row, 3));
    std::string centre;
    std::string area;
    // Centre and area are those of the selection the list was loaded with.
    m_context.m_selection.GetServiceCenter(centre);
    m_context.m_selection.GetServiceArea(area);
    m_order.SetField(COrderRecord::kServiceCenter, centre);
    m_order.SetField(COrderRecord::kServiceArea, area);
    return read;
}

void CReleaseOrdersDlg::OnItemchangedOrderList(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnItemChanged(pNMHDR, pResult);
}

void CReleaseOrdersDlg::OnColumnclickOrderList(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnItemchangedOrderList(pNMHDR, pResult);
}

void CReleaseOrdersDlg::OnClickOrderList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CReleaseOrdersDlg::OnDblclkOrderList(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (DoubleClickedLine(pNMHDR, pResult) < 0) {
        return;
    }
    // Created before the dialog opens, so the list stays locked through the entry, the checks and
    // the board update.
    Releasing releasing(*this);
    // Saved now, because m_order is replaced by the dialog's result and the old engineer is needed
    // to find the bar to take off the board.
    const std::string oldEngineer = m_order.Field(COrderRecord::kEngineerCode);
    CReleaseOrderDlg dlg(this);
    dlg.m_order = m_order;
    // The dialog works on copies: it widens its selection to ALL, while the list's context keeps
    // the selection used by Refresh and ReadLine.
    dlg.m_context = m_context;
    dlg.m_board = m_board;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    m_order = dlg.m_order;
    // The step that stopped the chain has had its own message or question; this one adds that the
    // release did not take place. The line stays in the list and can be tried again.
    if (ReleaseOrder() == 0) {
        CMessageHelper(m_context).ShowErpMessage("svplnm2715", 1, MB_OK);
        return;
    }
    ShowReleased(oldEngineer);
    RemoveReleasedLine();
}

// Moves the order on the board: marks its old block, reads the order again and adds it on the row
// it now belongs to. Without a board that shows this context there is nothing to do, as the
// release itself is already done.
void CReleaseOrdersDlg::ShowReleased(const std::string& oldEngineer)
{
    CBoardControl* board =
        BoardShowing(m_board, m_context, {CViewSettings::OrdersByEmployee, CViewSettings::OrdersByConfiguration});
    if (board == nullptr) {
        return;
    }
    try {
        // On a configuration board the order stays on its configuration's row.
        const bool byConfiguration = board->m_context.m_viewSettings.DataView() == CViewSettings::OrdersByConfiguration;
        const std::string& configuration = m_order.Field(COrderRecord::kConfiguration);
        // The row is the configuration's on a configuration board and the old engineer's
        // otherwise. An order that had no engineer gives -1, and no old block is looked for.
        const int oldRow = byConfiguration       ? board->FindRowExact(configuration)
                           : oldEngineer.empty() ? -1
                                                 : board->FindRowExact(oldEngineer);
        if (oldRow >= 0) {
            MarkGone(*board, board->FindOrderBlock(oldRow, m_order, oldEngineer));
        }
        // The order as the ERP has it now; when it cannot be read, as it was
        // accepted in the dialog.
        COrderRecord released;
        // Only the key is set, and m_order is replaced after a successful read, so a failed one
        // leaves the accepted values in use.
        released.SetField(COrderRecord::kOrderNumber, m_order.Field(COrderRecord::kOrderNumber));
        if (ErpGetOrder(m_context, &released) != 0) {
            m_order = released;
        }
        const int newRow = byConfiguration ? board->FindRowExact(configuration)
                                           : board->FindRowExact(m_order.Field(COrderRecord::kEngineerCode));
        // An engineer without a row here is normal: the old block is marked and no new one
        // appears.
        if (newRow >= 0) {
            board->AddOrder(newRow, m_order);
        }
        board->SetRedraw(true);
    } catch (const com::ComError&) {
        // The board's control has gone with its window.
    }
}

// Returns 1 when the ERP has released the order, otherwise 0. The checks run one after another and
// the first that does not pass ends the chain, so the release call comes after the planner has
// agreed to each doubt.
int CReleaseOrdersDlg::ReleaseOrder()
{
    CMessageHelper messages(m_context);
    CProgress progress;
    std::string error;
    // Makes a handler that shows one fixed ERP message and stops. It refers to messages, so it
    // must not outlive this call.
    const auto stop = [&](const char* code) { return [&messages, code] { return StopWithErpMessage(messages, code); }; };
    // Reads error when it runs, not when it is made, so it shows the text that the ERP call just
    // before it filled in.
    const auto refused = [&] { return StopWithText(messages, error); };
    // A free order flagged as emergency takes the short road: after the location check it is
    // released without the calendar, blocking, material, skill and utilization checks. Either
    // condition alone leads to the full chain.
    const bool emergency = StrToInt(m_order.Field(COrderRecord::kStatus)) == CSelection::OrderFree &&
                           StrToInt(m_order.Field(COrderRecord::kEmergency)) == 1;
    if (emergency) {
        StartProgress(progress, 2, IDS_CHECK_LOCATION);
        if (!Passes(ErpCheckLocationAddress(m_context, m_order), messages, stop("svplnm2302"))) {
            return 0;
        }
        progress.Step(LoadString(IDS_RELEASING_EMERGENCY));
        return Passes(ErpReleaseEmergencyOrder(m_context, m_order, &error), messages, refused) ? 1 : 0;
    }

    StartProgress(progress, 7, IDS_CHECK_LOCATION);
    if (!Passes(ErpCheckLocationAddress(m_context, m_order), messages, stop("svplnm2302"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_OBJECT_CALENDAR));
    // A missing interval is a question here: Yes goes on with the next check, any other answer
    // ends the release.
    if (!Passes(ErpCheckObjectCalendar(m_context, m_order), messages, [&] {
            return messages.ShowErrorBox(LoadString(IDS_NO_OBJECT_CALENDAR_INTERVAL), 1, MB_YESNO) == IDYES;
        })) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_CALENDAR));
    if (!Passes(ErpCheckCalendar(m_context, m_order), messages, [&] {
            return messages.ShowErrorBox(LoadString(IDS_NO_CALENDAR_CAPACITY), 1, MB_YESNO) == IDYES;
        })) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_BLOCKING));
    // A blocked order cannot be pushed through: the handler reports and stops without a question.
    if (!Passes(ErpCheckOrderBlocking(m_context, m_order), messages, stop("svplnm2138"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_MATERIAL));
    if (!Passes(ErpCheckOrderMaterial(m_context, m_order), messages, [&] {
            return messages.ShowMessageBox(LoadString(IDS_NO_ORDER_INVENTORY), 1, MB_YESNO) == IDYES;
        })) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_SKILLS));
    if (!Passes(ErpCheckOrderSkills(m_context, m_order), messages, stop("svplnm2701"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_UTILIZATION));
    // The ERP gives no text of its own for this refusal.
    if (!Passes(ErpCheckUtilization(m_context, m_order), messages,
                [&] { return StopWithText(messages, LoadString(IDS_UTILIZATION_EXCEEDED)); })) {
        return 0;
    }
    progress.Step(LoadString(IDS_RELEASING_ORDER));
    // Outcome is used in place of Passes because zero is no refusal here but the choice of the
    // other release call. A call that failed must still stop, or the wrong road would be taken.
    const Step road = Outcome(ErpReleaseSwitch(m_context), messages);
    if (road == Step::Failed) {
        return 0;
    }
    int released = 0;
    if (road == Step::Passed) {
        released = ErpReleaseOrderPlain(m_context, m_order, &error);
    } else {
        const Step assigned = Outcome(ErpOrderActivitiesAssigned(m_context, m_order), messages);
        if (assigned == Step::Failed) {
            return 0;
        }
        int overwrite = 0;
        // The question comes up only when the answer was that activities are assigned. No does not
        // cancel the release: it goes ahead with overwrite 0, as it does when none are assigned.
        if (assigned == Step::Passed &&
            messages.ShowMessageBox(LoadString(IDS_OVERWRITE_ASSIGNED), 1, MB_YESNO) == IDYES) {
            overwrite = 1;
        }
        released = ErpReleaseOrder(m_context, m_order, overwrite, &error);
    }
    // Both roads end here, with the error text from whichever release call was made.
    return Passes(released, messages, refused) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Release activities

CReleaseActivitiesDlg::CReleaseActivitiesDlg(CWnd* pParent)
    : ReleaseListDialog(IDD_RELEASE_ACTIVITIES, IDC_RELEASE_ACTIVITY_LIST, IDS_RELEASE_ACTIVITIES_CAPTION)
{
    m_pParentWnd = pParent;
    MapNotify(IDC_RELEASE_ACTIVITY_LIST, NM_DBLCLK, [this](NMHDR* h, LRESULT* r) { OnDblclkActivityList(h, r); });
    MapNotify(IDC_RELEASE_ACTIVITY_LIST, LVN_ITEMCHANGED,
              [this](NMHDR* h, LRESULT* r) { OnItemchangedActivityList(h, r); });
    MapNotify(IDC_RELEASE_ACTIVITY_LIST, LVN_COLUMNCLICK,
              [this](NMHDR* h, LRESULT* r) { OnColumnclickActivityList(h, r); });
}

BOOL CReleaseActivitiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetUpList({{"Order", 100},
               {"Acivity", 100},
               {"Planned Start Time", 125},
               {"Planned Finish Time", 125},
               {"Preferred Engineer", 110},
               {"Engineer Description", 125}});
    return TRUE;
}

int CReleaseActivitiesDlg::Load(const CSessionContext& context, int* count)
{
    // As with orders, the member list changes only after a successful query.
    CActivityList activities;
    if (ErpLoadReleaseActivities(context, count, &activities) == 0) {
        return 0;
    }
    m_activityList = activities;
    return 1;
}

int CReleaseActivitiesDlg::FillList()
{
    ClearLines();
    m_activity = CActivityRecord();
    if (m_nCount != 0) {
        for (const CActivityRecord& activity : m_activityList) {
            Line line;
            line.order = activity.Field(CActivityRecord::kOrderNumber);
            line.activityLine = activity.Field(CActivityRecord::kActivityLine);
            line.start = SecondsOf(activity.Field(CActivityRecord::kPlannedStart));
            line.finish = SecondsOf(activity.Field(CActivityRecord::kPlannedFinish));
            AddLine(line, {line.order, line.activityLine, TimeCell(line.start), TimeCell(line.finish),
                           activity.Field(CActivityRecord::kPreferredEngineer),
                           activity.Field(CActivityRecord::kEngineerDescription)});
        }
    }
    ShowCaption();
    FitColumns();
    return m_nCount;
}

bool CReleaseActivitiesDlg::ReadLine(int row)
{
    const Line& line = m_lines[static_cast<std::size_t>(row)];
    m_activity = CActivityRecord();
    // An activity is identified by order number and activity line together, so both are set before
    // the read.
    m_activity.SetField(CActivityRecord::kOrderNumber, line.order);
    m_activity.SetField(CActivityRecord::kActivityLine, line.activityLine);
    const bool read = ErpGetActivity(m_context, &m_activity) != 0;
    // The times on the line win over those the ERP returned. The engineer is not set here; the
    // double click takes it from the row.
    m_activity.SetField(CActivityRecord::kPlannedStart, SecondsText(line.start));
    m_activity.SetField(CActivityRecord::kPlannedFinish, SecondsText(line.finish));
    return read;
}

void CReleaseActivitiesDlg::OnItemchangedActivityList(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnItemChanged(pNMHDR, pResult);
}

void CReleaseActivitiesDlg::OnColumnclickActivityList(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnItemchangedActivityList(pNMHDR, pResult);
}

void CReleaseActivitiesDlg::OnDblclkActivityList(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (DoubleClickedLine(pNMHDR, pResult) < 0) {
        return;
    }
    Releasing releasing(*this);
    // The row's preferred engineer, in a record of its own: an engineer the
    // ERP does not know shows no name.
    m_employee = CEmployeeRecord(m_listCtrl.GetItemText(m_nRow, 4));
    CReleaseActivityDlg dlg(this);
    dlg.m_activity = m_activity;
    dlg.m_employee = m_employee;
    dlg.m_context = m_context;
    dlg.m_board = m_board;
    // Taken before the dialog can change the engineer; ShowReleased finds the old row with it.
    m_oldEmployee = m_employee;
    if (dlg.DoModal() != IDOK) {
        return;
    }
    m_activity = dlg.m_activity;
    m_employee = dlg.m_employee;
    // Several checks take an order, so one is built from the activity's order number, the accepted
    // engineer and the accepted times. Its other fields stay as in a new record, and checks that
    // need more must be given m_activity.
    m_order = COrderRecord();
    m_order.SetField(COrderRecord::kOrderNumber, m_activity.Field(CActivityRecord::kOrderNumber));
    m_order.SetField(COrderRecord::kEngineerCode, m_employee.Field(CEmployeeRecord::kCode));
    m_order.SetField(COrderRecord::kPlannedStart, m_activity.Field(CActivityRecord::kPlannedStart));
    // The object calendar is checked over the activity's whole interval.
    m_order.SetField(COrderRecord::kPlannedFinish, m_activity.Field(CActivityRecord::kPlannedFinish));
    if (ReleaseActivity() == 0) {
        CMessageHelper(m_context).ShowErpMessage("svplnm2715", 1, MB_OK);
        return;
    }
    ShowReleased();
    RemoveReleasedLine();
}

void CReleaseActivitiesDlg::ShowReleased()
{
    CBoardControl* board = BoardShowing(m_board, m_context, {CViewSettings::ActivitiesByEmployee});
    if (board == nullptr) {
        return;
    }
    try {
        const std::string& oldEngineer = m_oldEmployee.Field(CEmployeeRecord::kCode);
        const int oldRow = oldEngineer.empty() ? -1 : board->FindRowExact(oldEngineer);
        if (oldRow >= 0) {
            // The old block is looked up before m_activity is replaced by what the ERP returns.
            MarkGone(*board, board->FindActivityBlock(oldRow, m_activity));
        }
        // The activity as the ERP has it now; when it cannot be read, as it
        // was accepted in the dialog.
        CActivityRecord released;
        released.SetField(CActivityRecord::kOrderNumber, m_activity.Field(CActivityRecord::kOrderNumber));
        released.SetField(CActivityRecord::kActivityLine, m_activity.Field(CActivityRecord::kActivityLine));
        if (ErpGetActivity(m_context, &released) != 0) {
            m_activity = released;
        }
        // The row comes from the engineer accepted in the dialog, not from the activity as read
        // back.
        const int newRow = board->FindRowExact(m_employee.Field(CEmployeeRecord::kCode));
        if (newRow >= 0) {
            board->AddActivity(newRow, m_activity);
        }
        board->SetRedraw(true);
    } catch (const com::ComError&) {
        // The board's control has gone with its window.
    }
}

// The same pattern as the order chain, but without an emergency road, a utilization check or a
// choice of release call. The location, calendar and blocking checks use m_order; material, skills
// and the release use m_activity.
int CReleaseActivitiesDlg::ReleaseActivity()
{
    CMessageHelper messages(m_context);
    CProgress progress;
    const auto stop = [&](const char* code) { return [&messages, code] { return StopWithErpMessage(messages, code); }; };
    StartProgress(progress, 6, IDS_CHECK_LOCATION);
    if (!Passes(ErpCheckLocationAddress(m_context, m_order), messages, stop("svplnm2302"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_OBJECT_CALENDAR));
    // Two boxes in turn: the ERP's message, then the program's own question. Only Yes to the
    // second goes on.
    if (!Passes(ErpCheckObjectCalendar(m_context, m_order), messages, [&] {
            messages.ShowErpMessage("svplnm2762", 1, MB_OK);
            return AfxMessageBox(kIgnoreObjectCalendar, MB_YESNO) == IDYES;
        })) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_CALENDAR));
    // A calendar refusal ends the release of an activity, whereas for an order the planner may go
    // on.
    if (!Passes(ErpCheckCalendar(m_context, m_order), messages, stop("svplnm2294"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_BLOCKING));
    if (!Passes(ErpCheckOrderBlocking(m_context, m_order), messages, stop("svplnm2138"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_CHECK_MATERIAL));
    if (!Passes(ErpCheckActivityMaterial(m_context, m_activity), messages, [&] {
            return messages.ShowMessageBox(LoadString(IDS_NO_ACTIVITY_INVENTORY), 1, MB_YESNO) == IDYES;
        })) {
        return 0;
    }
    // One engineer for both the skill check and the release, so the person checked is the one who
    // gets the activity.
    const std::string& engineer = m_employee.Field(CEmployeeRecord::kCode);
    progress.Step(LoadString(IDS_CHECK_SKILLS));
    if (!Passes(ErpCheckActivitySkills(m_context, m_activity, engineer), messages, stop("svplnm2701"))) {
        return 0;
    }
    progress.Step(LoadString(IDS_RUNNING_SRP));
    std::string error;
    // The handler holds error by reference and runs after the release call has filled it, so the
    // ERP's reason is what the planner sees.
    return Passes(ErpReleaseActivity(m_context, m_activity, engineer, &error), messages,
                  [&] { return StopWithText(messages, error); })
               ? 1
               : 0;
}
