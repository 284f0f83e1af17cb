// The ERP server's classes in the automation class registry.
#pragma once

namespace erpserver {

inline constexpr const char* kSessionClass = "Erp.Session";
inline constexpr const char* kFrameworkClass = "Erp.Framework";
inline constexpr const char* kTextHolderClass = "Erp.TextHolder";
inline constexpr const char* kNumberHolderClass = "Erp.NumberHolder";
inline constexpr const char* kAuxHolderClass = "Erp.AuxHolder";

// Registers (or re-registers) the five classes under their class ids.
void RegisterClasses();
void UnregisterClasses();

}  // namespace erpserver
