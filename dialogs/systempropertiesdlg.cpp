/*
 * Lets the user choose, create and delete the named setting in g_propertiesContext, the working
 * context that the sheet's pages share. Leaving the code box checks the typed code against
 * m_settings and, when it differs from the context's code, loads that setting through SwitchTo.
 * New and Delete call the ERP directly and then bring m_settings, the combo box and the text
 * members into line with the outcome. m_bNoSetting ties Delete to OnKillActive, which refuses to
 * leave the page while it is set. The handlers change the members first and then call
 * UpdateData(FALSE) to show them.
 */
#include "dialogs/systempropertiesdlg.h"

#include "app/settingdlgs.h"
#include "dialogs/pagecontrols.h"
#include "dialogs/propertiessheet.h"
#include "erp/erpreference.h"
#include "erp/erpsettings.h"
#include "model/conversions.h"
#include "platform/afx/ddx.h"
#include "platform/afx/strings.h"
#include "res/resource.h"

CSystemPropertiesDialog::CSystemPropertiesDialog() : PropertiesPage(IDD_SYSTEM_PROPERTIES)
{
    MapLeave(IDC_SYSTEM_SETTING, [this] { return OnKillfocusSetting(); });
    MapControl(IDC_SYSTEM_NEW, BN_CLICKED, [this] { OnNewSetting(); });
    MapControl(IDC_SYSTEM_DELETE, BN_CLICKED, [this] { OnDeleteSetting(); });
}

void CSystemPropertiesDialog::DoDataExchange(CDataExchange* pDX)
{
    PropertiesPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYSTEM_SETTING, m_comboSetting);
    // The code exactly: a box must not show another setting than its own.
    dorvane::DDX_CodeBox(pDX, IDC_SYSTEM_SETTING, m_strSettingCode);
    DDX_Text(pDX, IDC_SYSTEM_DESCRIPTION, m_strSettingDescription);
}

BOOL CSystemPropertiesDialog::OnInitDialog()
{
    PropertiesPage::OnInitDialog();
    const CLoginInfo& login = g_propertiesContext.m_loginInfo;
    std::string code;
    std::string description;
    login.GetSettingCode(code);
    login.GetSettingDescription(description);
    ErpListUserSettings(g_propertiesContext, &m_settings);
    CSettingPair own(code, "");
    // Without this entry, OnKillfocusSetting would refuse the window's own code as unknown even if
    // the user never touched the box.
    if (!m_settings.FindByCode(own)) {
        m_settings.Add(CSettingPair(code, description));
    }
    m_comboSetting.Fill(&m_settings);
    m_strSettingCode = code;
    m_strSettingDescription = description;
    UpdateData(FALSE);
    return TRUE;
}

bool CSystemPropertiesDialog::OnKillfocusSetting()
{
    if (!UpdateData(TRUE) || TrimRight(m_strSettingCode).empty()) {
        Refuse(IDC_SYSTEM_SETTING, "svplnm2742");
        UpdateData(FALSE);
        return false;
    }
    // Trailing blanks are no part of a code, as in every code box.
    CSettingPair entry(std::string(TrimRight(m_strSettingCode)), "");
    if (!m_settings.FindByCode(entry)) {
        Refuse(IDC_SYSTEM_SETTING, "svplnm2744");
        UpdateData(FALSE);
        return false;
    }
    std::string current;
    g_propertiesContext.m_loginInfo.GetSettingCode(current);
    // Equal codes skip the load, because SwitchTo replaces the whole working context and would
    // drop what other pages changed in it. With "A" in the context, "A" plus blanks is trimmed to
    // "A" and loads nothing, while "B" is loaded.
    if (entry.GetCode() != current && !SwitchTo(entry)) {
        // The page stays as it was before the switch: on the working
        // context's setting, or after a Delete on none, with OK refused.
        if (m_bNoSetting) {
            m_strSettingCode.clear();
            m_strSettingDescription.clear();
        } else {
            g_propertiesContext.m_loginInfo.GetSettingCode(m_strSettingCode);
            g_propertiesContext.m_loginInfo.GetSettingDescription(m_strSettingDescription);
        }
        UpdateData(FALSE);
        ShowText(AfxFormatString2(LoadString(IDS_SETTING_NOT_SWITCHED), entry.GetCode()), 1, MB_OK);
        // The code itself was valid, so the box may be left although the load failed. After a
        // Delete, m_bNoSetting is still set and OnKillActive goes on holding the page.
        return true;
    }
    m_strSettingCode = entry.GetCode();
    m_strSettingDescription = entry.GetDescription();
    m_bNoSetting = false;
    UpdateData(FALSE);
    return true;
}

