// The result holders that carry one value to or from a framework method,
// and the helpers by which the framework writes into any holder object
// through its dispatch methods.
#pragma once

#include "platform/com/com.h"

#include <cstdint>
#include <string>

namespace erpserver {

// Dispatch ids shared by the holder classes.
inline constexpr com::DISPID kHolderSet = 1;
inline constexpr com::DISPID kHolderGet = 3;

// A holder of one text: SetText (1, BSTR) -> BOOL, GetText (3) -> BSTR.
class TextHolderObject : public com::DispatchObject {
protected:
    TextHolderObject();

private:
    std::string m_text;
};

class CErpTextHolder : public TextHolderObject {};

// Passed to some checks and never read; it holds a text like the text holder.
class CErpAuxHolder : public TextHolderObject {};

// SetValue (1, I4) -> BOOL, GetValue (3) -> I4; 0 before anything was written.
class CErpNumberHolder : public com::DispatchObject {
public:
    CErpNumberHolder();

private:
    std::int32_t m_value = 0;
};

// Write into a holder by its SetText / SetValue method. A null holder
// raises E_POINTER; a holder that refuses raises its own result.
void WriteText(const com::Ptr<com::IDispatch>& holder, const std::string& text);
void WriteNumber(const com::Ptr<com::IDispatch>& holder, std::int32_t value);

// Raises E_POINTER when the holder is null: for methods that check every
// holder before writing any of them.
void RequireHolder(const com::Ptr<com::IDispatch>& holder);

}  // namespace erpserver
