// The ERP's message texts, looked up by code. The store is seeded from this
// table; the planning board shows them by code with the ERP's caption.
#pragma once

#include <span>

namespace erpserver {

struct MessageText {
    const char* code;
    const char* caption;
    const char* text;
};

std::span<const MessageText> BuiltInMessages();

}  // namespace erpserver
