#include "erpconnection.h"

#include "erp/erpcall.h"
#include "erp/erpclsid.h"
#include "erp/erpui.h"
#include "platform/com/secret.h"

#include <algorithm>

using namespace dorvane;

com::Ptr<com::IDispatch> g_erpSession;
com::Ptr<com::IDispatch> g_erpFramework;

namespace {

// Session and framework methods outside the framework's queries.
constexpr com::DISPID kLogin = 1;
constexpr com::DISPID kOpen = 2;
constexpr com::DISPID kLogout = 3;
constexpr com::DISPID kAttach = 1;
constexpr com::DISPID kSetCompany = 120;
constexpr com::DISPID kGetMessage = 58;
constexpr com::DISPID kGetBoardNumbers = 56;

constexpr const char* kSessionCommandLine = "-set VAPI_SERVER=1 -nodebug ovxgatewayd";

// A login, open or attach that answers false counts as a failed connection.
void RequireTrue(const com::Variant& answer)
{
    if (!answer.boolean())
        throw com::ComError(com::E_ACCESSDENIED);
}

// Overwrites a text argument in place before it is released, so the
// password does not linger in freed memory.
void Wipe(com::Variant& arg)
{
    if (arg.type() == com::VT_BSTR) {
        com::WipeString(const_cast<std::string&>(arg.bstr()));
    }
    arg = com::Variant();
}

// Clears the password of a login part on every way out of a scope.
class PasswordClearer {
public:
    explicit PasswordClearer(CLoginInfo& login) : m_login(login) {}
    ~PasswordClearer() { m_login.ClearPassword(); }
    PasswordClearer(const PasswordClearer&) = delete;
    PasswordClearer& operator=(const PasswordClearer&) = delete;

private:
    CLoginInfo& m_login;
};

void Login(CLoginInfo& login)
{
    PasswordClearer clearer(login);
    com::Args args{com::Variant::BStr(login.GetHostBuffer()),
                   com::Variant::I4(512),
                   com::Variant::BStr(login.GetUserNameBuffer()),
                   com::Variant::BStr(login.GetPasswordBuffer()),
                   com::Variant::BStr(login.GetEnvironmentBuffer()),
                   com::Variant::BStr(login.GetRuntimeBuffer()),
                   com::Variant::BStr(kSessionCommandLine),
                   com::Variant::I4(2),
                   com::Variant::BStr("")};
    com::Variant answer;
    try {
        answer = com::Call(g_erpSession.get(), kLogin, args, com::VT_BOOL);
    } catch (...) {
        Wipe(args[3]);
        throw;
    }
    Wipe(args[3]);
    RequireTrue(answer);
}

// Logs the session off (when asked), releases both objects and balances the
// connection's CoInitialize. Lets no failure escape.
void LogOffAndRelease(bool logOff)
{
    if (logOff) {
        try {
            com::Call(g_erpSession.get(), kLogout, {}, com::VT_BOOL);
        } catch (...) {
            // Logging off a session that is gone or failing changes nothing here.
        }
    }
    g_erpSession = nullptr;
    g_erpFramework = nullptr;
    com::CoUninitialize();
}

}  // namespace

bool dorvane::InitializeAutomation()
{
    return com::Succeeded(com::CoInitialize(nullptr));
}

void dorvane::UninitializeAutomation()
{
    com::CoUninitialize();
}

int ErpConnect(CSessionContext context)
{
    return ConnectWithLogin(context.m_loginInfo);
}

int dorvane::ConnectWithLogin(CLoginInfo& login)
{
    com::CoInitialize(nullptr);
    bool loggedIn = false;
    std::string reason;
    try {
        g_erpSession = nullptr;
        g_erpSession = CreateErpObject(dorvane::erpclass::Session);
        Login(login);
        loggedIn = true;
        RequireTrue(com::Call(g_erpSession.get(), kOpen, {}, com::VT_BOOL));
        g_erpFramework = nullptr;
        g_erpFramework = CreateErpObject(dorvane::erpclass::Framework);
        RequireTrue(com::Call(g_erpFramework.get(), kAttach, {com::Variant::Dispatch(g_erpSession)}, com::VT_BOOL));
        return 1;
    } catch (const com::ComError& e) {
        // The server's reason, where it gives one (a database that cannot
        // be written); no argument of the login goes into the message.
        reason = e.description();
    } catch (...) {
        // Any other failure ends the same way.
    }
    login.ClearPassword();
    // Nothing of a failed connection stays behind: a session that logged in
    // is logged off again, and this call's initialisation is balanced.
    LogOffAndRelease(loggedIn);
    dorvane::ShowGatewayMessage(
        reason.empty() ? "Not connected to framework" : "Not connected to framework\n\n" + reason, "Login");
    return 0;
}

void ErpDisconnect()
{
    LogOffAndRelease(true);
}

int ErpSetCompany(CSessionContext /*context*/, int company)
{
    CallFrame frame;  // no company call of its own
    return RunCall(frame, [&] { return Invoke(kSetCompany, {I4Arg(company)}); });
}

int ErpGetMessage(CSessionContext context, std::string code, int kind, std::string* text, std::string* caption)
{
    return RunCall(context, [&] {
        TextHolder textHolder;
        TextHolder captionHolder;
        if (Invoke(kGetMessage, {code, I4Arg(kind), textHolder, captionHolder}) == 0)
            return 0;
        std::string newText = textHolder.GetText();
        std::string newCaption = captionHolder.GetText();
        if (text)
            *text = std::move(newText);
        if (caption)
            *caption = std::move(newCaption);
        return 1;
    });
}

void ErpGetBoardNumbers(std::int32_t* first, std::int32_t* second)
{
    CallFrame frame;
    frame.waitCursor = false;
    RunCall(frame, [&] {
        NumberHolder a;
        NumberHolder b;
        Invoke(kGetBoardNumbers, {a, b});
        const std::int32_t valueA = a.GetValue();
        const std::int32_t valueB = b.GetValue();
        if (first)  // 32-bit wrap-around, as the control's property takes it
            *first = static_cast<std::int32_t>(static_cast<std::uint32_t>(valueA) - 1u);
        if (second)
            *second = valueB;
        return 1;
    });
}
