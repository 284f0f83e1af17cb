// The framework object that answers every query of an attached, logged-in
// session. Its methods are grouped by area: each area file adds its own with
// a registerXxxMethods function that the constructor calls.
#pragma once

#include "platform/com/com.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace erpserver {

class CErpSession;
class Store;

// Attach (1): DISPATCH session -> BOOL. Every other method fails with
// E_ACCESSDENIED until an attach succeeded.
class CErpFramework : public com::DispatchObject {
public:
    CErpFramework();
    ~CErpFramework() override;

    // Each call holds the attached session's store for its run, so that
    // consecutive reads share a read transaction (see Store).
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override;

    // For the area files: declares one method; the dispatcher checks the
    // argument count and types before `handler` runs.
    void addMethod(com::DISPID id, std::vector<com::VARTYPE> params, com::VARTYPE result, Handler handler)
    {
        defineMethod(id, std::move(params), result, std::move(handler));
    }
    // The same for a method that writes: it reads nothing from a read
    // shared with the calls before it (see Store).
    void addWriteMethod(com::DISPID id, std::vector<com::VARTYPE> params, com::VARTYPE result, Handler handler)
    {
        m_writes.insert(id);
        defineMethod(id, std::move(params), result, std::move(handler));
    }

    // The same for a list method that reads ahead for the calls after it:
    // it reads in a shared read with time left for them (see Store).
    void addReadAheadMethod(com::DISPID id, std::vector<com::VARTYPE> params, com::VARTYPE result, Handler handler)
    {
        m_readsAhead.insert(id);
        defineMethod(id, std::move(params), result, std::move(handler));
    }

    // The context of the attached session; valid inside a method handler.
    std::shared_ptr<Store> store() const;
    int userId() const;

    // The company that SetCompany accepted last, if any.
    std::optional<int> currentCompany() const { return m_company; }
    void setCurrentCompany(int company) { m_company = company; }

    // How many lines the paged list `list` answers in all: worked out by
    // `count` at the first page, and kept for the pages after it that ask
    // with the same `filter`.
    int listCount(com::DISPID list, bool firstPage, std::string filter, const std::function<int()>& count);

    // Answers a list read ahead for the calls of `method` that follow it:
    // keyed texts in the order the caller will ask for them, valid while
    // the store's shared read `read` lasts and the company stays.
    struct ReadAhead {
        com::DISPID method = 0;
        std::uint64_t read = 0;
        int company = 0;
        std::vector<std::pair<std::string, std::string>> answers;
        std::size_t next = 0;
    };
    void setReadAhead(ReadAhead readAhead) { m_readAhead = std::move(readAhead); }
    // The answer read ahead for a call of `method` with `key` when it is
    // the next one and still valid; nothing otherwise (then the caller
    // reads it itself).
    std::optional<std::string> takeReadAhead(com::DISPID method, int company, const std::string& key);

protected:
    void beforeCall(com::DISPID id) override;

private:
    bool attach(const com::Ptr<com::IDispatch>& session);
    bool isAttached() const;

    struct ListCount {
        std::string filter;
        int total;
    };

    com::Ptr<CErpSession> m_session;
    unsigned m_loginSerial = 0;
    std::optional<int> m_company;
    std::map<com::DISPID, ListCount> m_listCounts;
    std::set<com::DISPID> m_writes;
    std::set<com::DISPID> m_readsAhead;
    ReadAhead m_readAhead;
};

// Company check and the company's board numbers.
void registerCompanyMethods(CErpFramework& framework);
// ERP message texts by code.
void registerMessageMethods(CErpFramework& framework);
// Named settings per company and user.
void registerSettingMethods(CErpFramework& framework);
// Status tables, time scale, service procedures, centres, areas, engineers
// and configurations.
void registerReferenceMethods(CErpFramework& framework);
// Orders, activities and planned activities of the board's rows, and the
// single reads.
void registerBoardMethods(CErpFramework& framework);
// The checks of a re-plan and of a release.
void registerCheckMethods(CErpFramework& framework);
// The saves of a re-plan, the hand-over of an order's activities, interrupt
// and proceed.
void registerSaveMethods(CErpFramework& framework);
// The release lists and the releases.
void registerReleaseMethods(CErpFramework& framework);

}  // namespace erpserver
