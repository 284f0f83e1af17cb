// The dialogs that choose or make a named setting: select-setting (at
// start-up and inside a change of company), new setting, and change company.
// Each works on its own session context, which the caller fills before
// DoModal and reads back after IDOK.
#pragma once

#include "model/combohelpers.h"
#include "model/pairlists.h"
#include "model/sessioncontext.h"
#include "platform/afx/dialog.h"

#include <string>

class CSelectSettingDlg : public CDialog {
public:
    explicit CSelectSettingDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Takes the setting selected in the list; none selected keeps the
    // dialog open with "svplnm2742".
    void OnOK() override;
    void OnNewSetting();
    void OnKillFocusSetting();

    std::string m_strDescription;
    std::string m_strSettingCode;
    // On IDOK its login part names the chosen setting.
    CSessionContext m_context;
    CSettingList m_settings;
    int m_nSettingsExisted = 0;

private:
    std::string DescriptionOf(const std::string& code) const;

    CSettingCombo m_comboSetting;
};

class CNewSettingDlg : public CDialog {
public:
    static constexpr int kMaxCodeLength = 3;
    static constexpr int kMaxDescriptionLength = 30;

    explicit CNewSettingDlg(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    // A code of blanks only counts as empty and keeps the dialog open.
    void OnOK() override;
    void OnKillFocusCode();

    // After IDOK: 1 to 3 characters, upper case.
    std::string m_strSettingCode;
    std::string m_strDescription;
    // Used for the messages only.
    CSessionContext m_context;
};

class CChangeCompanyDlg : public CDialog {
public:
    explicit CChangeCompanyDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    long m_nCompany = 999;
    std::string m_strCompanyText;
    // On IDOK it holds the new company and the setting to use there.
    CSessionContext m_context;
    CSettingPair m_setting;
    CSettingList m_settings;
    int m_nCompanyAtOpening = 0;
};

// Upper case for ASCII letters only; other bytes stay as they are.
std::string AsciiUpper(std::string text);
