// The ERP server's dispatch after a real login to a temporary demo
// database: any sequence of framework (and session) calls with any
// arguments, holders among them. A call may fail or refuse; nothing may
// crash or corrupt memory.
#include "fuzzcalls.h"
#include "platform/erpserver/admintool.h"
#include "platform/erpserver/classes.h"
#include "platform/erpserver/session.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Used twice: to create the user in the database and to log in as that user, so both must stay the
// same.
const char* kPassword = "fuzzing passphrase";

// Creates an in-process object, runs it and asks for its dispatch interface; null if one of the
// steps fails. Each adopt takes over the reference the call handed out, so none is counted twice,
// and the returned pointer keeps the object alive after the first one is released.
com::Ptr<com::IDispatch> Create(const char* clsid)
{
    void* unknown = nullptr;
    if (com::Failed(com::CoCreateInstance(clsid, nullptr, com::CLSCTX_INPROC_SERVER, com::IID_IUnknown, &unknown)))
        return nullptr;
    auto object = com::Ptr<com::IUnknown>::adopt(static_cast<com::IUnknown*>(unknown));
    void* dispatch = nullptr;
    if (com::Failed(com::OleRun(object.get())) || com::Failed(object->QueryInterface(com::IID_IDispatch, &dispatch)))
        return nullptr;
    return com::Ptr<com::IDispatch>::adopt(static_cast<com::IDispatch*>(dispatch));
}

// Both objects live across inputs, so what one input changes in them is still there for the next.
com::Ptr<com::IDispatch> g_session;
com::Ptr<com::IDispatch> g_framework;

com::Args LoginArgs()
{
    using com::Variant;
    return {Variant::BStr("localhost"),
            Variant::I4(512),
            Variant::BStr("planner"),
            Variant::BStr(kPassword),
            Variant::BStr("demo"),
            Variant::BStr("erprun"),
            Variant::BStr(erpserver::CErpSession::kSessionCommandLine),
            Variant::I4(2),
            Variant::BStr("")};
}

// Logged in, opened, attached and in company 100 (again, after an input
// that logged off).
void Connect()
{
    // An open session is kept as it is, whatever company an earlier input chose. Only a closed one
    // goes through the four calls below.
    auto* session = dynamic_cast<erpserver::CErpSession*>(g_session.get());
    if (session != nullptr && session->isOpen())
        return;
    com::Variant ignored;
    g_session->Invoke(1, LoginArgs(), com::VT_BOOL, &ignored);
    g_session->Invoke(2, {}, com::VT_BOOL, &ignored);
    g_framework->Invoke(1, {com::Variant::Dispatch(g_session)}, com::VT_BOOL, &ignored);
    g_framework->Invoke(120, {com::Variant::I4(100)}, com::VT_I4, &ignored);
}

com::Variant MakeHolder(fuzz::ByteReader& in)
{
    static const char* kHolders[] = {erpserver::kTextHolderClass, erpserver::kNumberHolderClass,
                                     erpserver::kAuxHolderClass};
    // Picks 0 to 2 create a fresh holder, 3 passes the session itself and 4 a null object. A byte
    // of 12 gives 2, the auxiliary holder; 8 gives 3, the session.
    const int pick = in.u8() % 5;
    if (pick == 3)
        return com::Variant::Dispatch(g_session);
    if (pick == 4)
        return com::Variant::Dispatch(nullptr);
    return com::Variant::Dispatch(Create(kHolders[pick]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A writable array, because mkdtemp puts the real name over the X characters in place.
    char pattern[] = "/tmp/dorvane-fuzz-erp-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr)
        std::abort();
    const std::string database = std::string(folder) + "/erp.sqlite";
    std::istringstream none;
    std::istringstream password(std::string(kPassword) + "\n");
    std::ostringstream out, err;
    // The user is added only if the database was created, since || stops at the first failure. The
    // password reaches the tool as a line of its input stream.
    if (erpserver::RunAdminTool({"--database", database, "init", "--demo", "--now", "2026-03-02"}, none, out, err) !=
            0 ||
        erpserver::RunAdminTool(
            {"--database", database, "user", "add", "planner", "--company", "100", "--company", "200"}, password, out,
            err) != 0)
        std::abort();
    // Set before the classes are registered and the objects created, so the values are in place
    // whenever they are read.
    setenv("DORVANE_ERP_DATABASE", database.c_str(), 1);
    setenv("DORVANE_ERP_PAGE_SIZE", "5", 1);
    com::CoInitialize(nullptr);
    erpserver::RegisterClasses();
    g_session = Create(erpserver::kSessionClass);
    g_framework = Create(erpserver::kFrameworkClass);
    // Connect and the input loop use both pointers without a check, so a failed setup has to end
    // here.
    if (!g_session || !g_framework)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<com::DISPID> kKnown = {
        1,  2,  4,  8,  10,  12,  14,  16,  18,  20,  22,  24,  26,  28,  30,  32,  34,  36,  38,
        40, 42, 44, 48, 50,  52,  54,  56,  58,  72,  74,  76,  78,  80,  82,  84,  86,  88,  90,
        92, 94, 96, 98, 100, 102, 104, 106, 108, 110, 112, 114, 116, 118, 120, 122, 124, 126, 128};
    Connect();
    fuzz::ByteReader in(data, size);
    // At most 16 calls per input, fewer when the bytes run out. If one of them logs off, the rest
    // run against the closed session, as Connect is called only at the start of an input.
    for (int step = 0; step < 16 && !in.atEnd(); ++step) {
        // Mostly the framework; now and then the session (login, open, logout).
        const bool session = in.u8() % 8 == 0;
        fuzz::Call call = fuzz::ReadCall(in, kKnown, MakeHolder);
        com::Variant result;
        (void)(session ? g_session : g_framework)->Invoke(call.id, call.args, call.result, &result);
    }
    return 0;
}
