#include "session.h"

#include "passwords.h"
#include "privatefiles.h"
#include "records.h"
#include "store.h"

#include <iostream>

namespace erpserver {

using com::Args;
using com::Variant;

namespace {

// A database that others could read is made its owner's alone before it is
// opened, so the -wal and -shm files that the opening makes are too. The
// maintainer learns of it on standard error.
void KeepPrivate(const std::string& path)
{
    const Tightened tightened = MakeDatabasePrivate(path);
    if (!tightened.files.empty())
        std::cerr << "dorvane ERP server: the ERP database " << path
                  << " could be read by other users; it is now readable by its owner only.\n";
    if (!tightened.failure.empty())
        std::cerr << "dorvane ERP server: " << tightened.failure << "\n";
}

}  // namespace

CErpSession::CErpSession()
{
    using namespace com;
    defineMethod(1, {VT_BSTR, VT_I4, VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR, VT_I4, VT_BSTR}, VT_BOOL,
                 [this](const Args& a) { return Variant::Bool(login(a)); });
    defineMethod(2, {}, VT_BOOL, [this](const Args&) {
        if (isLoggedIn())
            m_open = true;
        return Variant::Bool(m_open);
    });
    defineMethod(3, {}, VT_BOOL, [this](const Args&) { return Variant::Bool(logout()); });
}

CErpSession::~CErpSession() = default;

bool CErpSession::login(const Args& a)
{
    // A new login ends the one before, whatever its outcome.
    logout();
    const std::string& host = a[0].bstr();
    const std::string& userName = a[2].bstr();
    // The password is read where the caller keeps it and never copied here.
    const std::string& password = a[3].bstr();
    const std::string& environment = a[4].bstr();
    const std::string& runtimeProgram = a[5].bstr();
    const std::string& commandLine = a[6].bstr();
    // Arguments 2 and 8 (I4) and 9 (BSTR) are accepted as sent.

    if (commandLine != kSessionCommandLine)
        return false;
    try {
        const std::string path = DefaultDatabasePath();
        KeepPrivate(path);
        auto store = std::make_shared<Store>(path, Store::OpenMode::ExistingOnly);
        const auto settings = LoadServerSettings(*store);
        if (!settings || settings->host != host || settings->runtimeProgram != runtimeProgram ||
            settings->environment != environment)
            return false;
        const auto user = FindUser(*store, userName);
        if (!user) {
            VerifyAgainstDummyHash(password);
            return false;
        }
        if (!VerifyPassword(password, user->passwordHash))
            return false;
        // A database that cannot be written would refuse every save: the
        // login is refused at once. One that other writers hold just now
        // is no reason to refuse it.
        try {
            store->requireWritable();
        } catch (const StoreError& e) {
            if (e.cause() != StoreError::Cause::Busy)
                throw;
        }
        m_store = std::move(store);
        m_userId = user->id;
        m_userName = user->name;
        ++m_loginSerial;
        return true;
    } catch (const StoreError& e) {
        // A database that is missing, damaged, too new or cannot be written
        // fails the login with the reason, for the planner.
        throw com::ComError(com::E_ACCESSDENIED, e.reason());
    }
}

bool CErpSession::logout()
{
    const bool wasLoggedIn = isLoggedIn();
    m_store.reset();
    m_userId = 0;
    m_userName.clear();
    m_open = false;
    return wasLoggedIn;
}

}  // namespace erpserver
