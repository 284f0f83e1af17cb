/*
 * Dispatches automation calls for one attached session. Invoke picks how the store is held for a
 * call, the base class runs the handler, and beforeCall turns away everything but an attach while
 * no login is attached. Handlers come back here for the store, the user, kept list totals and
 * answers read ahead, and a new attach drops all of that state.
 */
#include "framework.h"

#include "session.h"
#include "store.h"

namespace erpserver {

using com::Args;
using com::Variant;

namespace {
constexpr com::DISPID kAttach = 1;
}

CErpFramework::CErpFramework()
{
    defineMethod(kAttach, {com::VT_DISPATCH}, com::VT_BOOL,
                 [this](const Args& a) { return Variant::Bool(attach(a[0].dispatch())); });
    registerCompanyMethods(*this);
    registerMessageMethods(*this);
    registerSettingMethods(*this);
    registerReferenceMethods(*this);
    registerBoardMethods(*this);
    registerCheckMethods(*this);
    registerSaveMethods(*this);
    registerReleaseMethods(*this);
}

CErpFramework::~CErpFramework() = default;

com::HRESULT CErpFramework::Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result)
{
    if (!isAttached())
        return DispatchObject::Invoke(id, args, resultType, result);
    // The call keeps its own reference: the store stays for the whole call.
    const std::shared_ptr<Store> store = m_session->store();
    // An id in neither set counts as a plain read. Declared after `store`, so it ends before that
    // reference is released.
    const Store::Call call(*store, m_writes.contains(id)       ? Store::Call::Kind::Writes
                                   : m_readsAhead.contains(id) ? Store::Call::Kind::ReadsAhead
                                                               : Store::Call::Kind::Reads);
    return DispatchObject::Invoke(id, args, resultType, result);
}

bool CErpFramework::attach(const com::Ptr<com::IDispatch>& session)
{
    // A new attach starts afresh: no session and no company until it succeeds.
    m_session = nullptr;
    m_company.reset();
    m_listCounts.clear();
    m_readAhead = {};
    // A null pointer or an object of another class gives null here, and the attach answers false.
    auto* ours = dynamic_cast<CErpSession*>(session.get());
    if (!ours || !ours->isOpen())
        return false;
    m_session = com::Ptr<CErpSession>(ours);
    // Ties the attach to this login: once the session's serial differs, isAttached() is false even
    // if the session is open.
    m_loginSerial = ours->loginSerial();
    return true;
}

bool CErpFramework::isAttached() const
{
    return m_session && m_session->isOpen() && m_session->loginSerial() == m_loginSerial;
}

void CErpFramework::beforeCall(com::DISPID id)
{
    if (id != kAttach && !isAttached())
        throw com::ComError(com::E_ACCESSDENIED);
}

int CErpFramework::listCount(com::DISPID list, bool firstPage, std::string filter, const std::function<int()>& count)
{
    const auto kept = m_listCounts.find(list);
    // A first page counts afresh even with the same filter, as does a later page whose filter
    // differs from the kept one.
    if (!firstPage && kept != m_listCounts.end() && kept->second.filter == filter)
        return kept->second.total;
    const int total = count();
    m_listCounts.insert_or_assign(list, ListCount{std::move(filter), total});
    return total;
}

std::optional<std::string> CErpFramework::takeReadAhead(com::DISPID method, int company, const std::string& key)
{
    ReadAhead& r = m_readAhead;
    if (r.answers.empty() || r.method != method)
        return std::nullopt;
    // A read of 0 means the list ran outside a shared read, so its answers are dropped.
    if (r.read == 0 || r.read != store()->sharedRead() || r.company != company) {
        r = {};
        return std::nullopt;
    }
    // Another key leaves the position alone, so the expected one can still be answered later.
    if (r.next >= r.answers.size() || r.answers[r.next].first != key)
        return std::nullopt;
    std::string answer = std::move(r.answers[r.next].second);
    // With keys 100 and 101, taking 100 moves `next` to 1; taking 101 makes it 2, the size, and
    // clears everything.
    if (++r.next == r.answers.size())
        r = {};
    return answer;
}

std::shared_ptr<Store> CErpFramework::store() const
{
    if (!isAttached())
        throw com::ComError(com::E_ACCESSDENIED);
    return m_session->store();
}

int CErpFramework::userId() const
{
    if (!isAttached())
        throw com::ComError(com::E_ACCESSDENIED);
    return m_session->userId();
}

}  // namespace erpserver
