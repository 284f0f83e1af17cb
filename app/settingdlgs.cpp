/*
 * Lets the planner pick a named setting, make a new one or move to another company. Each dialog
 * changes its own m_context, and a new setting is written to a copy that replaces m_context only
 * once ErpSaveUserSetting has answered 1. CNewSettingDlg only gathers a code and a description;
 * the two dialogs that open it test the code against their m_settings list and do the saving. A
 * refused entry returns before CDialog::OnOK, which keeps the dialog open for another try.
 */
#include "app/settingdlgs.h"

#include "app/messagehelper.h"
#include "erp/erpconnection.h"
#include "erp/erpsettings.h"
#include "platform/afx/ddx.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

#include <QComboBox>
#include <QWidget>

namespace {

void FocusControl(CWnd& wnd, int nID)
{
    if (QWidget* control = wnd.GetControl(nID)) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    // Text of blanks only has to leave here, because substr throws when its start is npos.
    // Otherwise the length is last - first + 1: for " A1 " that is 2 - 1 + 1 = 2, which gives
    // "A1".
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

bool HasSetting(const CSettingList& list, const std::string& code)
{
    CSettingPair probe(code, "");
    return list.FindByCode(probe);
}

}  // namespace

std::string AsciiUpper(std::string text)
{
    for (char& c : text) {
        // A plain range test does not depend on the locale, and the bytes of a multi-byte UTF-8
        // character never fall into it. For 'b' the sum is 98 - 97 + 65 = 66, which is 'B'.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// Select setting

CSelectSettingDlg::CSelectSettingDlg(CWnd* pParent) : CDialog(IDD_SELECT_SETTING, pParent)
{
    MapControl(IDC_SELECT_NEW, BN_CLICKED, [this] { OnNewSetting(); });
    MapControl(IDC_SELECT_SETTING, CBN_KILLFOCUS, [this] { OnKillFocusSetting(); });
    // The description follows the pick at once, not only when the list is left.
    MapControl(IDC_SELECT_SETTING, CBN_SELCHANGE, [this] { OnKillFocusSetting(); });
}

void CSelectSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The exchange binds m_comboSetting to its control, so one has to run before Fill, AddItem or
    // GetSelected can work on the list.
    DDX_Control(pDX, IDC_SELECT_SETTING, m_comboSetting);
    DDX_Text(pDX, IDC_SELECT_DESCRIPTION, m_strDescription);
    // The whole code: a code must not pick a longer one that starts with it.
    DDX_CBStringExact(pDX, IDC_SELECT_SETTING, m_strSettingCode);
}

std::string CSelectSettingDlg::DescriptionOf(const std::string& code) const
{
    // The pair goes in with the code alone, and the description is read from the same object after
    // a hit. An unknown code gives an empty text.
    CSettingPair pair(code, "");
    return m_settings.FindByCode(pair) ? pair.GetDescription() : std::string();
}

BOOL CSelectSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nSettingsExisted = 1;
    ErpListUserSettings(m_context, &m_settings);
    m_comboSetting.Fill(&m_settings);
    if (m_settings.IsEmpty()) {
        // The planner is asked for a first setting before the list is shown.
        m_nSettingsExisted = 0;
        // With the flag at 0, OnNewSetting skips the question about copying an existing setting.
        // Cancelling there still leads to this dialog, where OnOK refuses to close while nothing
        // is selected.
        OnNewSetting();
    } else {
        m_context.m_loginInfo.GetSettingCode(m_strSettingCode);
        m_nSettingsExisted = 1;
        m_strDescription = DescriptionOf(m_strSettingCode);
    }
    // The exchange selects m_strSettingCode by exact match, so the list must have been filled by
    // now.
    UpdateData(FALSE);
    return TRUE;
}

void CSelectSettingDlg::OnKillFocusSetting()
{
    // The exchange also reads the description field, which may still belong to the previous pick;
    // the lookup below replaces it. With no code picked the field stays as it is.
    if (!UpdateData(TRUE) || m_strSettingCode.empty()) {
        return;
    }
    m_strDescription = DescriptionOf(m_strSettingCode);
    UpdateData(FALSE);
}

void CSelectSettingDlg::OnNewSetting()
{
    if (m_nSettingsExisted == 1 &&
        CMessageHelper(m_context).ShowMessageBox(LoadString(IDS_COPY_EXISTING_SETTING), 2, MB_YESNO) == IDYES) {
        // On yes the load has to come before the copy below, so that the loaded values go into the
        // new setting.
        ErpLoadUserSetting(&m_context);
    }
    // The new code and description go into this copy. After a duplicate code or a failed save,
    // m_context still names the setting it named before.
    CSessionContext working = m_context;
    CNewSettingDlg dlg;
    dlg.m_context = m_context;
    if (dlg.DoModal() == IDOK && !dlg.m_strSettingCode.empty()) {
        if (HasSetting(m_settings, dlg.m_strSettingCode)) {
            CMessageHelper(m_context).ShowErpMessage("svplnm2727", 1, MB_OK);
            return;
        }
        working.m_loginInfo.SetSettingCode(dlg.m_strSettingCode);
        working.m_loginInfo.SetSettingDescription(dlg.m_strDescription);
        if (ErpSaveUserSetting(working) == 1) {
            const CSettingPair pair(dlg.m_strSettingCode, dlg.m_strDescription);
            // Both stores need the new pair: DescriptionOf searches m_settings, while OnOK takes
            // the code from the combo box.
            m_settings.Add(pair);
            m_comboSetting.AddItem(pair);
            m_comboSetting.Select(pair);
            m_strSettingCode = dlg.m_strSettingCode;
            m_strDescription = dlg.m_strDescription;
            m_context = working;
            CMessageHelper(m_context).ShowErpMessage("svplnm2729", 2, MB_OK);
        } else {
            CMessageHelper(m_context).ShowErpMessage("svplnm2728", 1, MB_OK);
        }
    }
    UpdateData(FALSE);
}

void CSelectSettingDlg::OnOK()
{
    std::string selected;
    if (m_comboSetting.GetSelected(selected) == CB_ERR || selected.empty()) {
        CMessageHelper(m_context).ShowErpMessage("svplnm2742", 1, MB_OK);
        FocusControl(*this, IDC_SELECT_SETTING);
        return;
    }
    m_strSettingCode = selected;
    m_strDescription = DescriptionOf(m_strSettingCode);
    UpdateData(FALSE);
    // Only the name of the setting enters the context here. Its stored values are not loaded;
    // CChangeCompanyDlg::OnOK, for one, calls ErpLoadUserSetting after this dialog.
    m_context.m_loginInfo.SetSettingCode(m_strSettingCode);
    m_context.m_loginInfo.SetSettingDescription(m_strDescription);
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// New setting

CNewSettingDlg::CNewSettingDlg(CWnd* pParent) : CDialog(IDD_NEW_SETTING, pParent)
{
    MapControl(IDC_NEW_CODE, EN_KILLFOCUS, [this] { OnKillFocusCode(); });
}

void CNewSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_CODE, m_strSettingCode);
    // The limit holds for the text as typed, blanks included: " AB1" counts 4 characters and fails
    // before OnOK gets to trim it. Each check stays directly behind its own DDX_Text, as MFC ties
    // a failed check to the control exchanged last.
    DDV_MaxChars(pDX, m_strSettingCode, kMaxCodeLength);
    DDX_Text(pDX, IDC_NEW_DESCRIPTION, m_strDescription);
    DDV_MaxChars(pDX, m_strDescription, kMaxDescriptionLength);
}

