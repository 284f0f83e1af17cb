// Class ids of the ERP automation server's five classes. The server registers
// its classes under these ids; the gateway creates its objects by them.
#pragma once

namespace dorvane::erpclass {

inline constexpr const char* Session = "Erp.Session";
inline constexpr const char* Framework = "Erp.Framework";
inline constexpr const char* TextHolder = "Erp.TextHolder";
inline constexpr const char* NumberHolder = "Erp.NumberHolder";
inline constexpr const char* AuxHolder = "Erp.AuxHolder";

}  // namespace dorvane::erpclass
