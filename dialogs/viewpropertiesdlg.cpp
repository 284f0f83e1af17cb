/*
 * Edits the view settings directly in g_propertiesContext.m_viewSettings, with no saving step when
 * the page is left. LoadFromContext fills the controls and the page's copies from there, and the
 * handlers registered in the constructor each write their own value back. The date handlers first
 * compare the pickers with one another; on a refusal they put the stored value back into the
 * picker that was left. The colour arrays and scheme members only mirror the context, so a handler
 * that changes one has to change the other.
 */
#include "dialogs/viewpropertiesdlg.h"

#include "dialogs/pagecontrols.h"
#include "dialogs/propertiessheet.h"
#include "platform/afx/ddx.h"
#include "platform/afx/filedialog.h"
#include "res/resource.h"

CViewPropertiesDialog::CViewPropertiesDialog() : PropertiesPage(IDD_VIEW_PROPERTIES)
{
    // These two boxes accept whatever is selected, so their handlers report true; the date
    // handlers below can report false to refuse.
    MapLeave(IDC_DISPLAY_DATA_VIEW, [this] {
        OnKillfocusDataView();
        return true;
    });
    MapLeave(IDC_DISPLAY_TIME_VIEW, [this] {
        OnKillfocusTimeView();
        return true;
    });
    MapControl(IDC_DISPLAY_BACKGROUND_COLOR, BN_CLICKED, [this] { OnBackgroundColor(); });
    MapControl(IDC_DISPLAY_STATUS_COLOR, BN_CLICKED, [this] { OnStatusColor(); });
    MapControl(IDC_DISPLAY_SCHEME_PRIORITY, BN_CLICKED, [this] { OnSchemePriorityTimeScale(); });
    MapControl(IDC_DISPLAY_SCHEME_STATUS, BN_CLICKED, [this] { OnSchemeStatus(); });
    // Date and time are two controls for one value and share a handler. The id is captured by
    // value because it tells the handler later which of the two to reset.
    for (int id : {IDC_DISPLAY_BEGIN_DATE, IDC_DISPLAY_BEGIN_TIME}) {
        MapLeave(id, [this, id] { return OnKillfocusBegin(id); });
    }
    for (int id : {IDC_DISPLAY_END_DATE, IDC_DISPLAY_END_TIME}) {
        MapLeave(id, [this, id] { return OnKillfocusEnd(id); });
    }
    for (int id : {IDC_DISPLAY_VIEW_DATE, IDC_DISPLAY_VIEW_TIME}) {
        MapLeave(id, [this, id] { return OnKillfocusView(id); });
    }
}

void CViewPropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    PropertiesPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DISPLAY_DATA_VIEW, m_comboDataView);
    DDX_Control(pDX, IDC_DISPLAY_VIEW_TIME, m_viewTime);
    DDX_Control(pDX, IDC_DISPLAY_VIEW_DATE, m_viewDate);
    DDX_Control(pDX, IDC_DISPLAY_END_TIME, m_endTime);
    DDX_Control(pDX, IDC_DISPLAY_END_DATE, m_endDate);
    DDX_Control(pDX, IDC_DISPLAY_BEGIN_TIME, m_beginTime);
    DDX_Control(pDX, IDC_DISPLAY_BEGIN_DATE, m_beginDate);
    DDX_Control(pDX, IDC_DISPLAY_STATUS_COLOR, m_buttonStatusColor);
    DDX_Control(pDX, IDC_DISPLAY_BACKGROUND_COLOR, m_buttonBackgroundColor);
    DDX_Control(pDX, IDC_DISPLAY_BACKGROUND, m_comboBackground);
    DDX_Control(pDX, IDC_DISPLAY_STATUS, m_comboStatus);
    DDX_Control(pDX, IDC_DISPLAY_TIME_VIEW, m_comboTimeView);
    // Counting starts at the "Status" button, so the button number is one less than the scheme
    // number: button 0 is scheme 1, button 1 is scheme 2.
    DDX_Radio(pDX, IDC_DISPLAY_SCHEME_STATUS, m_nSchemeChoice);
}

