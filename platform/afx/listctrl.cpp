/*
 * Presents a QTreeWidget as a flat report list: rows are its top-level items, and a row's data
 * value sits under Qt::UserRole of column 0. Reaching the widget through GetList prepares it on
 * first use, which creates the ListState that the column count and the muting of notifications
 * rely on. Texts, selection and colours live in the widget, so wrappers of the same list agree on
 * them, while the image list pointers belong to one wrapper. HookListView turns selection changes,
 * heading clicks and mouse clicks into notifications passed to afx::SendNotify; rows inserted or
 * deleted under a Quiet send no item-change notification.
 */
#include "platform/afx/listctrl.h"

#include "platform/afx/controltext.h"
#include "platform/afx/imagelist.h"

#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>

#include <set>

namespace {

constexpr const char* kExStyleProperty = "afxListExStyle";
constexpr const char* kBkColorProperty = "afxListBkColor";
constexpr const char* kTextBkColorProperty = "afxListTextBkColor";

// What every wrapper of one list and its hook must agree on lives with the
// widget: its column count (a template's empty list holds one unnamed
// column), and how many program changes of its rows are under way, which
// send no item-change notification. The state is a child of the list and
// goes with it; it is found by a look-up, since a list takes thousands of
// calls when it is filled.
class ListState : public QObject {
public:
    // Answers nullptr for a list that PrepareListView has not seen yet, which is how that function
    // tells a first call from a later one.
    static ListState* Of(const QTreeWidget* list)
    {
        const auto found = States().constFind(list);
        return found != States().constEnd() ? found.value() : nullptr;
    }
    // The result needs no owner here: the constructor makes it a child of the list and enters it
    // in the look-up table.
    static ListState* Make(QTreeWidget* list) { return new ListState(list); }
    // The pointer serves only as a key here. The list's own destructor is already running when its
    // children are deleted, so the list must not be used through it.
    ~ListState() override { States().remove(m_list); }
    ListState(const ListState&) = delete;
    ListState& operator=(const ListState&) = delete;

    // Columns the program has, which can be 0 while the widget itself still counts 1.
    int columns = 0;
    // A counter and not a flag, so that nested changes stay muted until the outermost one ends.
    int quiet = 0;

private:
    explicit ListState(QTreeWidget* list) : QObject(list), m_list(list) { States().insert(list, this); }
    static QHash<const QTreeWidget*, ListState*>& States()
    {
        static QHash<const QTreeWidget*, ListState*> states;
        return states;
    }

