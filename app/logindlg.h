// The login dialog that asks for the ERP login before the main window
// exists, and the small window shown while the connection is made.
#pragma once

#include "model/sessioncontext.h"
#include "platform/afx/dialog.h"

#include <functional>
#include <string>

class CLoginDlg : public CDialog {
public:
    explicit CLoginDlg(CWnd* pParent = nullptr);
    ~CLoginDlg() override;

    // After IDOK: host, runtime program, company, user name, password and
    // environment from the fields; the setting code as the settings file
    // gave it; the setting description empty.
    const CLoginInfo& GetLoginInfo() const { return m_loginInfo; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Closes the dialog without checking any field.
    void OnCancel() override;
    // Copies the fields into the login data before the window goes.
    BOOL DestroyWindow() override;

    // The checks run as a field is left; each answers whether the field was
    // accepted. A rejected field shows its message, gets its last accepted
    // value back (the password is emptied) and takes the focus again.
    bool ValidateRuntime();
    bool ValidateHost();
    bool ValidateCompany();
    bool ValidateUserName();
    bool ValidatePassword();
    bool ValidateEnvironment();

    std::string m_strRuntime;
    std::string m_strHost;
    long m_nCompany = 999;
    std::string m_strEnvironment;
    std::string m_strPassword;
    std::string m_strUserName;

private:
    // Exchanges one field from its control (with its limits); false when the
    // framework refused the value (its message has been shown).
    bool ExchangeField(int nID);
    void ExchangeOne(CDataExchange* pDX, int nID);
    bool ValidateText(int nID, std::string& field, const std::string& accepted, UINT nMessage);
    void Reject(int nID, UINT nMessage, const std::function<void()>& restore);
    // Runs a field's check as the field is left, unless the planner is
    // cancelling the dialog.
    void OnFieldLeft(bool (CLoginDlg::*check)());

    std::string m_strAcceptedRuntime;
    std::string m_strAcceptedHost;
    int m_nAcceptedCompany = 999;
    std::string m_strAcceptedUserName;
    std::string m_strAcceptedEnvironment;
    CLoginInfo m_loginInfo;
    int m_nGuard = 0;
    bool m_bCancelling = false;
    int m_nOnlyField = 0;  // the one field an exchange covers, 0 for all
};

// "Connecting to the Vesk Server....", modeless, while the login runs.
class CConnectDlg : public CDialog {
public:
    CConnectDlg();
    BOOL OnInitDialog() override;
};
