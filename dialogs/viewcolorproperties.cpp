/*
 * Keeps two kinds of settings in step with g_propertiesContext.m_colorConfig, each by its own
 * path. The timescale rows are copied into m_rows when the page is shown, changed there by the
 * icon and Clear buttons, and written back by OnKillActive. A hatch choice skips that copy and
 * goes to the context from OnKillfocusHatch. The list and the icon buttons are linked by
 * m_nRememberedRow, which the list notification sets and the icon handlers use. OnInitDialog has
 * to fill m_procedures and the boxes before LoadFromContext runs, because a box position is also
 * an index into that list.
 */
#include "dialogs/viewcolorproperties.h"

#include "app/splashwnd.h"
#include "dialogs/propertiessheet.h"
#include "erp/erpreference.h"
#include "model/conversions.h"
#include "platform/afx/ddx.h"
#include "res/artwork.h"
#include "res/resource.h"

namespace {

// Hatch rows 1 to 6 and their boxes, in the order the boxes are filled.
constexpr int kHatchBoxes[] = {IDC_COLOR_HORIZONTAL,      IDC_COLOR_VERTICAL,    IDC_COLOR_UPWARDS_HATCH,
                               IDC_COLOR_DOWNWARDS_HATCH, IDC_COLOR_CROSS_HATCH, IDC_COLOR_DIAGONAL_CROSS_HATCH};

}  // namespace

CViewColorProperties::CViewColorProperties() : PropertiesPage(IDD_COLOR_PROPERTIES)
{
    // Row numbers start at 1 and the array at 0, so row 1 takes entry 0, the horizontal box.
    // HatchCombo must give the same box for the same row, or a choice would be stored under
    // another pattern.
    for (int row = 1; row <= kHatchRows; ++row) {
        MapLeave(kHatchBoxes[row - 1], [this, row] {
            OnKillfocusHatch(row);
            return true;
        });
    }
    MapControl(IDC_COLOR_CLEAR, BN_CLICKED, [this] { OnClear(); });
    MapControl(IDC_COLOR_UNDO, BN_CLICKED, [this] { OnUndo(); });
    MapNotify(IDC_COLOR_PRIORITY_LIST, LVN_ITEMCHANGED,
              [this](NMHDR* pNMHDR, LRESULT* pResult) { OnItemchangedPriorityList(pNMHDR, pResult); });
    MapControl(IDC_COLOR_ICON_GREEN, BN_CLICKED, [this] { OnIconGreen(); });
    MapControl(IDC_COLOR_ICON_RED, BN_CLICKED, [this] { OnIconRed(); });
    MapControl(IDC_COLOR_ICON_YELLOW, BN_CLICKED, [this] { OnIconYellow(); });
}

void CViewColorProperties::DoDataExchange(CDataExchange* pDX)
{
    PropertiesPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOR_DIAGONAL_CROSS_HATCH, m_comboDiagonalCrossHatch);
    DDX_Control(pDX, IDC_COLOR_CROSS_HATCH, m_comboCrossHatch);
    DDX_Control(pDX, IDC_COLOR_DOWNWARDS_HATCH, m_comboDownwardsHatch);
    DDX_Control(pDX, IDC_COLOR_UPWARDS_HATCH, m_comboUpwardsHatch);
    DDX_Control(pDX, IDC_COLOR_VERTICAL, m_comboVertical);
    DDX_Control(pDX, IDC_COLOR_HORIZONTAL, m_comboHorizontal);
    DDX_Control(pDX, IDC_COLOR_PRIORITY_LIST, m_listPriority);
    DDX_Control(pDX, IDC_COLOR_UNDO, m_buttonUndo);
    DDX_Control(pDX, IDC_COLOR_CLEAR, m_buttonClear);
    // DDX_Radio counts the group's buttons from this ID, so red has to be the first of the group
    // in tab order.
    DDX_Radio(pDX, IDC_COLOR_ICON_RED, m_nIconChoice);
}

CComboBox& CViewColorProperties::HatchCombo(int row)
{
    switch (row) {
    case 1: return m_comboHorizontal;
    case 2: return m_comboVertical;
    case 3: return m_comboUpwardsHatch;
    case 4: return m_comboDownwardsHatch;
    case 5: return m_comboCrossHatch;
    default: return m_comboDiagonalCrossHatch;
    }
}

BOOL CViewColorProperties::OnInitDialog()
{
    PropertiesPage::OnInitDialog();
    // The exchange binds the control members; the image list, columns and strings below need them
    // bound.
    UpdateData(FALSE);
    dorvane::FillPictures(GetSafeHwnd());
    m_images.Create(8, 8, ILC_COLOR, 0, 3);
    // The order of adding fixes the image indexes: red 0, yellow 1, green 2. InsertRows passes a
    // row's priority as its image index and the radio choice uses the same number, so the three
    // must stay in step.
    for (UINT icon : {IDI_PRIORITY_RED, IDI_PRIORITY_YELLOW, IDI_PRIORITY_GREEN}) {
        m_images.Add(dorvane::LoadIconResource(icon));
    }
    m_listPriority.SetImageList(&m_images, LVSIL_SMALL);
    m_listPriority.InsertColumn(0, "Solution time to", LVCFMT_LEFT, 120);
    m_listPriority.InsertColumn(1, "Description", LVCFMT_LEFT, 200);
    ErpLoadServiceProcedures(g_propertiesContext, &m_procedures);
    for (int row = 1; row <= kHatchRows; ++row) {
        CComboBox& combo = HatchCombo(row);
        combo.InitStorage(m_procedures.GetCount(), 0);
        // The strings go in by list order, so position 3 in a box means entry 3 of m_procedures.
        // This holds only while the boxes do not sort their strings.
        for (const CCodeDescPair& procedure : m_procedures) {
            combo.AddString(procedure.GetDescription());
        }
    }
    return TRUE;
}

