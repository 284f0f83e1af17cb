/*
 * Carries the gateway operations to the ERP framework over COM and takes its answers apart into
 * records and fields. An operation creates its holders, passes them to Invoke among the arguments
 * and reads them after the call; RunPages repeats this until no more records are reported.
 * Failures travel as exceptions up to RunCall, which ends in Completed or Failed and so sets the
 * flag behind LastCallFailed.
 */
#include "erpcall.h"

#include "erp/erpclsid.h"
#include "erp/erpconnection.h"
#include "model/conversions.h"
#include "model/tokenizer.h"

namespace dorvane {

namespace {

// Holder methods.
constexpr com::DISPID kSetText = 1;
constexpr com::DISPID kGetText = 3;
// Same number as kGetText but on another class: this one is read as VT_I4, the text as VT_BSTR.
constexpr com::DISPID kGetValue = 3;

// In-process server, in-process handler and local server.
constexpr std::uint32_t kClassContext =
    com::CLSCTX_INPROC_SERVER | com::CLSCTX_INPROC_HANDLER | com::CLSCTX_LOCAL_SERVER;

com::Args ToArgs(const std::vector<Arg>& args)
{
    com::Args out;
    out.reserve(args.size());
    for (const Arg& a : args)
        out.push_back(a.value());
    return out;
}

}  // namespace

com::Ptr<com::IDispatch> CreateErpObject(const char* clsid)
{
    void* raw = nullptr;
    com::ThrowIfFailed(com::CoCreateInstance(clsid, nullptr, kClassContext, com::IID_IUnknown, &raw));
    // Takes over the reference just returned, so it is released even when OleRun or QueryInterface
    // fails below.
    const auto unknown = com::Ptr<com::IUnknown>::adopt(static_cast<com::IUnknown*>(raw));
    com::ThrowIfFailed(com::OleRun(unknown.get()));
    void* dispatch = nullptr;
    com::ThrowIfFailed(unknown->QueryInterface(com::IID_IDispatch, &dispatch));
    return com::Ptr<com::IDispatch>::adopt(static_cast<com::IDispatch*>(dispatch));
}

TextHolder::TextHolder() : Holder(dorvane::erpclass::TextHolder) {}

std::string TextHolder::GetText() const
{
    return com::Call(get(), kGetText, {}, com::VT_BSTR).bstr();
}

void TextHolder::SetText(const std::string& text) const
{
    com::Call(get(), kSetText, {com::Variant::BStr(text)}, com::VT_BOOL);
}

NumberHolder::NumberHolder() : Holder(dorvane::erpclass::NumberHolder) {}

std::int32_t NumberHolder::GetValue() const
{
    return com::Call(get(), kGetValue, {}, com::VT_I4).i4();
}

AuxHolder::AuxHolder() : Holder(dorvane::erpclass::AuxHolder) {}

Arg NumberTextArg(const std::string& text)
{
    return I4Arg(StrToLong(text));
}

std::int32_t Invoke(com::DISPID method, const std::vector<Arg>& args)
{
    return com::Call(g_erpFramework.get(), method, ToArgs(args), com::VT_I4).i4();
}

std::vector<std::string> AnswerRecords(const std::string& answer)
{
    return ::SplitRecords(answer);
}

std::vector<std::string> AnswerFields(const std::string& record)
{
    std::vector<std::string> fields;
    // Both separators count alike: a, 0x02, 0x02, b, 0x01 gives the three fields a, empty and b.
    FieldReader reader(record.c_str(), "\x01\x02");
    while (!reader.AtEnd())
        fields.push_back(reader.Next());
    return fields;
}

namespace detail {

void SendCompany(const CSessionContext& context)
{
    ErpSetCompany(context, context.m_loginInfo.GetCompany());
}

namespace {
// One flag serves all operations, so it must be asked before the next frame ends and overwrites
// it.
bool g_lastCallFailed = false;
}

void Completed() noexcept
{
    g_lastCallFailed = false;
}

void Failed(const CallFrame& frame) noexcept
{
    // Set before the handler runs, so a handler that asks LastCallFailed already gets true.
    g_lastCallFailed = true;
    if (!frame.onFailure)
        return;
    try {
        frame.onFailure();
    } catch (...) {
        // Nothing more can be done for the caller here.
    }
}

}  // namespace detail

bool LastCallFailed() noexcept
{
    return detail::g_lastCallFailed;
}

int RunPages(Page& page, const std::function<std::optional<PageKey>(const std::string& record)>& onRecord)
{
    // Checked before the first call, since without both holders neither the records nor the end of
    // the list could be read.
    if (!page.answer || !page.more)
        throw com::ComError(com::E_POINTER);
    bool firstCall = true;
    std::int32_t more = 0;
    while (firstCall || more != 0) {
        std::vector<Arg> args;
        args.reserve(1 + page.key.size() + page.args.size());
        // The flag is 1 in the first round and 0 afterwards, followed by the key and then the
        // method's own arguments.
        args.push_back(I4Arg(firstCall ? 1 : 0));
        args.insert(args.end(), page.key.begin(), page.key.end());
        args.insert(args.end(), page.args.begin(), page.args.end());
        const std::int32_t answer = Invoke(page.method, args);
        if (page.lastAnswer)
            *page.lastAnswer = answer;
        firstCall = false;
        more = page.more->GetValue();

        const PageKey before = page.key;
        const std::vector<std::string> records = AnswerRecords(page.answer->GetText());
        for (const std::string& record : records) {
            std::optional<PageKey> key = onRecord(record);
            if (!key)
                return 0;
            // Each record overwrites the key, so the last one counts: after records A, B and C the
            // next round restarts from C.
            page.key = std::move(*key);
        }
        // An empty round is an error only while more are reported; with more at 0 it is the normal
        // end and answers 1.
        if (more != 0 && (records.empty() || page.key == before))
            return 0;  // the next round would bring the same again
    }
    return 1;
}

}  // namespace dorvane
