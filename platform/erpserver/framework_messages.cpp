// GetMessage.
#include "framework.h"
#include "holders.h"
#include "records.h"
#include "store.h"

namespace erpserver {

using com::Args;
using com::Variant;

namespace {
constexpr com::DISPID kGetMessage = 58;
}

void registerMessageMethods(CErpFramework& fw)
{
    // GetMessage (BSTR code, I4 kind, DISPATCH text, DISPATCH caption) -> I4:
    // 1 with both holders filled for a known code, 0 (holders untouched)
    // otherwise. The kind chooses the icon on the caller's side only.
    fw.addMethod(kGetMessage, {com::VT_BSTR, com::VT_I4, com::VT_DISPATCH, com::VT_DISPATCH}, com::VT_I4,
                 [&fw](const Args& a) {
                     const auto message = FindMessage(*fw.store(), a[0].bstr());
                     if (!message)
                         return Variant::I4(0);
                     const auto& text = a[2].dispatch();
                     const auto& caption = a[3].dispatch();
                     RequireHolder(text);
                     RequireHolder(caption);
                     WriteText(text, message->text);
                     WriteText(caption, message->caption);
                     return Variant::I4(1);
                 });
}

}  // namespace erpserver
