// A block dragged on the board: where it was when the drag started, and the
// re-plan once it is dropped. By the window's data view the planner
// confirms the move, the ERP's checks run in a fixed order with a question
// after each one that fails, and the ERP saves the new times (and engineer).
// Every call runs in the window's company. A call that fails (rather than
// the ERP refusing) stops the re-plan with the connection-failure text.
// After the save the block shows the record as the ERP now holds it (read
// again: times, status and look); otherwise it goes back to its row, begin
// and end at the drag start, and work handed over to another engineer on
// the way is handed back.
#include "view/dorvaneview.h"

#include "app/messagehelper.h"
#include "app/progressdlg.h"
#include "erp/erpboardqueries.h"
#include "erp/erpcall.h"
#include "erp/erpreplan.h"
#include "platform/afx/strings.h"
#include "platform/afx/wnd.h"
#include "res/resource.h"

#include <optional>
#include <vector>

namespace {

// Icons of the message helper.
constexpr int kExclamation = 1;
constexpr int kInformation = 2;

// Shown when work handed over to another engineer could not be handed back;
// `read` tells whether both engineers' rows show the ERP's state again.
std::string HandOverStayedText(const std::string& order, const std::string& from, const std::string& to, bool read)
{
    return AfxFormatString2(LoadString(IDS_HANDOVER_STAYED_FROM), from) +
           AfxFormatString2(LoadString(IDS_HANDOVER_STAYED), order, to) + "\n\n" +
           LoadString(read ? IDS_HANDOVER_ROWS_READ : IDS_HANDOVER_ROWS_NOT_READ);
}

// One re-plan of a dropped block, from the drop to its end.
class Replan {
public:
    Replan(CDorvaneView& view, int block)
        : m_view(view), m_board(view.m_board), m_block(block), m_messages(view.m_context)
    {
    }

    void Run();

private:
    void OrdersByEmployee();
    void OrdersByConfiguration();
    void ActivitiesByEmployee();
    void PlannedActivities();

    // The block back where it was, coloured for those times; work handed
    // over to another engineer goes back to the engineer it came from.
    void PutBack();
    // An ERP call answered 0: true, after the connection-failure box, when
    // the call itself failed rather than the ERP refusing.
    bool CallFailed();
    // Hands the order's work back after the re-plan ended without its save;
    // when that fails too, both engineers' rows are read again and a box
    // says so.
    void GiveBack();
    // The engineer's row shows the orders the ERP now lists for him; false,
    // the row unchanged, when they could not be read.
    bool ReadRowAgain(const std::string& key);
    // After a save: the record as the ERP now holds it, read again; false
    // when it could not be read.
    template <class Record, class Read> bool ReadAgain(Record* record, Read read);
    // The ERP's question of a re-plan (information, Yes and No).
    bool Confirmed(const char* code);
    // A failed check: the ERP's message, then whether to go on.
    bool GoOnAfter(const char* code);
    // A refusal with the ERP's text, and whether to go on.
    bool GoOnDespite(const std::string& text);
    // No block of the row overlaps the dropped one, or the planner goes on.
    bool OverlapAccepted();
    // The checks of an order from the object calendar to the save (the
    // progress window is up); false when the block went back.
    bool CheckAndSaveOrder(COrderRecord& order, const std::string& engineer);

    // The progress window of the checks. Its Cancel cannot stop a chain of
    // checks half-way, so it is not offered.
    void StartProgress(int steps, UINT text);
    void Step(UINT text);

    // The record's other blocks on the board, kept at the start of the drop.
    void CollectOthers(int count);
    // The times the ERP saved go on the block (a start of 0 keeps the
    // dropped times, a finish before the start is drawn at the start), then
    // on the record's other blocks, each checked for overlaps.
    void ShowSavedTimes(const std::string& start, const std::string& finish);

    std::string RowKey(int row) { return m_board.GetRowKey(row); }
    int NowRow() { return m_board.GetBlockRow(m_block); }
    const CSessionContext& Context() const { return m_view.m_context; }

