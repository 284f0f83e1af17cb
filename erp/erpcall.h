// The call frame that every gateway operation runs in, and the paging loop
// of the list operations.
//
// An operation is a few lines inside RunCall, as in the release of an
// activity:
//
//     int ErpReleaseActivity(CSessionContext context, const CActivityRecord& activity,
//                            const std::string& engineerCode, std::string* error)
//     {
//         const auto t = PlannedTimes(activity.Field(A::kPlannedStart), activity.Field(A::kPlannedFinish));
//         if (!t)
//             return 0;
//         return RunCall(context, [&] {
//             TextHolder text;  // created now, released on return
//             if (Invoke(kReleaseActivity, {activity.Field(A::kOrderNumber),
//                                           NumberTextArg(activity.Field(A::kActivityLine)), engineerCode,
//                                           TimeArg(t->start), TimeArg(t->finish), text}) != 0)
//                 return 1;
//             *error = text.GetText();
//             return 0;
//         });
//     }
//
// RunCall shows the wait cursor, sends the context's company, runs the body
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

// The call frame and its pieces are this program's own helpers, apart
// from the gateway's operations.
namespace dorvane {

// Creates an object of an ERP class: CoCreateInstance (no aggregation,
// in-process server, handler and local server, IUnknown), OleRun, then
// IDispatch; the IUnknown is released. Throws ComError on any failure.
com::Ptr<com::IDispatch> CreateErpObject(const char* clsid);

// ---------------------------------------------------------------------------
// Holders: result objects created for one operation. Each constructor
// creates its object at once and throws ComError when it cannot; the object
// is released with the holder.

class Holder {
public:
    com::IDispatch* get() const { return m_object.get(); }
    const com::Ptr<com::IDispatch>& object() const { return m_object; }

protected:
    explicit Holder(const char* clsid) : m_object(CreateErpObject(clsid)) {}
    com::Ptr<com::IDispatch> m_object;
};

class TextHolder : public Holder {
public:
    TextHolder();
    // The text the method put there (GetText, DISPID 3).
    std::string GetText() const;
    // Hands a text to the method (SetText, DISPID 1); the answer is not examined.
    void SetText(const std::string& text) const;
};

class NumberHolder : public Holder {
public:
    NumberHolder();
    // The number the method put there (GetValue, DISPID 3).
    std::int32_t GetValue() const;
};

// Passed to a method and never read.
class AuxHolder : public Holder {
public:
    AuxHolder();
};

// ---------------------------------------------------------------------------
// Arguments. Texts and holders convert implicitly; every number says which
// form it takes, so a text can never slip through as a number or back.

class Arg {
public:
    Arg(const std::string& text) : m_value(com::Variant::BStr(text)) {}
    Arg(const char* text) : m_value(com::Variant::BStr(text ? text : "")) {}
    Arg(const Holder& holder) : m_value(com::Variant::Dispatch(holder.object())) {}
    explicit Arg(com::Variant value) : m_value(std::move(value)) {}
    Arg(int) = delete;
    Arg(bool) = delete;

