/*
 * Implements typed automation values, calls by dispatch id, and creation of objects by class id. A
 * call goes through Call to the target's Invoke, which checks the arguments, runs the handler and
 * turns what it throws into a result code; Call turns a failed code back into a ComError. The text
 * of that error travels beside the code in one shared string, which Call empties before each call.
 * CoCreateInstance serves classes only while the initialisation count is above zero. The error
 * string, class registry and count are process-wide and have no lock, so everything here belongs
 * on one thread.
 */
#include "com.h"

#include "secret.h"

#include <cstdio>
#include <new>

namespace com {

std::string DescribeResult(HRESULT hr)
{
    switch (hr) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_FAIL: return "E_FAIL";
    case E_POINTER: return "E_POINTER";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_ACCESSDENIED: return "E_ACCESSDENIED";
    case E_INVALIDARG: return "E_INVALIDARG";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case DISP_E_MEMBERNOTFOUND: return "DISP_E_MEMBERNOTFOUND";
    case DISP_E_TYPEMISMATCH: return "DISP_E_TYPEMISMATCH";
    case DISP_E_BADPARAMCOUNT: return "DISP_E_BADPARAMCOUNT";
    case CLASS_E_NOAGGREGATION: return "CLASS_E_NOAGGREGATION";
    case REGDB_E_CLASSNOTREG: return "REGDB_E_CLASSNOTREG";
    case CO_E_NOTINITIALIZED: return "CO_E_NOTINITIALIZED";
    default: break;
    }
    char buf[16];
    // The cast prints the bit pattern instead of a negative number: -1 becomes 0xFFFFFFFF. Ten
    // characters and the terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

// The text is built from m_description because the parameter has been moved from by then; this
// relies on m_description being declared before m_text. E_FAIL with "locked" reads "automation
// call failed: E_FAIL: locked".
ComError::ComError(HRESULT hr, std::string description)
    : m_hr(hr), m_description(std::move(description)),
      m_text("automation call failed: " + DescribeResult(hr) + (m_description.empty() ? "" : ": " + m_description))
{
}

namespace {
// The error information of the last failed call on this (the only) thread.
std::string& LastErrorDescription()
{
    // Filled by DispatchObject::Invoke when a handler throws ComError, and emptied by Call as it
    // takes the text.
    static std::string description;
    return description;
}
}  // namespace

void ThrowIfFailed(HRESULT hr)
{
    if (Failed(hr))
        throw ComError(hr);
}

// ---------------------------------------------------------------------------

const char* VarTypeName(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_BSTR: return "BSTR";
    case VT_DISPATCH: return "DISPATCH";
    case VT_BOOL: return "BOOL";
    }
    return "?";
}

Variant Variant::I2(std::int16_t v)
{
    Variant r;
    r.m_v = v;
    return r;
}

Variant Variant::I4(std::int32_t v)
{
    Variant r;
    r.m_v = v;
    return r;
}

Variant Variant::Bool(bool v)
{
    Variant r;
    r.m_v = BoolValue{v};
    return r;
}

Variant Variant::BStr(std::string v)
{
    Variant r;
    r.m_v = std::move(v);
    // A short text was copied, not moved: its bytes stay behind in v, and a
    // text argument may be a password.
    WipeString(v);
    return r;
}

Variant Variant::Dispatch(Ptr<IDispatch> v)
{
    Variant r;
    r.m_v = std::move(v);
    return r;
}

VARTYPE Variant::type() const
{
    // Indexed by the alternative that m_v holds, so the order must match the std::variant
    // declaration: index 3 is BoolValue, hence VT_BOOL. A new alternative needs its entry at the
    // same position.
    static constexpr VARTYPE kTypes[] = {VT_EMPTY, VT_I2, VT_I4, VT_BOOL, VT_BSTR, VT_DISPATCH};
    return kTypes[m_v.index()];
}

namespace {
// Returns a reference into the variant, valid only while that variant lives and keeps its value.
// The match is exact: an I2 is not readable as an I4.
template <class T, class V> const T& expect(const V& v)
{
    if (const T* p = std::get_if<T>(&v))
        return *p;
    throw ComError(DISP_E_TYPEMISMATCH);
}
}  // namespace

std::int16_t Variant::i2() const
{
    return expect<std::int16_t>(m_v);
}
std::int32_t Variant::i4() const
{
    return expect<std::int32_t>(m_v);
}
bool Variant::boolean() const
{
    return expect<BoolValue>(m_v).v;
}
const std::string& Variant::bstr() const
{
    return expect<std::string>(m_v);
}
const Ptr<IDispatch>& Variant::dispatch() const
{
    return expect<Ptr<IDispatch>>(m_v);
}

Variant Variant::coercedTo(VARTYPE vt) const
{
    // An equal type returns before the numeric test, so texts, objects and empty values convert to
    // their own type and to no other.
    const VARTYPE own = type();
    if (own == vt)
        return *this;
    const bool numeric = own == VT_I2 || own == VT_I4 || own == VT_BOOL;
    if (!numeric)
        throw ComError(DISP_E_TYPEMISMATCH);
    // All three numeric types pass through 32 bits, which holds each without loss. A true boolean
    // becomes -1, so I4(2) turned into a boolean and back gives -1, not 2.
    std::int32_t n = 0;
    if (own == VT_I2)
        n = i2();
    else if (own == VT_I4)
        n = i4();
    else
        n = boolean() ? -1 : 0;  // automation's VARIANT_TRUE
    switch (vt) {
    case VT_I4: return I4(n);
    case VT_BOOL: return Bool(n != 0);
    case VT_I2:
        // Checked before the narrowing cast, which would otherwise change the value silently:
        // 32767 passes, 32768 is refused.
        if (n < INT16_MIN || n > INT16_MAX)
            throw ComError(DISP_E_TYPEMISMATCH);
        return I2(static_cast<std::int16_t>(n));
    default: throw ComError(DISP_E_TYPEMISMATCH);
    }
}

