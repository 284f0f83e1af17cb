// The call frame that every gateway operation runs in, and the paging loop
// of the list operations.
//
// An operation is a few lines inside ErpRun:
//
//     int ErpDeleteSomething(CSessionContext ctx, const CSomeRecord& r, std::string* error)
//     {
//         return ErpRun(ctx, [&] {
//             ErpTextHolder text;                          // created now, released on return
//             if (ErpInvoke(40, {r.GetField(0), ErpNumberText(r.GetField(2)), text}) != 0)
//                 return 1;
//             *error = text.GetText();
//             return 0;
//         });
//     }
//
// ErpRun shows the wait cursor, sends the context's company, runs the body
// and turns every failure into 0: a failed call, a holder that cannot be
// created (so the method is not called), a null framework (E_POINTER), an
// allocation failure. Whatever the body stored before the failure stays.
#pragma once

#include "erp/erpui.h"
#include "model/sessioncontext.h"
#include "model/types.h"
#include "platform/com/com.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Creates an object of an ERP class: CoCreateInstance (no aggregation,
// in-process server, handler and local server, IUnknown), OleRun, then
// IDispatch; the IUnknown is released. Throws ComError on any failure.
com::Ptr<com::IDispatch> ErpCreateObject(const char* clsid);

// ---------------------------------------------------------------------------
// Holders: result objects created for one operation. Each constructor
// creates its object at once and throws ComError when it cannot; the object
// is released with the holder.

class ErpHolder {
public:
    com::IDispatch* get() const { return m_object.get(); }
    const com::Ptr<com::IDispatch>& object() const { return m_object; }

protected:
    explicit ErpHolder(const char* clsid) : m_object(ErpCreateObject(clsid)) {}
    com::Ptr<com::IDispatch> m_object;
};

class ErpTextHolder : public ErpHolder {
public:
    ErpTextHolder();
    // The text the method put there (GetText, DISPID 3).
    std::string GetText() const;
    // Hands a text to the method (SetText, DISPID 1); the answer is not examined.
    void SetText(const std::string& text) const;
};

class ErpNumberHolder : public ErpHolder {
public:
    ErpNumberHolder();
    // The number the method put there (GetValue, DISPID 3).
    std::int32_t GetValue() const;
};

// Passed to a method and never read.
class ErpAuxHolder : public ErpHolder {
public:
    ErpAuxHolder();
};

// ---------------------------------------------------------------------------
// Arguments. Texts and holders convert implicitly; every number says which
// form it takes, so a text can never slip through as a number or back.

class ErpArg {
public:
    ErpArg(const std::string& text) : m_value(com::Variant::BStr(text)) {}
    ErpArg(const char* text) : m_value(com::Variant::BStr(text ? text : "")) {}
    ErpArg(const ErpHolder& holder) : m_value(com::Variant::Dispatch(holder.object())) {}
    explicit ErpArg(com::Variant value) : m_value(std::move(value)) {}
    ErpArg(int) = delete;
    ErpArg(bool) = delete;

    const com::Variant& value() const { return m_value; }
    friend bool operator==(const ErpArg& a, const ErpArg& b) { return a.m_value == b.m_value; }

private:
    com::Variant m_value;
};

// A 32-bit number as it stands.
inline ErpArg ErpI4(std::int32_t n)
{
    return ErpArg(com::Variant::I4(n));
}
// A number kept as text: the value of its leading digits (sign first; none give 0).
ErpArg ErpNumberText(const std::string& text);
// A date-time: seconds since 1 January 1970, in 32 bits.
inline ErpArg ErpTime(time32_t t)
{
    return ErpI4(t);
}
// A status flag: 1 when set, else 0.
inline ErpArg ErpFlag(int flag)
{
    return ErpI4(flag != 0 ? 1 : 0);
}

// Calls a framework method by DISPID and answers its I4 result. Throws
// ComError on a failed call, E_POINTER when there is no framework object.
std::int32_t ErpInvoke(com::DISPID method, const std::vector<ErpArg>& args);

// A single-record read: calls `method` with the record's key arguments and
// a new answer holder last, then parses the answer into `record`. An empty
// answer holds no record and leaves `record` as it was; the method's I4
// result is not examined. Failures are thrown.
template <class Record> void ErpReadRecord(com::DISPID method, std::vector<ErpArg> keys, Record& record)
{
    ErpTextHolder answer;
    keys.emplace_back(answer);
    ErpInvoke(method, keys);
    const std::string text = answer.GetText();
    if (!text.empty())
        record.Parse(text.c_str());
}

// ---------------------------------------------------------------------------
// Answers

// The records of an answer text, split at byte 0x01; empty records vanish.
std::vector<std::string> ErpRecords(const std::string& answer);
// The fields of one record or one-record answer, split at 0x01 and 0x02
// alike; an empty field keeps its place, and one separator closing the text
// opens no further field.
std::vector<std::string> ErpFields(const std::string& record);

