// Helpers for driving the ERP server's objects the way the gateway does.
#pragma once

#include "platform/com/com.h"
#include "platform/erpserver/classes.h"
#include "platform/erpserver/session.h"
#include "tests/fixtures/guards.h"

#include <QtTest>

#include <string>

namespace erptest {

using fixtures::EnvironmentGuard;

// Creation as the gateway does it: create for IUnknown, run, ask for IDispatch.
inline com::Ptr<com::IDispatch> Create(const char* clsid)
{
    // The interface arrives as an untyped pointer that already carries a reference. `adopt` takes
    // that reference over without adding another, so every early return below still releases the
    // object.
    void* unknown = nullptr;
    const auto context = com::CLSCTX_INPROC_SERVER | com::CLSCTX_INPROC_HANDLER | com::CLSCTX_LOCAL_SERVER;
    if (com::Failed(com::CoCreateInstance(clsid, nullptr, context, com::IID_IUnknown, &unknown)))
        return nullptr;
    auto object = com::Ptr<com::IUnknown>::adopt(static_cast<com::IUnknown*>(unknown));
    if (com::Failed(com::OleRun(object.get())))
        return nullptr;
    void* dispatch = nullptr;
    if (com::Failed(object->QueryInterface(com::IID_IDispatch, &dispatch)))
        return nullptr;
    // QueryInterface has added a reference of its own, so the result outlives `object`, which is
    // released on return.
    return com::Ptr<com::IDispatch>::adopt(static_cast<com::IDispatch*>(dispatch));
}

// Tests fill this by position, so the order of the fields is part of its use. The command line
// comes last with a default and can be left out.
struct LoginData {
    std::string host;
    std::string user;
    std::string password;
    std::string environment;
    std::string runtimeProgram;
    std::string commandLine = erpserver::CErpSession::kSessionCommandLine;
};

// Nine arguments in the order the session's login expects. `first`, `second` and `last` are
// parameters so that a test can send other values in just those places.
inline com::Args LoginArgs(const LoginData& d, int first = 512, int second = 2, const std::string& last = "")
{
    using com::Variant;
    return {Variant::BStr(d.host),        Variant::I4(first),           Variant::BStr(d.user),
            Variant::BStr(d.password),    Variant::BStr(d.environment), Variant::BStr(d.runtimeProgram),
            Variant::BStr(d.commandLine), Variant::I4(second),          Variant::BStr(last)};
}

inline bool CallBool(const com::Ptr<com::IDispatch>& target, com::DISPID id, const com::Args& args = {})
{
    return com::Call(target.get(), id, args, com::VT_BOOL).boolean();
}

inline int CallI4(const com::Ptr<com::IDispatch>& target, com::DISPID id, const com::Args& args = {})
{
    return com::Call(target.get(), id, args, com::VT_I4).i4();
}

// The result code of a call, for tests that expect a failure.
inline com::HRESULT ResultOf(const com::Ptr<com::IDispatch>& target, com::DISPID id, const com::Args& args,
                             com::VARTYPE resultType = com::VT_I4)
{
    // Calls Invoke itself, because com::Call hands back the value and not the result code.
    com::Variant result;
    return target->Invoke(id, args, resultType, &result);
}

inline std::string HolderText(const com::Ptr<com::IDispatch>& holder)
{
    // Text and number holders are both read through id 3; they differ in the result type asked
    // for.
    return com::Call(holder.get(), 3, {}, com::VT_BSTR).bstr();
}

inline int HolderValue(const com::Ptr<com::IDispatch>& holder)
{
    return CallI4(holder, 3);
}

// A session logged in and opened, or null when the login was refused.
inline com::Ptr<com::IDispatch> OpenSession(const LoginData& d)
{
    // The order matters: id 1 logs in and id 2 then opens the session. The chain stops at the
    // first failure, and a class that cannot be created gives null as well.
    auto session = Create(erpserver::kSessionClass);
    if (!session || !CallBool(session, 1, LoginArgs(d)) || !CallBool(session, 2))
        return nullptr;
    return session;
}

// A framework attached to `session`.
inline com::Ptr<com::IDispatch> AttachedFramework(const com::Ptr<com::IDispatch>& session)
{
    auto framework = Create(erpserver::kFrameworkClass);
    // Id 1 of the framework takes the session object as its only argument.
    if (!framework || !CallBool(framework, 1, {com::Variant::Dispatch(session)}))
        return nullptr;
    return framework;
}

}  // namespace erptest