bool operator==(const Variant& a, const Variant& b)
{
    // The type counts as well as the value: I2(1) differs from I4(1). Two objects are equal only
    // when they are the same pointer.
    return a.m_v == b.m_v;
}

std::string Describe(const Variant& v)
{
    switch (v.type()) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: return "I2(" + std::to_string(v.i2()) + ")";
    case VT_I4: return "I4(" + std::to_string(v.i4()) + ")";
    case VT_BOOL: return v.boolean() ? "BOOL(true)" : "BOOL(false)";
    case VT_BSTR: return "BSTR(\"" + v.bstr() + "\")";
    case VT_DISPATCH: return v.dispatch() ? "DISPATCH(object)" : "DISPATCH(null)";
    }
    return "?";
}

Variant Call(IDispatch* target, DISPID id, const Args& args, VARTYPE resultType)
{
    if (!target)
        throw ComError(E_POINTER);
    Variant result;
    // Emptied first so that a target failing without a description is not reported with the text
    // of an earlier failure.
    LastErrorDescription().clear();
    const HRESULT hr = target->Invoke(id, args, resultType, &result);
    if (Failed(hr))
        throw ComError(hr, std::exchange(LastErrorDescription(), std::string()));
    return result;
}

// ---------------------------------------------------------------------------

ULONG DispatchObject::AddRef()
{
    // The count starts at 0, and the first Ptr raises it to 1. An object must therefore be put
    // into a Ptr before anything can release it.
    return ++m_refs;
}

ULONG DispatchObject::Release()
{
    // The count is kept in a local because no member may be read after the object deletes itself.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT DispatchObject::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    // The cast to the interface comes before the conversion to void*, so the caller may cast the
    // result back to exactly the interface it asked for.
    switch (iid) {
    case Iid::IUnknown: *out = static_cast<IUnknown*>(this); break;
    case Iid::IDispatch: *out = static_cast<IDispatch*>(this); break;
    default: *out = nullptr; return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

void DispatchObject::defineMethod(DISPID id, std::vector<VARTYPE> params, VARTYPE result, Handler handler)
{
    m_methods[id] = Method{std::move(params), result, std::move(handler)};
}

HRESULT DispatchObject::Invoke(DISPID id, const Args& args, VARTYPE resultType, Variant* result)
{
    const auto it = m_methods.find(id);
    if (it == m_methods.end())
        return DISP_E_MEMBERNOTFOUND;
    const Method& m = it->second;
    if (args.size() != m.params.size())
        return DISP_E_BADPARAMCOUNT;
    // Types must match exactly, with no coercion: an I2 passed for an I4 parameter is refused
    // before the handler runs.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].type() != m.params[i])
            return DISP_E_TYPEMISMATCH;
    }
    // Keep the object alive while its handler runs.
    Ptr<DispatchObject> self(this);
    // No exception from the handler, beforeCall or the result conversion gets past this block;
    // each becomes a result code.
    try {
        beforeCall(id);
        Variant value = m.handler(args);
        // VT_EMPTY leaves the handler's value unconverted. Otherwise a value that does not fit,
        // such as I4(70000) wanted as VT_I2, fails the call after the handler has run, and *result
        // stays untouched.
        if (resultType != VT_EMPTY)
            value = value.coercedTo(resultType);
        if (result)
            *result = std::move(value);
        return S_OK;
    } catch (const ComError& e) {
        // A handler that itself uses Call gets the inner failure as a ComError, so the inner
        // description passes on to the outer caller here.
        LastErrorDescription() = e.description();
        return e.hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// ---------------------------------------------------------------------------

namespace {

std::map<CLSID, ClassFactory>& registry()
{
    // Built on first use, so classes can also be registered while other files' static objects are
    // being initialised.
    static std::map<CLSID, ClassFactory> classes;
    return classes;
}

int g_initCount = 0;

}  // namespace

void RegisterClass(const CLSID& clsid, ClassFactory factory)
{
    registry()[clsid] = std::move(factory);
}

void UnregisterClass(const CLSID& clsid)
{
    registry().erase(clsid);
}

bool IsClassRegistered(const CLSID& clsid)
{
    return registry().count(clsid) != 0;
}

HRESULT CoInitialize(void*)
{
    return g_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // A surplus call is ignored, so the count cannot go negative and spoil the next CoInitialize.
    if (g_initCount > 0)
        --g_initCount;
}

bool IsInitialized()
{
    return g_initCount > 0;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsInitialized())
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    constexpr std::uint32_t served = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
    // One served bit is enough; further bits in the context are ignored.
    if ((context & served) == 0)
        return REGDB_E_CLASSNOTREG;
    const auto it = registry().find(clsid);
    if (it == registry().end())
        return REGDB_E_CLASSNOTREG;
    // This reference ends with the function. The caller's object lives on through the one
    // QueryInterface adds; if the interface is refused, a fresh object held by nobody else is
    // destroyed here.
    Ptr<IUnknown> object;
    try {
        object = it->second();
    } catch (const ComError& e) {
        return e.hr();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!object)
        return E_OUTOFMEMORY;
    return object->QueryInterface(iid, out);
}

HRESULT OleRun(IUnknown* object)
{
    // Only tests for null; the object itself is not called.
    return object ? S_OK : E_POINTER;
}

}  // namespace com