    CDorvaneView& m_view;
    CBoardControl& m_board;
    const int m_block;
    CMessageHelper m_messages;
    CProgress m_progress;
    std::vector<int> m_others;
    bool m_saved = false;
    // Work of an order handed over from one engineer to another by this
    // re-plan, not yet saved with it.
    struct HandOver {
        COrderRecord order;
        std::string from;
        std::string to;
    };
    std::optional<HandOver> m_handOver;
};

void Replan::Run()
{
    m_board.ColorBlockByDueDate(m_block, Context());
    int block = m_block;
    m_view.OnBlockSelected(&block);
    switch (Context().m_viewSettings.DataView()) {
    case CViewSettings::OrdersByEmployee: OrdersByEmployee(); break;
    case CViewSettings::ActivitiesByEmployee: ActivitiesByEmployee(); break;
    case CViewSettings::OrdersByConfiguration: OrdersByConfiguration(); break;
    case CViewSettings::PlannedActivitiesByConfiguration: PlannedActivities(); break;
    default: PutBack(); break;
    }
    // The boxes show the block as the ERP saved it.
    if (m_saved)
        m_view.OnBlockSelected(&block);
}

void Replan::OrdersByEmployee()
{
    using R = COrderRecord;
    COrderRecord order;
    m_board.GetBlockOrder(m_block, CViewSettings::OrdersByEmployee, &order);
    const std::string newKey = RowKey(NowRow());
    const std::string oldKey = RowKey(m_view.m_nMovedRow);
    // The order's own engineer, as loaded; a block on another engineer's
    // row stands for that engineer's work in the order.
    const std::string ownEngineer = order.Field(R::kEngineerCode);
    const bool othersWork = !ownEngineer.empty() && ownEngineer != oldKey;

    if (newKey != oldKey) {
        std::string note;
        if (ErpCheckMoveToRow(Context(), order.Field(R::kOrderNumber), newKey, &note) == 1)
            m_messages.ShowErrorBox(note, kInformation, MB_OK);
        else if (CallFailed())
            return PutBack();
    }
    if (!Confirmed("svplnm2734"))
        return PutBack();

    CollectOthers(m_board.CollectOrderBlocks(m_block, order));
    if (!m_others.empty() &&
        m_messages.ShowErrorBox(LoadString(IDS_SEVERAL_ENGINEERS), kExclamation, MB_YESNO) != IDYES)
        return PutBack();
    // Another engineer's work moved to a third engineer: the ERP hands it
    // over first, then the move goes through the checks and the save of the
    // order, which stays with its own engineer.
    if (othersWork && newKey != oldKey) {
        CEmployeeRecord from;
        from.SetField(CEmployeeRecord::kCode, oldKey);
        if (ErpOrderEngineerQuery(Context(), order, from, newKey) == 0) {
            CallFailed();
            return PutBack();
        }
        m_handOver = HandOver{order, oldKey, newKey};
    }
    if (!OverlapAccepted())
        return PutBack();

    // The checks and the save are those of the engineer the order goes to:
    // the new row's, unless the block stood for another engineer's work.
    const std::string engineer = othersWork ? ownEngineer : newKey;
    const bool engineerChanged = !othersWork && m_board.GetBlockUser2(m_block) != newKey;
    order.SetField(R::kEngineerCode, engineer);
    if (engineerChanged) {
        StartProgress(5, IDS_CHECK_SKILLS);
        if (ErpCheckOrderSkills(Context(), order) == 0 && (CallFailed() || !GoOnAfter("svplnm2701")))
            return PutBack();
        Step(IDS_CHECK_OBJECT_CALENDAR);
    } else {
        StartProgress(4, IDS_CHECK_OBJECT_CALENDAR);
    }
    if (!CheckAndSaveOrder(order, engineer))
        return;
    m_handOver.reset();
    ReadAgain(&order, ErpGetOrder);
    ShowSavedTimes(order.Field(R::kPlannedStart), order.Field(R::kPlannedFinish));
    if (!othersWork)
        m_board.SetBlockUser2(m_block, newKey);
    for (int block : m_others)
        m_board.RestyleOrder(block, order);
    m_board.RestyleOrder(m_block, order);
}

void Replan::OrdersByConfiguration()
{
    using R = COrderRecord;
    COrderRecord order;
    m_board.GetBlockOrder(m_block, CViewSettings::OrdersByConfiguration, &order);
    CConfigurationRecord now;
    m_board.GetRowConfiguration(NowRow(), &now);
    if (now.Field(CConfigurationRecord::kCode) != RowKey(m_view.m_nMovedRow)) {
        m_messages.ShowErpMessage("svplnm2732", kExclamation, MB_OK);
        return PutBack();
    }
    if (!Confirmed("svplnm2734") || !OverlapAccepted())
        return PutBack();
    StartProgress(4, IDS_CHECK_OBJECT_CALENDAR);
    const std::string engineer = order.Field(R::kEngineerCode);
    if (!CheckAndSaveOrder(order, engineer))
        return;
    ReadAgain(&order, ErpGetOrder);
    ShowSavedTimes(order.Field(R::kPlannedStart), order.Field(R::kPlannedFinish));
    m_board.RestyleOrder(m_block, order);
}

bool Replan::CheckAndSaveOrder(COrderRecord& order, const std::string& engineer)
{
    if (ErpCheckObjectCalendar(Context(), order) == 0 && (CallFailed() || !GoOnAfter("svplnm2762"))) {
        PutBack();
        return false;
    }
    Step(IDS_CHECK_CALENDAR);
    if (ErpCheckCalendar(Context(), order) == 0 && (CallFailed() || !GoOnAfter("svplnm2294"))) {
        PutBack();
        return false;
    }
    Step(IDS_CHECKING_ORDER);
    std::string text;
    if (ErpCheckOrder(Context(), order, &text) == 0 && (CallFailed() || !GoOnDespite(text))) {
        PutBack();
        return false;
    }
    Step(IDS_SAVING_ORDER);
    // A save that fails without the ERP's word shows the unknown-error
    // text, never the text of an earlier refusal.
    text.clear();
    if (ErpSaveOrder(Context(), &order, engineer, &text) == 0) {
        if (!CallFailed())
            m_messages.ShowErrorBox(text, kExclamation, MB_OK);
        PutBack();
        return false;
    }
    return true;
}

void Replan::ActivitiesByEmployee()
{
    using R = CActivityRecord;
    CActivityRecord activity;
    m_board.GetBlockActivity(m_block, &activity);
    if (!Confirmed("svplnm2735") || !OverlapAccepted())
        return PutBack();

    CEmployeeRecord engineer;
    m_board.GetRowEmployee(NowRow(), &engineer);
    const std::string code = engineer.Field(CEmployeeRecord::kCode);
    const std::string oldKey = RowKey(m_view.m_nMovedRow);
    CollectOthers(m_board.CollectActivityBlocks(m_block, activity));

    if (code != oldKey) {
        StartProgress(3, IDS_CHECK_SKILLS);
        if (ErpCheckActivitySkills(Context(), activity, code) == 0 && (CallFailed() || !GoOnAfter("svplnm2701")))
            return PutBack();
        Step(IDS_CHECKING_ACTIVITY);
    } else {
        StartProgress(2, IDS_CHECKING_ACTIVITY);
    }
    std::string text;
    if (ErpCheckActivity(Context(), activity, code, &text) == 0 && (CallFailed() || !GoOnDespite(text)))
        return PutBack();

    Step(IDS_SAVING_ACTIVITY);
    bool showOnOldRow = false;
    if (ErpIsOrderEngineerMoved(Context(), activity.Field(R::kOrderNumber), code, oldKey) == 1) {
        if (m_messages.ShowMessageBox(LoadString(IDS_ACTIVITY_LEAVES_ORDER_ENGINEER), kExclamation, MB_YESNO) != IDYES)
            return PutBack();
        showOnOldRow = true;
    } else if (CallFailed()) {
        return PutBack();
    }
    text.clear();
    if (ErpSaveActivity(Context(), &activity, code, oldKey, &text) == 0) {
        if (!CallFailed())
            m_messages.ShowErrorBox(text, kExclamation, MB_OK);
        return PutBack();
    }
    ReadAgain(&activity, ErpGetActivity);
    ShowSavedTimes(activity.Field(R::kPlannedStart), activity.Field(R::kPlannedFinish));
    for (int block : m_others)
        m_board.RestyleActivity(block, activity);
    m_board.RestyleActivity(m_block, activity);
    if (showOnOldRow) {
        // The order's engineer keeps seeing the activity, as it now stands.
        CActivityRecord copy;
        m_board.GetBlockActivity(m_block, &copy);
        m_board.AddActivity(m_board.FindRowExact(oldKey), copy);
        m_board.SetRedraw(true);
    }
}

void Replan::PlannedActivities()
{
    CPlannedActivityRecord planned;
    m_board.GetBlockPlannedActivity(m_block, &planned);
    CConfigurationRecord now;
    m_board.GetRowConfiguration(NowRow(), &now);
    if (now.Field(CConfigurationRecord::kCode) != m_board.GetBlockUser2(m_block)) {
        m_messages.ShowErpMessage("svplnm2733", kExclamation, MB_OK);
        return PutBack();
    }
    if (!Confirmed("svplnm2736") || !OverlapAccepted())
        return PutBack();
    StartProgress(2, IDS_CHECKING_PLANNED_ACTIVITY);
    std::string text;
    if (ErpCheckPlannedActivity(Context(), planned, &text) == 0 && (CallFailed() || !GoOnDespite(text)))
        return PutBack();
    Step(IDS_SAVING_PLANNED_ACTIVITY);
    text.clear();
    if (ErpSavePlannedActivity(Context(), planned, &text) == 0) {
        if (!CallFailed())
            m_messages.ShowErrorBox(text, kExclamation, MB_OK);
        return PutBack();
    }
    // The ERP keeps the dropped times.
    if (ReadAgain(&planned, ErpGetPlannedActivity))
        ShowSavedTimes(planned.Field(CPlannedActivityRecord::kPlannedStart),
                       planned.Field(CPlannedActivityRecord::kPlannedFinish));
    m_board.RestylePlannedActivity(m_block, planned);
    m_board.ColorBlockByDueDate(m_block, Context());
    m_saved = true;
}

void Replan::PutBack()
{
    m_view.RestoreMovedBlock(m_block);
    m_board.ColorBlockByDueDate(m_block, Context());
    if (m_handOver)
        GiveBack();
}

bool Replan::CallFailed()
{
    if (!dorvane::LastCallFailed())
        return false;
    m_messages.ShowErrorBox(kErpConnectionFailedText, kExclamation, MB_OK);
    return true;
}

void Replan::GiveBack()
{
    const HandOver handOver = *m_handOver;
    m_handOver.reset();
    CEmployeeRecord holder;
    holder.SetField(CEmployeeRecord::kCode, handOver.to);
    if (ErpOrderEngineerQuery(Context(), handOver.order, holder, handOver.from) != 0)
        return;
    const bool fromRead = ReadRowAgain(handOver.from);
    const bool toRead = ReadRowAgain(handOver.to);
    m_board.SetRedraw(true);
    m_messages.ShowErrorBox(HandOverStayedText(handOver.order.Field(COrderRecord::kOrderNumber), handOver.from,
                                               handOver.to, fromRead && toRead),
                            kExclamation, MB_OK);
}

bool Replan::ReadRowAgain(const std::string& key)
{
    const int row = m_board.FindRowExact(key);
    if (row < 0)
        return true;  // not on the board
    CEmployeeRecord employee;
    m_board.GetRowEmployee(row, &employee);
    COrderList orders;
    if (ErpLoadOrdersOfEmployee(Context(), employee, &orders) != 1)
        return false;
    // The row's blocks go as a release takes a block away (bars 1 and 2
    // are the progress bars that every row shares).
    for (int block = 0; block < m_board.GetBlockCount(); ++block) {
        if (m_board.GetBlockRow(block) != row || m_board.GetBlockMark(block) != 0)
            continue;
        const int bar = m_board.GetBlockBar(block);
        if (bar > CBoardControl::kOrderProgressBar)
            m_board.SetBarMark(bar, 1);
        m_board.SetBlockMark(block, 1);
    }
    for (const COrderRecord& order : orders)
        m_board.AddOrder(row, order);
    return true;
}

template <class Record, class Read> bool Replan::ReadAgain(Record* record, Read read)
{
    Record now = *record;
    if (read(Context(), &now) == 0)
        return false;
    *record = now;
    return true;
}

bool Replan::Confirmed(const char* code)
{
    return m_messages.ShowErpMessage(code, kInformation, MB_YESNO) == IDYES;
}

bool Replan::GoOnAfter(const char* code)
{
    m_messages.ShowErpMessage(code, kExclamation, MB_OK);
    return m_messages.ShowMessageBox(LoadString(IDS_QUESTION_SUFFIX), kExclamation, MB_YESNO) == IDYES;
}

bool Replan::GoOnDespite(const std::string& text)
{
    return m_messages.ShowErrorBox(text, kExclamation, MB_YESNO) == IDYES;
}

bool Replan::OverlapAccepted()
{
    std::string text;
    if (!m_board.CheckBlockOverlap(m_block, &text))
        return true;
    return m_messages.ShowErrorBox(text, kExclamation, MB_YESNO) == IDYES;
}

void Replan::StartProgress(int steps, UINT text)
{
    m_progress.Start(steps, 1, LoadString(text));
    if (CProgressDlg* dialog = m_progress.GetDialog()) {
        if (CWnd* cancel = dialog->GetDlgItem(IDCANCEL))
            cancel->EnableWindow(FALSE);
    }
}

void Replan::Step(UINT text)
{
    m_progress.Step(LoadString(text));
}

void Replan::CollectOthers(int count)
{
    m_others.clear();
    for (int i = 0; i < count; ++i)
        m_others.push_back(m_board.GetFoundBlock(i));
}

void Replan::ShowSavedTimes(const std::string& start, const std::string& finish)
{
    const time32_t begin = StrToLong(start);
    if (begin != 0) {
        const time32_t end = StrToLong(finish);
        m_view.SetBlockTimes(m_block, TimeToText(begin), TimeToText(end < begin ? begin : end));
    }
    m_board.ColorBlockByDueDate(m_block, Context());
    m_saved = true;
    const std::string blockBegin = m_board.GetBlockBegin(m_block);
    const std::string blockEnd = m_board.GetBlockEnd(m_block);
    for (int other : m_others) {
        m_view.SetBlockTimes(other, blockBegin, blockEnd);
        std::string text;
        if (m_board.CheckBlockOverlap(other, &text))
            m_messages.ShowErrorBox(text, kExclamation, MB_OK);
    }
}

// While a re-plan runs the board takes no input, so no second drag or drop
// can start; the window's commands are refused meanwhile (OnCmdMsg). The
// board keeps the focus over it: the planner's keys go on to the board.
class ReplanRunning {
public:
    explicit ReplanRunning(CDorvaneView& view) : m_view(view)
    {
        m_view.m_bReplanRunning = true;
        if (CWnd* board = CWnd::FromHandle(m_view.GetBoardWidget()))
            board->EnableWindow(FALSE);
    }
    ~ReplanRunning()
    {
        if (CWnd* board = CWnd::FromHandle(m_view.GetBoardWidget()))
            board->EnableWindow(TRUE);
        m_view.m_bReplanRunning = false;
        // The updates that ran meanwhile left the commands disabled; they
        // follow the window again now, without waiting for input.
        afx::RequestIdleUpdate();
    }
    ReplanRunning(const ReplanRunning&) = delete;
    ReplanRunning& operator=(const ReplanRunning&) = delete;

private:
    CDorvaneView& m_view;
};

}  // namespace

