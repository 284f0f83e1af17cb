// The login session: checks a user's credentials and the server's accepted
// host, runtime program and environment against the store, and keeps the
// store open for the framework objects attached to it.
#pragma once

#include "platform/com/com.h"

#include <memory>
#include <string>

namespace erpserver {

class Store;

// Login (1): BSTR host, I4, BSTR user, BSTR password, BSTR environment,
//            BSTR runtime program, BSTR session command line, I4, BSTR -> BOOL
// Open (2) -> BOOL, Logout (3) -> BOOL
class CErpSession : public com::DispatchObject {
public:
    // The only command line a session accepts at login.
    static constexpr const char* kSessionCommandLine = "-set VAPI_SERVER=1 -nodebug ovxgatewayd";

    CErpSession();
    ~CErpSession() override;

    bool isLoggedIn() const { return m_store != nullptr; }
    bool isOpen() const { return isLoggedIn() && m_open; }

    // Valid while logged in.
    std::shared_ptr<Store> store() const { return m_store; }
    int userId() const { return m_userId; }
    const std::string& userName() const { return m_userName; }
    // Changes with every successful login, so that an attached framework
    // notices when the session now belongs to another login.
    unsigned loginSerial() const { return m_loginSerial; }

private:
    bool login(const com::Args& args);
    bool logout();

    std::shared_ptr<Store> m_store;
    int m_userId = 0;
    std::string m_userName;
    bool m_open = false;
    unsigned m_loginSerial = 0;
};

}  // namespace erpserver