void CNewSettingDlg::OnKillFocusCode()
{
    // After a failed exchange the typed text is left alone for correction. Blanks are not cut off
    // here but in OnOK.
    if (!UpdateData(TRUE)) {
        return;
    }
    m_strSettingCode = AsciiUpper(m_strSettingCode);
    UpdateData(FALSE);
}

void CNewSettingDlg::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    // A code with blanks round it could not be read back from the settings
    // file; blanks alone are no code.
    m_strSettingCode = Trim(m_strSettingCode);
    if (m_strSettingCode.empty()) {
        UpdateData(FALSE);
        CMessageHelper(m_context).ShowMessageBox(LoadString(IDS_EMPTY_SETTING), 2, MB_OK);
        FocusControl(*this, IDC_NEW_CODE);
        return;
    }
    // OK can be reached with the focus still in the code field, so OnKillFocusCode may not have
    // changed the case yet.
    m_strSettingCode = AsciiUpper(m_strSettingCode);
    UpdateData(FALSE);
    CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// Change company

CChangeCompanyDlg::CChangeCompanyDlg(CWnd* pParent) : CDialog(IDD_CHANGE_COMPANY, pParent)
{
    MapControl(IDC_CHANGE_COMPANY, EN_KILLFOCUS, [this] { UpdateData(TRUE); });
}

void CChangeCompanyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHANGE_COMPANY, m_nCompany);
    DDV_MinMaxLong(pDX, m_nCompany, 1, 999);
    DDX_Text(pDX, IDC_CHANGE_COMPANY_TEXT, m_strCompanyText);
}

