// Automation layer: result codes, typed values, reference-counted objects
// called by dispatch id, a class registry and the exception that carries a
// failed result. Small and single-threaded on purpose.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace com {

using HRESULT = std::int32_t;
using DISPID = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);

constexpr bool Succeeded(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr)
{
    return hr < 0;
}

// A short, stable name for a result code ("E_POINTER", or hex when unknown).
std::string DescribeResult(HRESULT hr);

// The exception that carries a failed result across the call chain, and
// the error description that the failing object gave with it (empty when
// it gave none).
class ComError : public std::exception {
public:
    explicit ComError(HRESULT hr, std::string description = {});
    HRESULT hr() const noexcept { return m_hr; }
    const std::string& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    HRESULT m_hr;
    std::string m_description;
    std::string m_text;
};

// Throws ComError when hr is a failure.
void ThrowIfFailed(HRESULT hr);

// ---------------------------------------------------------------------------
// Interfaces and reference counting

enum class Iid { IUnknown, IDispatch };
inline constexpr Iid IID_IUnknown = Iid::IUnknown;
inline constexpr Iid IID_IDispatch = Iid::IDispatch;

class IUnknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // On success *out holds an added reference.
    virtual HRESULT QueryInterface(Iid iid, void** out) = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDispatch;

// Intrusive smart pointer over AddRef/Release.
template <class T> class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    // Shares p: adds a reference.
    explicit Ptr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    Ptr(const Ptr& o) : m_p(o.m_p)
    {
        if (m_p)
            m_p->AddRef();
    }
    Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() { reset(); }

    Ptr& operator=(const Ptr& o)
    {
        Ptr copy(o);
        swap(copy);
        return *this;
    }
    Ptr& operator=(Ptr&& o) noexcept
    {
        Ptr moved(std::move(o));
        swap(moved);
        return *this;
    }
    Ptr& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Takes over a reference the caller already holds.
    static Ptr adopt(T* p)
    {
        Ptr r;
        r.m_p = p;
        return r;
    }

    void reset()
    {
        if (T* p = std::exchange(m_p, nullptr))
            p->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(m_p, nullptr); }
    void swap(Ptr& o) noexcept { std::swap(m_p, o.m_p); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    friend bool operator==(const Ptr& a, const Ptr& b) { return a.m_p == b.m_p; }

private:
    T* m_p = nullptr;
};

// ---------------------------------------------------------------------------
// Typed values

enum VARTYPE : std::uint16_t {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
};

const char* VarTypeName(VARTYPE vt);

// One automation value. Texts (BSTR) are UTF-8 bytes.
class Variant {
public:
    Variant() = default;  // VT_EMPTY

    static Variant I2(std::int16_t v);
    static Variant I4(std::int32_t v);
    static Variant Bool(bool v);
    static Variant BStr(std::string v);
    static Variant Dispatch(Ptr<IDispatch> v);  // a null pointer is allowed

    VARTYPE type() const;
    bool isEmpty() const { return type() == VT_EMPTY; }

    // Each throws ComError(DISP_E_TYPEMISMATCH) when the value has another type.
    std::int16_t i2() const;
    std::int32_t i4() const;
    bool boolean() const;
    const std::string& bstr() const;
    const Ptr<IDispatch>& dispatch() const;

    // The value converted to the given type, as automation coerces between
    // the integer and boolean types; throws DISP_E_TYPEMISMATCH otherwise.
    Variant coercedTo(VARTYPE vt) const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct BoolValue {
        bool v;
        friend bool operator==(BoolValue a, BoolValue b) { return a.v == b.v; }
    };
    std::variant<std::monostate, std::int16_t, std::int32_t, BoolValue, std::string, Ptr<IDispatch>> m_v;
};

using Args = std::vector<Variant>;

// Readable form for test output and diagnostics: I4(5), BSTR("x"), DISPATCH(null).
std::string Describe(const Variant& v);

class IDispatch : public IUnknown {
public:
    // Calls method `id` with positional arguments in their natural order.
    // `resultType` is the type the caller wants back (VT_EMPTY: none).
    virtual HRESULT Invoke(DISPID id, const Args& args, VARTYPE resultType, Variant* result) = 0;
};

// Calls a method and returns its result; throws ComError on a failed call
// (with the description the object gave for it, see DispatchObject) and
// E_POINTER when `target` is null.
Variant Call(IDispatch* target, DISPID id, const Args& args, VARTYPE resultType);

// ---------------------------------------------------------------------------
// A dispatch object with a method table. Invoke checks the argument count
// and types against each method's declaration before calling its handler;
// a VT_DISPATCH parameter accepts a null pointer. A handler reports a
// failure by throwing ComError; its description goes to the caller as the
// call's error information.

class DispatchObject : public IDispatch {
public:
    using Handler = std::function<Variant(const Args&)>;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT QueryInterface(Iid iid, void** out) override;
    HRESULT Invoke(DISPID id, const Args& args, VARTYPE resultType, Variant* result) override;

    ULONG refCount() const { return m_refs; }

protected:
    DispatchObject() = default;
    ~DispatchObject() override = default;

    void defineMethod(DISPID id, std::vector<VARTYPE> params, VARTYPE result, Handler handler);

    // Called before every handler; throw ComError to refuse the call.
    virtual void beforeCall(DISPID) {}

private:
    struct Method {
        std::vector<VARTYPE> params;
        VARTYPE result;
        Handler handler;
    };
    ULONG m_refs = 0;
    std::map<DISPID, Method> m_methods;
};

// Makes a new object of a DispatchObject type, holding one reference.
template <class T, class... A> Ptr<T> MakeObject(A&&... args)
{
    return Ptr<T>(new T(std::forward<A>(args)...));
}

// ---------------------------------------------------------------------------
// Class registry and initialisation

using CLSID = std::string;

inline constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;
inline constexpr std::uint32_t CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr std::uint32_t CLSCTX_LOCAL_SERVER = 0x4;

// A factory returns a new object (or null when it cannot make one).
using ClassFactory = std::function<Ptr<IUnknown>()>;

// Registers (or replaces) the factory for a class id.
void RegisterClass(const CLSID& clsid, ClassFactory factory);
void UnregisterClass(const CLSID& clsid);
bool IsClassRegistered(const CLSID& clsid);

// Counted: each successful call must be balanced by CoUninitialize.
// Returns S_OK for the first call and S_FALSE for nested ones.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
bool IsInitialized();

// Creates an object of a registered class and asks it for `iid`.
// Fails with CO_E_NOTINITIALIZED before CoInitialize, CLASS_E_NOAGGREGATION
// for a non-null outer object, REGDB_E_CLASSNOTREG for an unknown class or
// context, E_OUTOFMEMORY when the factory makes nothing.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, Iid iid, void** out);

// Puts an object into its running state; E_POINTER for null.
HRESULT OleRun(IUnknown* object);

}  // namespace com
