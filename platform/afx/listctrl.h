// The list control in report view over a QTreeWidget of the template (one
// top-level item per row, no tree). The wrapper holds no rows of its own:
// everything lives in the widget, so any wrapper attached to it sees the
// same list. Rows and columns count from 0; failures answer -1 or FALSE.
//
// The window that hooks the control receives, as notify-style messages:
// LVN_ITEMCHANGED for every row whose selection changes, by input or by the
// program (a row losing the selection first, then the row gaining it), but
// not for rows inserted or deleted; NM_CLICK and NM_RCLICK when a button is
// released over the list, NM_DBLCLK on a double click (with the row under
// the pointer or -1, and its column); LVN_COLUMNCLICK for a click on a
// heading (row -1). The header of an NMLISTVIEW / NMITEMACTIVATE comes
// first, so a handler casts the NMHDR it is given.
#pragma once

#include "platform/afx/wnd.h"

#include <string>

class CImageList;
class QTreeWidget;
class QTreeWidgetItem;

inline constexpr int LVCFMT_LEFT = 0x0000;
inline constexpr int LVCFMT_RIGHT = 0x0001;
inline constexpr int LVCFMT_CENTER = 0x0002;

inline constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;

inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;

inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;

inline constexpr int LVNI_ALL = 0x0000;
inline constexpr int LVNI_FOCUSED = 0x0001;
inline constexpr int LVNI_SELECTED = 0x0002;

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};
using NM_LISTVIEW = NMLISTVIEW;

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
    UINT uKeyFlags = 0;
};

namespace afx {
// Property of a list control whose headings do not take clicks.
inline constexpr const char* kNoSortHeaderProperty = "noSortHeader";
namespace detail {
// Report-view look of a list (no tree decoration, fixed column widths, no
// editing); idempotent.
void PrepareListView(QTreeWidget* list);
void HookListView(QTreeWidget* list, QObject* context);
}  // namespace detail
}  // namespace afx

class CListCtrl : public CWnd {
public:
    // The list widget, or nullptr when none is attached.
    QTreeWidget* GetList() const;

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
    // The list keeps using the image list: it must outlive the rows.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    COLORREF GetTextBkColor() const;

    // Inserts before nCol (at the end when nCol is past it); nWidth -1 keeps
    // the default width. Answers the column's index.
    int InsertColumn(int nCol, const std::string& heading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);

    int GetItemCount() const;
    // Inserts before nItem (at the end when nItem is past it), with an image
    // of the small image list (-1 none). Answers the row's index.
    int InsertItem(int nItem, const std::string& text, int nImage = -1);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();

    BOOL SetItemText(int nItem, int nSubItem, const std::string& text);
    std::string GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR data);
    DWORD_PTR GetItemData(int nItem) const;

    // LVIS_SELECTED and LVIS_FOCUSED; nItem -1 sets every row.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    // The next row after nItem (-1: from the first) with the flags
    // (LVNI_SELECTED, LVNI_FOCUSED; LVNI_ALL any row), or -1.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);

private:
    QTreeWidgetItem* Row(int nItem) const;
    CImageList* m_pSmallImages = nullptr;
    CImageList* m_pNormalImages = nullptr;
};