// ---------------------------------------------------------------------------
// The frame

struct ErpFrame {
    // When set, its company is sent first (ErpSetCompany, answer ignored).
    const CSessionContext* context = nullptr;
    bool waitCursor = true;
    // The result after a failure, and what to do then (e.g. set an error text).
    int failureResult = 0;
    std::function<void()> onFailure;
};

namespace erpcall_detail {
void SendCompany(const CSessionContext& context);
void Failed(const ErpFrame& frame) noexcept;
}  // namespace erpcall_detail

// Runs body (int()) in the frame; see the top of this file.
template <class Body> int ErpRun(const ErpFrame& frame, Body&& body) noexcept
{
    CErpWaitCursor wait(frame.waitCursor);
    try {
        if (frame.context)
            erpcall_detail::SendCompany(*frame.context);
        return body();
    } catch (...) {
        // com::ComError, std::exception (allocation) and anything else alike.
    }
    erpcall_detail::Failed(frame);
    return frame.failureResult;
}

// The usual frame: wait cursor, the context's company, 0 after a failure.
template <class Body> int ErpRun(const CSessionContext& context, Body&& body) noexcept
{
    ErpFrame frame;
    frame.context = &context;
    return ErpRun(frame, std::forward<Body>(body));
}

// The usual frame for a load whose list is emptied first. The one rule of
// every such load: the list is emptied before anything of the load can fail
// (a holder, a call, the company), so whatever fails, it holds exactly the
// items added before the failure.
template <class List, class Body> int ErpRunList(const CSessionContext& context, List* list, Body&& body) noexcept
{
    list->RemoveAll();
    return ErpRun(context, std::forward<Body>(body));
}

// ---------------------------------------------------------------------------
// The paging loop of list operations

// A restart key of one or more parts: texts as BSTR, numbers as I4.
using ErpKey = std::vector<ErpArg>;

struct ErpPage {
    com::DISPID method = 0;
    // The restart key before the first round ("" for texts, ErpI4(0) for numbers).
    ErpKey key;
    // The method's own arguments, after the first-call flag and the key.
    std::vector<ErpArg> args;
    // The holder that carries the records and the one that reports more;
    // both must live as long as the loop.
    const ErpTextHolder* answer = nullptr;
    const ErpNumberHolder* more = nullptr;
    // When set, receives the method's I4 answer after every round.
    std::int32_t* lastAnswer = nullptr;
};

// Calls the method with first-call flag, key and args while it is the first
// round or more records are reported. onRecord handles one record text (its
// parse, detail calls and insertion) and answers that record's restart key,
// which the next round sends, or no key to stop the list with 0 at once.
// Answers 1 at the end of the list, and 0 when more are reported but a round
// brought no record or did not move the key (the ERP would answer the same
// again). Failures are thrown.
int ErpPaging(ErpPage& page, const std::function<std::optional<ErpKey>(const std::string& record)>& onRecord);

enum class ErpInsert { Head, Tail };

struct ErpListOptions {
    ErpInsert insert = ErpInsert::Tail;
};

// The paging loop into a list of records (AddHead, AddTail), which the
// operation has emptied itself where it must (ErpRunList). Each
// listed item starts from a fresh record, so nothing of the previous item
// survives in it: parse(record&, text) reads the record text, keyOf(record)
// gives the restart key from what was listed, and detail(record&) may then
// complete the record with further calls before a copy goes into the list.
// A detail that fails by throwing fails the list; a detail that answers
// false (a full operation that reported its own failure) ends the list with
// 0. Either way that item is not added. In an operation's body:
//
//     ErpTextHolder unread, answer;        (inside ErpRunList)
//     ErpNumberHolder more;
//     ErpPage page{94, {""}, {unread, answer, more}, &answer, &more};
//     return ErpPagedList<CServiceCenterRecord>(
//         page, list, {ErpInsert::Head},
//         [](CServiceCenterRecord& r, const std::string& text) { r.Parse(text.c_str()); },
//         [](const CServiceCenterRecord& r) { return ErpKey{r.GetCode()}; });
template <class Record, class List, class Parse, class KeyOf, class Detail = std::nullptr_t>
int ErpPagedList(ErpPage page, List* list, ErpListOptions options, Parse parse, KeyOf keyOf, Detail detail = nullptr)
{
    return ErpPaging(page, [&](const std::string& text) -> std::optional<ErpKey> {
        Record working{};
        parse(working, text);
        ErpKey key(keyOf(working));
        if constexpr (std::is_same_v<Detail, std::nullptr_t>) {
            // no detail read
        } else if constexpr (std::is_same_v<decltype(detail(working)), bool>) {
            if (!detail(working))
                return std::nullopt;
        } else {
            detail(working);
        }
        if (options.insert == ErpInsert::Head)
            list->AddHead(working);
        else
            list->AddTail(working);
        return key;
    });
}
