// Salted password hashes. Only the hash is ever stored; callers wipe their
// own copy of a password with WipeSecret once it is no longer needed.
#pragma once

#include <string>
#include <string_view>

namespace erpserver {

// A salted hash in the library's self-describing text form; throws
// std::runtime_error when hashing is impossible (out of memory).
std::string HashPassword(std::string_view password);

// True when `password` matches `hash`.
bool VerifyPassword(std::string_view password, const std::string& hash);

// Overwrites the text's bytes and empties it.
void WipeSecret(std::string& secret);

}  // namespace erpserver