BOOL CChangeCompanyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nCompany = m_context.m_loginInfo.GetCompany();
    // This value stays fixed while the dialog is open. After a failed save m_context already holds
    // the new company, and a comparison with it would turn down the second press of OK as no
    // change.
    m_nCompanyAtOpening = m_context.m_loginInfo.GetCompany();
    UpdateData(FALSE);
    return TRUE;
}

void CChangeCompanyDlg::OnOK()
{
    // Messages about the request come in the company it was made from.
    CMessageHelper messages(m_context);
    // Input that fails the 1 to 999 check and an unchanged number share this way out: the field
    // goes back to the context's company and the dialog stays open.
    if (!UpdateData(TRUE) || m_nCompany == m_nCompanyAtOpening) {
        m_nCompany = m_context.m_loginInfo.GetCompany();
        UpdateData(FALSE);
        messages.ShowMessageBox(LoadString(IDS_COMPANY_NOT_CHANGED), 2, MB_OK);
        FocusControl(*this, IDC_CHANGE_COMPANY);
        return;
    }
    const int company = static_cast<int>(m_nCompany);
    // Only answer 1 goes on to the settings. With any other answer m_context keeps its company and
    // the dialog stays open.
    switch (const int answer = ErpSetCompany(m_context, company)) {
    case 1: break;
    case 0: MessageBox(LoadString(IDS_CONNECT_FAILED), LoadString(IDS_ERROR_CAPTION), MB_OK | MB_ICONSTOP); return;
    case -1:
    case -2:
    case -3:
    case -4:
        // The answer selects the message number: -1 gives 36 + 1 = 37, so "svplnm2737", and -4
        // gives "svplnm2740".
        messages.ShowErpMessage("svplnm27" + std::to_string(36 - answer), 1, MB_OK);
        FocusControl(*this, IDC_CHANGE_COMPANY);
        return;
    default: return;
    }

    // The company must be in m_context before the listing and the saves below, which are all
    // handed this context.
    m_context.m_loginInfo.SetCompany(company);
    std::string code;
    m_context.m_loginInfo.GetSettingCode(code);
    m_setting.SetCode(code);
    // Emptying the list keeps entries of a company tried earlier out of the HasSetting tests.
    m_settings.RemoveAll();
    ErpListUserSettings(m_context, &m_settings);

    if (HasSetting(m_settings, code) &&
        messages.ShowMessageBox(LoadString(IDS_SETTING_EXISTS_OVERWRITE), 2, MB_YESNO) == IDYES) {
        // The current context is stored under the same code in the new company, so the planner
        // goes on with the present values.
        ErpSaveUserSetting(m_context);
        CDialog::OnOK();
        return;
    }
    // Asked when the code is unknown in the new company and also when overwriting was declined.
    if (messages.ShowMessageBox(LoadString(IDS_SELECT_EXISTING_SETTING), 2, MB_YESNO) == IDYES) {
        CSelectSettingDlg select;
        select.m_context = m_context;
        if (select.DoModal() == IDOK) {
            m_context = select.m_context;
            // The selection dialog only names the setting, so its values are fetched here. If it
            // is cancelled, m_context keeps the earlier code together with the new company, and
            // the change still ends with IDOK.
            ErpLoadUserSetting(&m_context);
        }
        CDialog::OnOK();
        return;
    }

    CSessionContext working = m_context;
    CNewSettingDlg create;
    create.m_context = m_context;
    if (create.DoModal() == IDOK && !create.m_strSettingCode.empty()) {
        m_setting = CSettingPair(create.m_strSettingCode, create.m_strDescription);
        if (HasSetting(m_settings, create.m_strSettingCode)) {
            messages.ShowErpMessage("svplnm2727", 1, MB_OK);
            return;
        }
        working.m_loginInfo.SetSettingCode(create.m_strSettingCode);
        working.m_loginInfo.SetSettingDescription(create.m_strDescription);
        if (ErpSaveUserSetting(working) != 1) {
            // Nothing was stored in the new company: the planner may try
            // again or cancel.
            messages.ShowErpMessage("svplnm2728", 1, MB_OK);
            return;
        }
        m_settings.Add(m_setting);
        m_context = working;
        CMessageHelper(m_context).ShowErpMessage("svplnm2729", 2, MB_OK);
    }
    // Cancelling the new-setting dialog also leads here: the company change stands and the setting
    // code remains the earlier one.
    CDialog::OnOK();
}
