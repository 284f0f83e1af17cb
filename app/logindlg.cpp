/*
 * Asks for the ERP login and checks each field as it is left. Values travel from the controls
 * through DoDataExchange into the members, and DestroyWindow copies those into m_loginInfo, which
 * the caller reads once the dialog has closed. m_nOnlyField narrows an exchange to one control,
 * and m_nGuard silences the checks while a rejection is being shown. A second, small dialog only
 * tells the planner that the connection is being made.
 */
#include "app/logindlg.h"

#include "app/messagehelper.h"
#include "model/conversions.h"
#include "model/loginsettings.h"
#include "platform/afx/ddx.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/strings.h"
#include "platform/com/secret.h"
#include "res/resource.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kMaxTextLength = 256;


}  // namespace

CLoginDlg::CLoginDlg(CWnd* pParent) : CDialog(IDD_LOGIN, pParent), m_loginInfo("", "", "", "", 0)
{
    MapControl(IDC_LOGIN_RUNTIME, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidateRuntime); });
    MapControl(IDC_LOGIN_HOST, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidateHost); });
    MapControl(IDC_LOGIN_COMPANY, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidateCompany); });
    MapControl(IDC_LOGIN_USERNAME, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidateUserName); });
    MapControl(IDC_LOGIN_PASSWORD, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidatePassword); });
    MapControl(IDC_LOGIN_ENVIRONMENT, EN_KILLFOCUS, [this] { OnFieldLeft(&CLoginDlg::ValidateEnvironment); });
}

void CLoginDlg::OnFieldLeft(bool (CLoginDlg::*check)())
{
    // Cancel closes the dialog without looking at the fields: neither the
    // focus going to the Cancel button nor the dialog closing on Esc checks
    // the field being left.
    if (m_bCancelling) {
        return;
    }
    QWidget* cancel = GetControl(IDCANCEL);
    if (cancel != nullptr && QApplication::focusWidget() == cancel) {
        return;
    }
    (this->*check)();
}

void CLoginDlg::OnCancel()
{
    // Must come before the base call: closing takes the focus from a field, which would otherwise
    // run its check.
    m_bCancelling = true;
    CDialog::OnCancel();
}

CLoginDlg::~CLoginDlg()
{
    // Both copies of the password end here, so a caller has to take the login data while the
    // dialog object still lives.
    com::WipeString(m_strPassword);
    m_loginInfo.ClearPassword();
}

BOOL CLoginDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IniReadLoginSettings(kLoginSettingsFileName, &m_loginInfo);
    m_strHost = m_loginInfo.GetHost();
    m_strRuntime = m_loginInfo.GetRuntime();
    m_nCompany = m_loginInfo.GetCompany();
    m_strUserName = m_loginInfo.GetUserName();
    m_strPassword.assign(m_loginInfo.GetPasswordBuffer());
    m_strEnvironment = m_loginInfo.GetEnvironment();
    // A company of 0 or less would fail ValidateCompany, so 999, the upper limit of the exchange,
    // takes its place; a stored 12 stays 12.
    if (m_nCompany <= 0) {
        m_nCompany = 999;
    }
    // A rejected field falls back to these values. The password has no such copy.
    m_strAcceptedHost = m_strHost;
    m_strAcceptedRuntime = m_strRuntime;
    m_nAcceptedCompany = static_cast<int>(m_nCompany);
    m_strAcceptedUserName = m_strUserName;
    m_strAcceptedEnvironment = m_strEnvironment;
    // Runs with m_nOnlyField at 0, so all six controls are filled.
    UpdateData(FALSE);
    m_nGuard = 0;
    return TRUE;
}

void CLoginDlg::ExchangeOne(CDataExchange* pDX, int nID)
{
    switch (nID) {
    case IDC_LOGIN_USERNAME: DDX_Text(pDX, IDC_LOGIN_USERNAME, m_strUserName); break;
    case IDC_LOGIN_PASSWORD:
        // The text read replaces the one before: that one is wiped first.
        if (pDX->m_bSaveAndValidate) {
            com::WipeString(m_strPassword);
        }
        DDX_Text(pDX, IDC_LOGIN_PASSWORD, m_strPassword);
        break;
    case IDC_LOGIN_HOST:
        DDX_Text(pDX, IDC_LOGIN_HOST, m_strHost);
        // 256 characters pass and 257 are refused, which makes UpdateData, and with it
        // ExchangeField, answer false.
        DDV_MaxChars(pDX, m_strHost, kMaxTextLength);
        break;
    case IDC_LOGIN_ENVIRONMENT: DDX_Text(pDX, IDC_LOGIN_ENVIRONMENT, m_strEnvironment); break;
    case IDC_LOGIN_RUNTIME:
        DDX_Text(pDX, IDC_LOGIN_RUNTIME, m_strRuntime);
        DDV_MaxChars(pDX, m_strRuntime, kMaxTextLength);
        break;
    case IDC_LOGIN_COMPANY:
        DDX_Text(pDX, IDC_LOGIN_COMPANY, m_nCompany);
        // 1 and 999 pass; 0 and 1000 are refused.
        DDV_MinMaxLong(pDX, m_nCompany, 1, 999);
        break;
    default: break;
    }
}

void CLoginDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // UpdateData has no argument for a field, so the id reaches this method through the member.
    if (m_nOnlyField != 0) {
        ExchangeOne(pDX, m_nOnlyField);
        return;
    }
    for (int id : {IDC_LOGIN_USERNAME, IDC_LOGIN_PASSWORD, IDC_LOGIN_HOST, IDC_LOGIN_ENVIRONMENT, IDC_LOGIN_RUNTIME,
                   IDC_LOGIN_COMPANY}) {
        ExchangeOne(pDX, id);
    }
}

bool CLoginDlg::ExchangeField(int nID)
{
    // One field alone, so a bad value in another field cannot throw away
    // the one being checked.
    m_nOnlyField = nID;
    const BOOL ok = UpdateData(TRUE);
    // Left set, it would limit the next full exchange to this one field.
    m_nOnlyField = 0;
    return ok != FALSE;
}

void CLoginDlg::Reject(int nID, UINT nMessage, const std::function<void()>& restore)
{
    // The message box and setFocus both move the focus, and a field losing it would start its own
    // check. With the guard up these nested checks answer true at once, so one mistake gives one
    // rejection. It comes down only after the focus is back in place.
    m_nGuard = 1;
    MessageBox(LoadString(nMessage), LoadString(IDS_ERROR_CAPTION), MB_OK | MB_ICONSTOP);
    // The member has to be restored before UpdateData(FALSE), which copies it into the control.
    restore();
    // Only this field is shown again: what was typed elsewhere stays.
    m_nOnlyField = nID;
    UpdateData(FALSE);
    m_nOnlyField = 0;
    if (QWidget* control = GetControl(nID)) {
        control->setFocus(Qt::OtherFocusReason);
    }
    m_nGuard = 0;
}

bool CLoginDlg::ValidateText(int nID, std::string& field, const std::string& accepted, UINT nMessage)
{
    if (m_nGuard != 0) {
        return true;
    }
    // The exchange goes first because it brings the typed text into the field. Three spaces are
    // trimmed to nothing and rejected, while a refused exchange is rejected whatever the text.
    if (ExchangeField(nID) && !TrimRight(field).empty()) {
        return true;
    }
    // Capturing by reference works because Reject calls the function before it returns.
    Reject(nID, nMessage, [&field, &accepted] { field = accepted; });
    return false;
}

bool CLoginDlg::ValidateRuntime()
{
    return ValidateText(IDC_LOGIN_RUNTIME, m_strRuntime, m_strAcceptedRuntime, IDS_NO_VRUNNER);
}

bool CLoginDlg::ValidateHost()
{
    return ValidateText(IDC_LOGIN_HOST, m_strHost, m_strAcceptedHost, IDS_NO_HOST);
}

bool CLoginDlg::ValidateUserName()
{
    return ValidateText(IDC_LOGIN_USERNAME, m_strUserName, m_strAcceptedUserName, IDS_NO_USERNAME);
}

bool CLoginDlg::ValidateEnvironment()
{
    return ValidateText(IDC_LOGIN_ENVIRONMENT, m_strEnvironment, m_strAcceptedEnvironment, IDS_NO_VRE);
}

bool CLoginDlg::ValidatePassword()
{
    if (m_nGuard != 0) {
        return true;
    }
    if (ExchangeField(IDC_LOGIN_PASSWORD) && !TrimRight(m_strPassword).empty()) {
        return true;
    }
    // With no earlier password to return to, the field is emptied and must be typed again.
    Reject(IDC_LOGIN_PASSWORD, IDS_NO_PASSWORD, [this] { com::WipeString(m_strPassword); });
    return false;
}

bool CLoginDlg::ValidateCompany()
{
    if (m_nGuard != 0) {
        return true;
    }
    if (ExchangeField(IDC_LOGIN_COMPANY) && m_nCompany > 0) {
        return true;
    }
    // With 1000 typed, the refused number may already be in m_nCompany, so it is put back before
    // the control is shown again.
    Reject(IDC_LOGIN_COMPANY, IDS_COMPANY_NOT_ALLOWED, [this] { m_nCompany = m_nAcceptedCompany; });
    return false;
}

void CLoginDlg::OnOK()
{
    // Enter or a pressed OK leaves no field, so the checks run here, in tab
    // order; the first field that fails keeps the dialog open.
    if (!ValidateUserName() || !ValidatePassword() || !ValidateHost() || !ValidateEnvironment() || !ValidateRuntime() ||
        !ValidateCompany()) {
        return;
    }
    CDialog::OnOK();
}

BOOL CLoginDlg::DestroyWindow()
{
    // Copies the members, not the controls, so a text that was never exchanged does not get in.
    // The password member is wiped once handed over; the copy in m_loginInfo stays until the
    // destructor or ClearPassword.
    m_loginInfo.SetHost(m_strHost);
    m_loginInfo.SetRuntime(m_strRuntime);
    m_loginInfo.SetCompany(static_cast<int>(m_nCompany));
    m_loginInfo.SetUserName(m_strUserName);
    m_loginInfo.SetPassword(std::string_view(m_strPassword));
    m_loginInfo.SetEnvironment(m_strEnvironment);
    com::WipeString(m_strPassword);
    return CDialog::DestroyWindow();
}

// ---------------------------------------------------------------------------

CConnectDlg::CConnectDlg() : CDialog(IDD_CONNECT) {}

BOOL CConnectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A caption, but no system menu: the window cannot be closed.
    if (QWidget* widget = GetSafeHwnd()) {
        // Qt hides a widget when its window flags are set, so this belongs here, before the window
        // is first shown.
        widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    return TRUE;
}