BOOL CViewPropertiesDialog::OnInitDialog()
{
    PropertiesPage::OnInitDialog();
    LoadFromContext();
    return TRUE;
}

BOOL CViewPropertiesDialog::OnSetActive()
{
    LoadFromContext();
    return PropertiesPage::OnSetActive();
}

void CViewPropertiesDialog::LoadFromContext()
{
    // The controls are bound by the first exchange.
    if (!m_comboDataView.IsAttached()) {
        UpdateData(FALSE);
    }
    const CViewSettings& view = g_propertiesContext.m_viewSettings;
    dorvane::ShowPickerPair(m_beginDate, m_beginTime, view.BeginDate());
    dorvane::ShowPickerPair(m_endDate, m_endTime, view.EndDate());
    dorvane::ShowPickerPair(m_viewDate, m_viewTime, view.ViewDate());
    m_nColorScheme = view.GetColorScheme();
    // Any stored scheme other than 1 shows as the second button.
    m_nSchemeChoice = m_nColorScheme == 1 ? 0 : 1;
    for (int i = 0; i < 4; ++i) {
        view.GetBackgroundColor(i, &m_backgroundColors[i]);
    }
    for (int i = 0; i < 12; ++i) {
        view.GetStatusColor(i, &m_statusColors[i]);
    }
    // Views are stored from 1 and box positions count from 0, so a stored 3 selects position 2. A
    // stored 0 gives -1 and leaves the box empty.
    m_comboTimeView.SetCurSel(view.TimeView() - 1);
    m_comboDataView.SetCurSel(view.DataView() - 1);
    // The first area is preselected so that the colour buttons have a valid index from the start.
    m_comboBackground.SetCurSel(0);
    m_comboStatus.SetCurSel(0);
    UpdateData(FALSE);
}

void CViewPropertiesDialog::OnKillfocusDataView()
{
    // The reverse of the shift in LoadFromContext. An empty box returns -1 and stores 0, which is
    // shown as an empty box again.
    g_propertiesContext.m_viewSettings.DataView(m_comboDataView.GetCurSel() + 1);
}

void CViewPropertiesDialog::OnKillfocusTimeView()
{
    g_propertiesContext.m_viewSettings.TimeView(m_comboTimeView.GetCurSel() + 1);
}

// The position in the area box serves as index both in pageColors and in the context's colours, so
// the strings of the box must stand in the order of the stored colours. The count must be the
// length of pageColors, because it is the only bound checked before the array is read.
void CViewPropertiesDialog::ChooseColor(CComboBox& areas, COLORREF* pageColors, int count, bool background)
{
    const int index = areas.GetCurSel();
    if (index < 0 || index >= count) {
        return;
    }
    CColorDialog dlg(pageColors[index]);
    if (HoldingChecks([&dlg] { return dlg.DoModal(); }) == IDOK) {
        // The page's copy is renewed with the context because it supplies the starting colour the
        // next time the dialog opens. Cancelling changes neither.
        pageColors[index] = dlg.GetColor();
        if (background) {
            g_propertiesContext.m_viewSettings.SetBackgroundColor(index, pageColors[index]);
        } else {
            g_propertiesContext.m_viewSettings.SetStatusColor(index, pageColors[index]);
        }
    }
    UpdateData(FALSE);
}

void CViewPropertiesDialog::OnBackgroundColor()
{
    ChooseColor(m_comboBackground, m_backgroundColors, 4, true);
}

void CViewPropertiesDialog::OnStatusColor()
{
    ChooseColor(m_comboStatus, m_statusColors, 12, false);
}

void CViewPropertiesDialog::OnSchemeStatus()
{
    m_nSchemeChoice = 0;
    m_nColorScheme = 1;
    g_propertiesContext.m_viewSettings.SetColorScheme(1);
}

