/*
 * Implements the holder objects that carry one value between a Set and a Get dispatch method, and
 * the helpers that fill a holder through those same ids without knowing its class.
 */
#include "holders.h"

namespace erpserver {

using com::Args;
using com::Variant;

TextHolderObject::TextHolderObject()
{
    defineMethod(kHolderSet, {com::VT_BSTR}, com::VT_BOOL, [this](const Args& a) {
        m_text = a[0].bstr();
        return Variant::Bool(true);
    });
    defineMethod(kHolderGet, {}, com::VT_BSTR, [this](const Args&) { return Variant::BStr(m_text); });
}

CErpNumberHolder::CErpNumberHolder()
{
    defineMethod(kHolderSet, {com::VT_I4}, com::VT_BOOL, [this](const Args& a) {
        m_value = a[0].i4();
        return Variant::Bool(true);
    });
    defineMethod(kHolderGet, {}, com::VT_I4, [this](const Args&) { return Variant::I4(m_value); });
}

void WriteText(const com::Ptr<com::IDispatch>& holder, const std::string& text)
{
    // The call goes by dispatch id, so an object of another class works too if its method 1 takes
    // a BSTR; the BOOL it answers is dropped.
    com::Call(holder.get(), kHolderSet, {Variant::BStr(text)}, com::VT_BOOL);
}

void WriteNumber(const com::Ptr<com::IDispatch>& holder, std::int32_t value)
{
    com::Call(holder.get(), kHolderSet, {Variant::I4(value)}, com::VT_BOOL);
}

void RequireHolder(const com::Ptr<com::IDispatch>& holder)
{
    if (!holder)
        throw com::ComError(com::E_POINTER);
}

}  // namespace erpserver