    const QTreeWidget* m_list;
};

// Mutes item-change notifications of one list for the lifetime of the object. Keep it in a named
// local: a temporary would end the muting at once.
class Quiet {
public:
    explicit Quiet(QTreeWidget* list) : m_list(list)
    {
        if (ListState* state = ListState::Of(list)) {
            ++state->quiet;
        }
    }
    ~Quiet()
    {
        // The list may have been destroyed during the change; its ListState went with it, so there
        // is no count left to lower.
        if (m_list == nullptr) {
            return;
        }
        if (ListState* state = ListState::Of(m_list)) {
            --state->quiet;
        }
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    QPointer<QTreeWidget> m_list;
};

// A list without a ListState counts as not quiet.
bool IsQuiet(const QTreeWidget* list)
{
    const ListState* state = ListState::Of(list);
    return state != nullptr && state->quiet > 0;
}

// Answers -1 for no item, and also for an item that is not at the top level.
int RowOf(const QTreeWidget* list, const QTreeWidgetItem* item)
{
    return item != nullptr ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

// Builds the state bits from the widget at the moment of the call; selected and focused are the
// two bits known here. A row that does not exist gives 0.
UINT StateOf(const QTreeWidget* list, int row)
{
    const QTreeWidgetItem* item = list->topLevelItem(row);
    if (item == nullptr) {
        return 0;
    }
    UINT state = item->isSelected() ? LVIS_SELECTED : 0;
    if (list->currentItem() == item) {
        state |= LVIS_FOCUSED;
    }
    return state;
}

// A selection holds one index per column, so selecting a row of a three-column list yields three
// indexes with the same row number. The set reduces them to one entry, and so to one notification
// per row, in ascending order.
std::set<int> RowsOf(const QItemSelection& selection)
{
    std::set<int> rows;
    for (const QModelIndex& index : selection.indexes()) {
        if (!index.parent().isValid()) {
            rows.insert(index.row());
        }
    }
    return rows;
}

// Notifies that a row went from oldState to newState. The row's data value, as stored by
// SetItemData, travels in lParam when the row still exists.
void SendItemChanged(QTreeWidget* list, int row, UINT oldState, UINT newState)
{
    NMLISTVIEW nm;
    nm.iItem = row;
    nm.iSubItem = 0;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    if (const QTreeWidgetItem* item = list->topLevelItem(row)) {
        nm.lParam = static_cast<LPARAM>(item->data(0, Qt::UserRole).toULongLong());
    }
    afx::SendNotify(list, LVN_ITEMCHANGED, &nm.hdr);
}

// Mouse input on the list's rows: clicks and double clicks with the row and
// column under the pointer.
class ListMouseWatcher : public QObject {
public:
    ListMouseWatcher(QTreeWidget* list, QObject* parent) : QObject(parent), m_list(list) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type first: while the list is being destroyed (with the window
        // that holds it) its viewport still sends events, and the list is no
        // list any more.
        if (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::MouseButtonRelease) {
            return false;
        }
        if (m_list == nullptr) {
            return false;
        }
        int code = 0;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            m_skipRelease = true;
            code = NM_DBLCLK;
            break;
        case QEvent::MouseButtonRelease:
            // A double click arrives as press, release, double click, release. The first release
            // has already sent NM_CLICK, so the one that follows the double click is dropped;
            // otherwise the handler would see a second click.
            if (m_skipRelease) {
                m_skipRelease = false;
                return false;
            }
            if (mouse->button() == Qt::LeftButton) {
                code = NM_CLICK;
            } else if (mouse->button() == Qt::RightButton) {
                code = NM_RCLICK;
            } else {
                return false;
            }
            break;
        default: return false;
        }
        const QPoint pos = mouse->position().toPoint();
        NMITEMACTIVATE nm;
        nm.iItem = RowOf(m_list, m_list->itemAt(pos));
        // columnAt answers -1 to the right of the last column, which is reported as column 0. The
        // row stays -1 when no item lies under the pointer.
        nm.iSubItem = std::max(0, m_list->columnAt(pos.x()));
        nm.uNewState = nm.iItem >= 0 ? StateOf(m_list, nm.iItem) : 0;
        nm.ptAction = CPoint{pos.x(), pos.y()};
        // A local copy is needed because the handler may destroy this watcher along with the list,
        // after which m_list could not be read.
        QPointer<QTreeWidget> list = m_list;
        afx::SendNotify(m_list, code, &nm.hdr);
        // A handler that closed the window takes the event with it.
        return list == nullptr;
    }

private:
    QPointer<QTreeWidget> m_list;
    bool m_skipRelease = false;
};

}  // namespace

namespace afx::detail {

// Sets up the widget once; the presence of a ListState marks it as done. This makes it cheap
// enough for GetList to call on each access, and a null list passes through untouched.
void PrepareListView(QTreeWidget* list)
{
    if (list == nullptr || ListState::Of(list) != nullptr) {
        return;
    }
    ListState* state = ListState::Make(list);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    // Rows keep the program's order; the headings still take clicks.
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(!list->property(afx::kNoSortHeaderProperty).toBool());
    // A template's list without columns of its own shows none until the
    // dialog inserts them.
    int columns = list->columnCount();
    // QTreeWidget gives its single unnamed column the heading "1". Such a list counts as having 0
    // columns, so the first InsertColumn sets the widget's count to 0 + 1 = 1 and takes over that
    // column instead of adding a second.
    if (columns == 1 && list->headerItem()->text(0) == QStringLiteral("1")) {
        list->headerItem()->setText(0, QString());
        columns = 0;
    }
    state->columns = columns;
}

// Connects the list's events to notifications, which last as long as `context` lives. Unlike the
// preparation, the connections are not guarded against repetition: a second call for the same list
// would send each notification twice.
void HookListView(QTreeWidget* list, QObject* context)
{
    PrepareListView(list);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, context,
                     [list](const QItemSelection& selected, const QItemSelection& deselected) {
                         if (IsQuiet(list)) {
                             return;
                         }
                         QPointer<QTreeWidget> guard = list;
                         // Rows that lose the selection are reported before those that gain it.
                         // Moving from row 2 to row 5 sends row 2 first, then row 5. Each handler
                         // may destroy the list, hence the check of the guard before each row.
                         for (int row : RowsOf(deselected)) {
                             if (guard == nullptr) {
                                 return;
                             }
                             // The selection has already changed here, so the old state is rebuilt
                             // from the present one. A deselected row that keeps the focus reports
                             // old = focused and selected, new = focused.
                             const UINT now = StateOf(list, row);
                             SendItemChanged(list, row, now | LVIS_SELECTED, now);
                         }
                         for (int row : RowsOf(selected)) {
                             if (guard == nullptr) {
                                 return;
                             }
                             const UINT now = StateOf(list, row);
                             SendItemChanged(list, row, now & ~LVIS_SELECTED, now);
                         }
                     });
    QObject::connect(list->header(), &QHeaderView::sectionClicked, context, [list](int column) {
        NMLISTVIEW nm;
        // A heading click concerns no row; the column goes in iSubItem.
        nm.iItem = -1;
        nm.iSubItem = column;
        afx::SendNotify(list, LVN_COLUMNCLICK, &nm.hdr);
    });
    list->viewport()->installEventFilter(new ListMouseWatcher(list, context));
}

}  // namespace afx::detail