BOOL CViewColorProperties::OnSetActive()
{
    // The context is read anew at each showing, because the page "General" may have loaded another
    // setting into it since the last time.
    LoadFromContext();
    return PropertiesPage::OnSetActive();
}

// Expects an empty list: every caller deletes the items first, otherwise the ten rows would be
// added to those already there.
void CViewColorProperties::InsertRows()
{
    for (int i = 0; i < 10; ++i) {
        m_listPriority.InsertItem(i, m_rows[i].GetCode(), m_rows[i].GetPriority());
        m_listPriority.SetItemText(i, 1, m_rows[i].GetDescription());
    }
}

void CViewColorProperties::LoadFromContext()
{
    m_listPriority.DeleteAllItems();
    for (int i = 0; i < 10; ++i) {
        g_propertiesContext.m_colorConfig.GetTimescale(i, &m_rows[i]);
    }
    InsertRows();
    for (int row = 1; row <= kHatchRows; ++row) {
        CCodeDescPair hatch;
        g_propertiesContext.m_colorConfig.GetHatch(row, &hatch);
        // Both sides are compared without trailing blanks, so a padded code still finds its
        // procedure.
        const std::string code(TrimRight(hatch.GetCode()));
        int found = -1;
        int position = 0;
        for (const CCodeDescPair& procedure : m_procedures) {
            if (TrimRight(procedure.GetCode()) == code) {
                found = position;
                break;
            }
            ++position;
        }
        // A code that is not among the procedures leaves found at -1, which empties the box. As -1
        // is also remembered as the shown position, leaving the box untouched keeps the unknown
        // code in the context.
        HatchCombo(row).SetCurSel(found);
        m_shownHatch[row] = found;
    }
    UpdateData(FALSE);
}

void CViewColorProperties::OnKillfocusHatch(int row)
{
    const int selected = HatchCombo(row).GetCurSel();
    CCodeDescPair procedure;
    // Only a procedure the planner chose: passing through the box stores
    // nothing.
    if (selected != m_shownHatch[row] && m_procedures.GetAt(selected, procedure)) {
        g_propertiesContext.m_colorConfig.SetHatch(row, procedure);
        // The stored choice becomes the new position to compare with. If the box showed 2 and 5 is
        // chosen, 5 is stored once; going back to 2 then counts as a change and is stored too.
        m_shownHatch[row] = selected;
    }
    UpdateData(FALSE);
}

void CViewColorProperties::OnItemchangedPriorityList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* item = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The index is -1 when a change concerns all items at once. The radio buttons then keep their
    // state, and an icon click finds no row to change.
    m_nRememberedRow = item->iItem;
    if (m_nRememberedRow >= 0 && m_nRememberedRow < 10) {
        m_nIconChoice = m_rows[m_nRememberedRow].GetPriority();
    }
    UpdateData(FALSE);
    *pResult = 0;
}

void CViewColorProperties::SetRememberedPriority(int priority)
{
    if (m_nRememberedRow < 0 || m_nRememberedRow >= 10) {
        return;
    }
    // Only the page's copy changes here, so OnUndo can still fetch the former priority from the
    // context.
    m_rows[m_nRememberedRow].SetPriority(priority);
    RefreshPriorityList();
}

void CViewColorProperties::OnIconRed()
{
    SetRememberedPriority(CCodeListEntry::PriorityHigh);
}

void CViewColorProperties::OnIconYellow()
{
    SetRememberedPriority(CCodeListEntry::PriorityMedium);
}

void CViewColorProperties::OnIconGreen()
{
    SetRememberedPriority(CCodeListEntry::PriorityLow);
}

void CViewColorProperties::RefreshPriorityList()
{
    // The row is copied before the refill, since any change notification arriving meanwhile
    // overwrites m_nRememberedRow.
    const int row = m_nRememberedRow;
    m_listPriority.DeleteAllItems();
    InsertRows();
    m_listPriority.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateData(TRUE);
}

void CViewColorProperties::OnClear()
{
    m_listPriority.DeleteAllItems();
    for (CCodeListEntry& row : m_rows) {
        row.SetPriority(CCodeListEntry::PriorityLow);
    }
    InsertRows();
    // The refilled list has no selected row, so no icon button stays checked.
    m_nIconChoice = -1;
    UpdateData(FALSE);
}

// Brings back the timescale rows as they stand in the context, dropping the icon clicks and a
// Clear made since the page was shown. Hatch choices are not taken back, as they are already
// stored.
void CViewColorProperties::OnUndo()
{
    m_listPriority.DeleteAllItems();
    for (int i = 0; i < 10; ++i) {
        g_propertiesContext.m_colorConfig.GetTimescale(i, &m_rows[i]);
    }
    InsertRows();
    UpdateData(TRUE);
}

BOOL CViewColorProperties::OnKillActive()
{
    // The check of a hatch box that has the focus comes first.
    if (!dorvane::PropertiesPage::OnKillActive()) {
        return FALSE;
    }
    for (int i = 0; i < 10; ++i) {
        g_propertiesContext.m_colorConfig.SetTimescale(i, m_rows[i]);
    }
    return TRUE;
}