void CViewPropertiesDialog::OnSchemePriorityTimeScale()
{
    m_nSchemeChoice = 1;
    m_nColorScheme = 2;
    g_propertiesContext.m_viewSettings.SetColorScheme(2);
}

void CViewPropertiesDialog::ResetPicker(int nIDLeft, time32_t stored)
{
    const time32_t shown = stored;
    // Only the picker that was left; the other of the pair keeps its value.
    switch (nIDLeft) {
    case IDC_DISPLAY_BEGIN_DATE: dorvane::ShowPicker(m_beginDate, shown); break;
    case IDC_DISPLAY_BEGIN_TIME: dorvane::ShowPicker(m_beginTime, shown); break;
    case IDC_DISPLAY_END_DATE: dorvane::ShowPicker(m_endDate, shown); break;
    case IDC_DISPLAY_END_TIME: dorvane::ShowPicker(m_endTime, shown); break;
    case IDC_DISPLAY_VIEW_DATE: dorvane::ShowPicker(m_viewDate, shown); break;
    case IDC_DISPLAY_VIEW_TIME: dorvane::ShowPicker(m_viewTime, shown); break;
    default: break;
    }
    UpdateData(FALSE);
}

// Checks the pair that was left against the other one and stores only the pair that was left. Both
// pairs are read from the pickers, since the comparison needs both ends.
bool CViewPropertiesDialog::CheckBeginAndEnd(int nIDLeft, bool beginPair)
{
    CViewSettings& view = g_propertiesContext.m_viewSettings;
    const time32_t begin = dorvane::ReadPickerPair(m_beginDate, m_beginTime);
    const time32_t end = dorvane::ReadPickerPair(m_endDate, m_endTime);
    // Taken before anything is written, so a reset returns to the last accepted value.
    const time32_t stored = beginPair ? view.BeginDate() : view.EndDate();
    // A negative reading means there is no date-time to compare. The picker is reset without a
    // message, and the control may be left.
    if (begin < 0 || end < 0) {
        ResetPicker(nIDLeft, stored);
        return true;
    }
    // Equal times pass: begin 08:00 with end 08:00 is stored, begin 09:00 with end 08:00 is
    // refused.
    if (begin > end) {
        Refuse(nIDLeft, "svplnm2717");
        ResetPicker(nIDLeft, stored);
        return false;
    }
    if (beginPair) {
        view.BeginDate(begin);
    } else {
        view.EndDate(end);
    }
    return true;
}

bool CViewPropertiesDialog::OnKillfocusBegin(int nIDLeft)
{
    return CheckBeginAndEnd(nIDLeft, true);
}

bool CViewPropertiesDialog::OnKillfocusEnd(int nIDLeft)
{
    return CheckBeginAndEnd(nIDLeft, false);
}

bool CViewPropertiesDialog::OnKillfocusView(int nIDLeft)
{
    CViewSettings& view = g_propertiesContext.m_viewSettings;
    // The limits come from the begin and end pickers as they are shown, not from the stored
    // settings.
    const time32_t begin = dorvane::ReadPickerPair(m_beginDate, m_beginTime);
    const time32_t end = dorvane::ReadPickerPair(m_endDate, m_endTime);
    const time32_t shown = dorvane::ReadPickerPair(m_viewDate, m_viewTime);
    if (begin < 0 || end < 0 || shown < 0) {
        ResetPicker(nIDLeft, view.ViewDate());
        return true;
    }
    // Both limits are included. With 08:00 to 18:00 on one day, 18:00 is stored and 18:01 is
    // refused.
    if (shown < begin || shown > end) {
        Refuse(nIDLeft, "svplnm2719");
        ResetPicker(nIDLeft, view.ViewDate());
        return false;
    }
    view.ViewDate(shown);
    return true;
}