// ---------------------------------------------------------------------------
// CListCtrl

QTreeWidget* CListCtrl::GetList() const
{
    // Anything but a QTreeWidget, or no window at all, gives nullptr, which the callers have to
    // check. A non-null result has been prepared, so its ListState exists.
    auto* list = qobject_cast<QTreeWidget*>(GetSafeHwnd());
    afx::detail::PrepareListView(list);
    return list;
}

// Answers nullptr for a missing list, a negative number or a number past the last row, so callers
// need just this one check.
QTreeWidgetItem* CListCtrl::Row(int nItem) const
{
    QTreeWidget* list = GetList();
    return list != nullptr && nItem >= 0 ? list->topLevelItem(nItem) : nullptr;
}

// Kept as a property of the widget so that another wrapper of the same list reads the same value.
// Answers the previous style, 0 if none was set.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    QTreeWidget* list = GetList();
    if (list == nullptr) {
        return 0;
    }
    const DWORD old = GetExtendedStyle();
    list->setProperty(kExStyleProperty, static_cast<uint>(dwNewStyle));
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    QTreeWidget* list = GetList();
    return list != nullptr ? static_cast<DWORD>(list->property(kExStyleProperty).toUInt()) : 0;
}

// The pointer is stored and not owned, so the image list must outlive its use by this wrapper. Any
// type other than LVSIL_SMALL goes to the normal slot. Rows already inserted keep their icons,
// since InsertItem fetches the icon once.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CImageList*& slot = nImageListType == LVSIL_SMALL ? m_pSmallImages : m_pNormalImages;
    CImageList* old = slot;
    slot = pImageList;
    QTreeWidget* list = GetList();
    // Only the small images set the icon size of the rows; an empty size would leave no room to
    // draw them.
    if (list != nullptr && nImageListType == LVSIL_SMALL && pImageList != nullptr &&
        !pImageList->GetImageSize().isEmpty()) {
        list->setIconSize(pImageList->GetImageSize());
    }
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == LVSIL_SMALL ? m_pSmallImages : m_pNormalImages;
}

namespace {
// Stores the exact colour under `property` for GetBackground and paints the list with it. Row and
// text background have separate properties but share this one palette entry, so the call made last
// decides what is seen.
BOOL SetBackground(QTreeWidget* list, const char* property, COLORREF cr)
{
    if (list == nullptr) {
        return FALSE;
    }
    list->setProperty(property, static_cast<uint>(cr));
    // The list shows one background behind its rows and its empty part.
    // The viewport gets it too: under a style sheet of the dialog it would
    // not inherit the list's palette.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    list->setPalette(palette);
    list->viewport()->setPalette(palette);
    return TRUE;
}
COLORREF GetBackground(const QTreeWidget* list, const char* property)
{
    if (list == nullptr) {
        return 0;
    }
    const QVariant stored = list->property(property);
    // Before the first set there is no property, and the colour comes from the palette in use.
    if (stored.isValid()) {
        return static_cast<COLORREF>(stored.toUInt());
    }
    const QColor c = list->palette().color(QPalette::Base);
    return RGB(c.red(), c.green(), c.blue());
}
}  // namespace

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    return SetBackground(GetList(), kBkColorProperty, cr);
}

