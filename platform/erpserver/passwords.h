// Salted password hashes. Only the hash is ever stored; callers keep their
// copies of a password in a com::SecretString, which wipes itself.
#pragma once

#include <string>
#include <string_view>

namespace erpserver {

// A salted hash in the library's self-describing text form; throws
// std::runtime_error when hashing is impossible (out of memory).
std::string HashPassword(std::string_view password);

// True when `password` matches `hash`.
bool VerifyPassword(std::string_view password, const std::string& hash);

// Verifies `password` against a fixed hash of the same cost, for a login
// whose user does not exist: its refusal then takes as long as that of a
// wrong password, and does not tell whether the name exists.
void VerifyAgainstDummyHash(std::string_view password);

// How many password verifications this process has run (both kinds above).
long PasswordVerifications();

}  // namespace erpserver