bool CSystemPropertiesDialog::SwitchTo(const CSettingPair& setting)
{
    // Loaded into a copy, and taken only when the whole load succeeded.
    CSessionContext loaded = g_propertiesContext;
    // The load gets nothing but the context, so the code must be in it beforehand to say which
    // setting is wanted.
    loaded.m_loginInfo.SetSettingCode(setting.GetCode());
    loaded.m_loginInfo.SetSettingDescription(setting.GetDescription());
    if (ErpLoadUserSetting(&loaded) != 1) {
        return false;
    }
    g_propertiesContext = loaded;
    // The areas of the new setting's service centre, for the Selection page
    // and for the window after OK.
    ErpLoadServiceAreas(g_propertiesContext, &g_propertiesAreaList);
    // The setting is already taken at this point, so the answer does not depend on how the area
    // load went.
    return true;
}

void CSystemPropertiesDialog::OnNewSetting()
{
    // The new setting starts as a copy of the working context: only code and description are
    // replaced before it is saved, and the context itself changes only after the save succeeded.
    CSessionContext local = g_propertiesContext;
    CNewSettingDlg dlg;
    dlg.m_context = g_propertiesContext;
    const INT_PTR answer = HoldingChecks([&dlg] { return dlg.DoModal(); });
    if (answer == IDOK && !dlg.m_strSettingCode.empty()) {
        CSettingPair pair(dlg.m_strSettingCode, dlg.m_strDescription);
        // The search gets a copy, so pair keeps the description from the dialog whatever the
        // search does to its argument.
        CSettingPair probe = pair;
        if (m_settings.FindByCode(probe)) {
            ShowMessage("svplnm2727", 1, MB_OK);
            return;
        }
        local.m_loginInfo.SetSettingCode(pair.GetCode());
        local.m_loginInfo.SetSettingDescription(pair.GetDescription());
        if (ErpSaveUserSetting(local) == 1) {
            // List and box must both get the pair: the box offers it, and OnKillfocusSetting
            // accepts only codes found in m_settings.
            m_settings.Add(pair);
            m_comboSetting.AddItem(pair);
            m_comboSetting.Select(pair);
            m_strSettingCode = pair.GetCode();
            m_strSettingDescription = pair.GetDescription();
            g_propertiesContext = local;
            m_bNoSetting = false;
            ShowMessage("svplnm2729", 2, MB_OK);
        } else {
            ShowMessage("svplnm2728", 1, MB_OK);
        }
    }
    UpdateData(FALSE);
}

// Deletes the setting named by the working context, not by the text in the box. The context keeps
// the deleted code afterwards, until another setting is chosen or created.
void CSystemPropertiesDialog::OnDeleteSetting()
{
    if (ShowMessage("svplnm2724", 2, MB_YESNO) != IDYES) {
        UpdateData(FALSE);
        return;
    }
    // The last setting cannot be deleted, so that one is left to choose afterwards: with two
    // listed the delete goes ahead, with one it is refused.
    if (m_settings.GetCount() <= 1) {
        ShowMessage("svplnm2725", 1, MB_OK);
        UpdateData(FALSE);
        return;
    }
    if (ErpDeleteUserSetting(g_propertiesContext) == 1) {
        ShowMessage("svplnm2726", 2, MB_OK);
        std::string deleted;
        g_propertiesContext.m_loginInfo.GetSettingCode(deleted);
        m_settings.RemoveAll();
        ErpListUserSettings(g_propertiesContext, &m_settings);
        // Only the item of the deleted code goes; the others stay.
        for (int i = 0; i < m_comboSetting.GetCount(); ++i) {
            std::string item;
            if (m_comboSetting.GetLBText(i, item) != CB_ERR && item == deleted) {
                m_comboSetting.DeleteString(i);
                // Deleting shifts the later items down by one, so the loop must not go on with the
                // old index.
                break;
            }
        }
        m_strSettingCode.clear();
        m_strSettingDescription.clear();
        m_bNoSetting = true;
    } else {
        ShowMessage("svplnm2731", 1, MB_OK);
    }
    UpdateData(FALSE);
}

BOOL CSystemPropertiesDialog::OnKillActive()
{
    if (!PropertiesPage::OnKillActive()) {
        return FALSE;
    }
    // The working context still names the deleted setting here, so this flag is what tells that
    // none is chosen. OnKillfocusSetting and OnNewSetting clear it.
    if (m_bNoSetting) {
        return Refuse(IDC_SYSTEM_SETTING, "svplnm2742") ? TRUE : FALSE;
    }
    return TRUE;
}