void CDorvaneView::OnBlockMoving(int* block, short* /*unused1*/, short* /*unused2*/)
{
    if (m_bReplanRunning)
        return;
    m_strMovedBegin = m_board.GetBlockBegin(*block);
    m_strMovedEnd = m_board.GetBlockEnd(*block);
    m_nMovedRow = m_board.GetBlockRow(*block);
}

void CDorvaneView::OnBlockMoved(int* block)
{
    if (m_bReplanRunning)
        return;
    ReplanRunning running(*this);
    Replan(*this, *block).Run();
}

void CDorvaneView::RestoreMovedBlock(int block)
{
    m_board.SetBlockRow(block, m_nMovedRow);
    m_board.SetBlockBegin(block, m_strMovedBegin);
    m_board.SetBlockEnd(block, m_strMovedEnd);
}

void CDorvaneView::SetBlockTimes(int block, const std::string& begin, const std::string& end)
{
    m_board.SetBlockBegin(block, begin);
    m_board.SetBlockEnd(block, end);
}

BOOL CDorvaneView::OnCmdMsg(UINT nID, int nCode, void* pExtra)
{
    // Whatever reaches this window meanwhile is taken and does nothing.
    if (m_bReplanRunning) {
        if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr)
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    }
    return CFormView::OnCmdMsg(nID, nCode, pExtra);
}