    const com::Variant& value() const { return m_value; }
    friend bool operator==(const Arg& a, const Arg& b) { return a.m_value == b.m_value; }

private:
    com::Variant m_value;
};

// A 32-bit number as it stands.
inline Arg I4Arg(std::int32_t n)
{
    return Arg(com::Variant::I4(n));
}
// A number kept as text: the value of its leading digits (sign first; none give 0).
Arg NumberTextArg(const std::string& text);
// A date-time: seconds since 1 January 1970, in 32 bits.
inline Arg TimeArg(time32_t t)
{
    return I4Arg(t);
}
// A status flag: 1 when set, else 0.
inline Arg FlagArg(int flag)
{
    return I4Arg(flag != 0 ? 1 : 0);
}

// Calls a framework method by DISPID and answers its I4 result. Throws
// ComError on a failed call, E_POINTER when there is no framework object.
std::int32_t Invoke(com::DISPID method, const std::vector<Arg>& args);

// A single-record read: calls `method` with the record's key arguments and
// a new answer holder last, then parses the answer into `record`. An empty
// answer holds no record and leaves `record` as it was; the method's I4
// result is not examined. Failures are thrown.
template <class Record> void ReadRecord(com::DISPID method, std::vector<Arg> keys, Record& record)
{
    TextHolder answer;
    keys.emplace_back(answer);
    Invoke(method, keys);
    const std::string text = answer.GetText();
    if (!text.empty())
        record.Parse(text.c_str());
}

// ---------------------------------------------------------------------------
// Answers

// The records of an answer text, split at byte 0x01; empty records vanish.
std::vector<std::string> AnswerRecords(const std::string& answer);
// The fields of one record or one-record answer, split at 0x01 and 0x02
// alike; an empty field keeps its place, and one separator closing the text
// opens no further field.
std::vector<std::string> AnswerFields(const std::string& record);

// ---------------------------------------------------------------------------
// The frame

struct CallFrame {
    // When set, its company is sent first (ErpSetCompany, answer ignored).
    const CSessionContext* context = nullptr;
    bool waitCursor = true;
    // The result after a failure, and what to do then (e.g. set an error text).
    int failureResult = 0;
    std::function<void()> onFailure;
};

namespace detail {
void SendCompany(const CSessionContext& context);
void Failed(const CallFrame& frame) noexcept;
void Completed() noexcept;
}  // namespace detail

// Whether the operation that ran last in a call frame ended in a failure of
// the call itself (a failed or thrown call, a holder that could not be made,
// no framework, an allocation failure) rather than in an answer of the ERP.
// A check chain asks this after a 0 to tell a failed call from a refusal.
// Frames nested in a body do not count: the outer frame's end decides.
bool LastCallFailed() noexcept;

// Runs body (int()) in the frame; see the top of this file.
template <class Body> int RunCall(const CallFrame& frame, Body&& body) noexcept
{
    dorvane::WaitCursor wait(frame.waitCursor);
    try {
        if (frame.context)
            detail::SendCompany(*frame.context);
        const int result = body();
        detail::Completed();
        return result;
    } catch (...) {
        // com::ComError, std::exception (allocation) and anything else alike.
    }
    detail::Failed(frame);
    return frame.failureResult;
}

// The usual frame: wait cursor, the context's company, 0 after a failure.
template <class Body> int RunCall(const CSessionContext& context, Body&& body) noexcept
{
    CallFrame frame;
    frame.context = &context;
    return RunCall(frame, std::forward<Body>(body));
}

// The usual frame for a load whose list is emptied first. The one rule of
// every such load: the list is emptied before anything of the load can fail
// (a holder, a call, the company), so whatever fails, it holds exactly the
// items added before the failure.
template <class List, class Body> int RunListCall(const CSessionContext& context, List* list, Body&& body) noexcept
{
    list->RemoveAll();
    return RunCall(context, std::forward<Body>(body));
}

// ---------------------------------------------------------------------------
// The paging loop of list operations

// A restart key of one or more parts: texts as BSTR, numbers as I4.
using PageKey = std::vector<Arg>;

struct Page {
    com::DISPID method = 0;
    // The restart key before the first round ("" for texts, I4Arg(0) for numbers).
    PageKey key;
    // The method's own arguments, after the first-call flag and the key.
    std::vector<Arg> args;
    // The holder that carries the records and the one that reports more;
    // both must live as long as the loop.
    const TextHolder* answer = nullptr;
    const NumberHolder* more = nullptr;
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
int RunPages(Page& page, const std::function<std::optional<PageKey>(const std::string& record)>& onRecord);

enum class Insert { Head, Tail };

struct ListOptions {
    Insert insert = Insert::Tail;
};

// The paging loop into a list of records (AddHead, AddTail), which the
// operation has emptied itself where it must (RunListCall). Each
// listed item starts from a fresh record, so nothing of the previous item
// survives in it: parse(record&, text) reads the record text, keyOf(record)
// gives the restart key from what was listed, and detail(record&) may then
// complete the record with further calls before it goes into the list whole.
// A detail that fails by throwing fails the list; a detail that answers
// false (a full operation that reported its own failure) ends the list with
// 0. Either way that item is not added. In an operation's body:
//
//     TextHolder unread, answer;        (inside RunListCall)
//     NumberHolder more;
//     Page page{94, {""}, {unread, answer, more}, &answer, &more};
//     return PagedList<CServiceCenterRecord>(
//         page, list, {Insert::Head},
//         [](CServiceCenterRecord& r, const std::string& text) { r.Parse(text.c_str()); },
//         [](const CServiceCenterRecord& r) { return PageKey{r.GetCode()}; });
namespace detail {
// A list that takes a record filled in a slot of its own (RecordList).
template <class List>
concept TakesSlots = requires
{
    typename List::Slot;
};

// A fresh record, and the way it goes into the list once complete.
template <class Record, class List> struct ListedItem {
    Record working{};
    Record& record() { return working; }
    void AddTo(List& list, Insert insert)
    {
        if (insert == Insert::Head)
            list.AddHead(std::move(working));
        else
            list.AddTail(std::move(working));
    }
};
template <class Record, TakesSlots List> struct ListedItem<Record, List> {
    typename List::Slot slot;
    Record& record() { return slot.record(); }
    void AddTo(List& list, Insert insert)
    {
        if (insert == Insert::Head)
            list.AddHead(std::move(slot));
        else
            list.AddTail(std::move(slot));
    }
};
}  // namespace detail

template <class Record, class List, class Parse, class KeyOf, class Detail = std::nullptr_t>
int PagedList(Page page, List* list, ListOptions options, Parse parse, KeyOf keyOf, Detail detail = nullptr)
{
    return RunPages(page, [&](const std::string& text) -> std::optional<PageKey> {
        detail::ListedItem<Record, List> item;
        Record& working = item.record();
        parse(working, text);
        PageKey key(keyOf(working));
        if constexpr (std::is_same_v<Detail, std::nullptr_t>) {
            // no detail read
        } else if constexpr (std::is_same_v<decltype(detail(working)), bool>) {
            if (!detail(working))
                return std::nullopt;
        } else {
            detail(working);
        }
        item.AddTo(*list, options.insert);
        return key;
    });
}

}  // namespace dorvane