COLORREF CListCtrl::GetBkColor() const
{
    return GetBackground(GetList(), kBkColorProperty);
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return SetBackground(GetList(), kTextBkColorProperty, cr);
}

COLORREF CListCtrl::GetTextBkColor() const
{
    return GetBackground(GetList(), kTextBkColorProperty);
}

int CListCtrl::GetColumnCount() const
{
    QTreeWidget* list = GetList();
    if (list == nullptr) {
        return 0;
    }
    // The ListState is certain to exist because GetList prepared the list. The widget's own
    // columnCount would be wrong for a list still without columns, where it answers 1.
    return ListState::Of(list)->columns;
}

// Answers the index the column really got: a position past the end is cut to the column count, so
// asking for 10 in a list of 3 gives 3. The last parameter is ignored.
int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth, int)
{
    QTreeWidget* list = GetList();
    if (list == nullptr || nCol < 0) {
        return -1;
    }
    const int count = GetColumnCount();
    const int col = std::min(nCol, count);
    // The widget must have the extra column before the texts are moved, since the last one moves
    // into it.
    list->setColumnCount(count + 1);
    ListState::Of(list)->columns = count + 1;
    QTreeWidgetItem* header = list->headerItem();
    // Texts right of the new column move one place to the right.
    auto shift = [col, count](QTreeWidgetItem* item) {
        // Runs from the right so that no text is overwritten before it is copied. With 3 columns
        // and a new one at 1, column 3 takes the text of 2, then 2 takes that of 1, and column 1
        // is emptied.
        for (int c = count; c > col; --c) {
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
        }
        item->setText(col, QString());
    };
    shift(header);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        shift(list->topLevelItem(i));
    }
    Qt::Alignment align = Qt::AlignLeft;
    if (nFormat & LVCFMT_RIGHT) {
        align = Qt::AlignRight;
    } else if (nFormat & LVCFMT_CENTER) {
        align = Qt::AlignHCenter;
    }
    header->setText(col, afx::ToQt(heading));
    header->setTextAlignment(col, align | Qt::AlignVCenter);
    // The horizontal alignment is kept with the heading, where InsertItem looks it up for rows
    // added later; the loop below serves the rows that exist already.
    header->setData(col, Qt::UserRole, static_cast<int>(align));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        list->topLevelItem(i)->setTextAlignment(col, align | Qt::AlignVCenter);
    }
    // A negative width leaves the section at the size the header gave it.
    if (nWidth >= 0) {
        list->header()->resizeSection(col, nWidth);
    }
    return col;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    QTreeWidget* list = GetList();
    if (list == nullptr || nCol < 0 || nCol >= GetColumnCount()) {
        return 0;
    }
    return list->header()->sectionSize(nCol);
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    QTreeWidget* list = GetList();
    if (list == nullptr || nCol < 0 || nCol >= GetColumnCount() || cx < 0) {
        return FALSE;
    }
    list->header()->resizeSection(nCol, cx);
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    QTreeWidget* list = GetList();
    return list != nullptr ? list->topLevelItemCount() : 0;
}

// Answers the row the item really got: a number past the end appends, so asking for 100 in a list
// of 5 rows gives 5. Callers should use this result for SetItemText and SetItemData.
int CListCtrl::InsertItem(int nItem, const std::string& text, int nImage)
{
    QTreeWidget* list = GetList();
    if (list == nullptr || nItem < 0) {
        return -1;
    }
    const Quiet quiet(list);
    const int row = std::min(nItem, list->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < GetColumnCount(); ++c) {
        item->setTextAlignment(c, Qt::Alignment(header->data(c, Qt::UserRole).toInt()) | Qt::AlignVCenter);
    }
    item->setText(0, afx::ToQt(text));
    // The icon is taken from this wrapper's small images, so SetImageList has to come before the
    // rows are inserted.
    if (m_pSmallImages != nullptr && nImage >= 0) {
        item->setIcon(0, m_pSmallImages->GetIcon(nImage));
    }
    list->insertTopLevelItem(row, item);
    return row;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr) {
        return FALSE;
    }
    // Removing a selected row changes the selection, which would otherwise send item-change
    // notifications in the middle of the deletion.
    const Quiet quiet(GetList());
    // The destructor of a QTreeWidgetItem takes it out of its tree; the rows below move up by one.
    delete item;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* list = GetList();
    if (list == nullptr) {
        return FALSE;
    }
    const Quiet quiet(list);
    list->clear();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const std::string& text)
{
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return FALSE;
    }
    item->setText(nSubItem, afx::ToQt(text));
    return TRUE;
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr || nSubItem < 0 || nSubItem >= GetColumnCount()) {
        return {};
    }
    return afx::FromQt(item->text(nSubItem));
}

// Column 0 under Qt::UserRole is also where SendItemChanged reads lParam, so the two must stay in
// step.
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR data)
{
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr) {
        return FALSE;
    }
    item->setData(0, Qt::UserRole, static_cast<qulonglong>(data));
    return TRUE;
}

// Answers 0 for a missing row as well as for one whose data was never set.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidgetItem* item = Row(nItem);
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, Qt::UserRole).toULongLong()) : 0;
}

// Changes only the bits named in nMask, to the values they have in nState. No Quiet is held, so on
// a hooked list a changed selection sends notifications as a user's click would.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* list = GetList();
    if (list == nullptr) {
        return FALSE;
    }
    // Row -1 stands for all rows. The focused bit is removed from the mask because only one row
    // can hold the focus.
    if (nItem == -1) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            SetItemState(i, nState, nMask & LVIS_SELECTED);
        }
        return TRUE;
    }
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr) {
        return FALSE;
    }
    if (nMask & LVIS_FOCUSED) {
        if (nState & LVIS_FOCUSED) {
            // NoUpdate moves the focus without touching the selection, which the next block
            // handles on its own.
            list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        } else if (list->currentItem() == item) {
            list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        }
    }
    if (nMask & LVIS_SELECTED) {
        const bool select = (nState & LVIS_SELECTED) != 0;
        if (select && list->selectionMode() == QAbstractItemView::SingleSelection) {
            // One row at most: the old one is left first.
            list->selectionModel()->select(list->model()->index(nItem, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            item->setSelected(select);
        }
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    QTreeWidget* list = GetList();
    // Row also answers nullptr when there is no list, so this check covers the use of `list`
    // below.
    if (Row(nItem) == nullptr) {
        return 0;
    }
    return StateOf(list, nItem) & nMask;
}

// Searches after nItem, so -1 starts at row 0 and passing each result back walks through the
// matches. With rows 2 and 5 selected, LVNI_SELECTED gives 2, then 5, then -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    QTreeWidget* list = GetList();
    if (list == nullptr) {
        return -1;
    }
    UINT wanted = 0;
    if (nFlags & LVNI_SELECTED) {
        wanted |= LVIS_SELECTED;
    }
    if (nFlags & LVNI_FOCUSED) {
        wanted |= LVIS_FOCUSED;
    }
    for (int i = std::max(0, nItem + 1); i < list->topLevelItemCount(); ++i) {
        // With both flags a row must be selected and focused. With neither, `wanted` is 0 and the
        // very next row matches, which makes this a plain walk over the rows.
        if ((StateOf(list, i) & wanted) == wanted) {
            return i;
        }
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    QTreeWidget* list = GetList();
    return list != nullptr ? static_cast<UINT>(list->selectedItems().size()) : 0;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    QTreeWidgetItem* item = Row(nItem);
    if (item == nullptr) {
        return FALSE;
    }
    const QRect rect = GetList()->visualItemRect(item);
    const QRect view = GetList()->viewport()->rect();
    // A row that shows in part is enough for bPartialOK; without it the list scrolls until the row
    // is fully in view.
    if (bPartialOK && rect.intersects(view)) {
        return TRUE;
    }
    GetList()->scrollToItem(item, QAbstractItemView::EnsureVisible);
    return TRUE;
}
