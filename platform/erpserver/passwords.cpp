#include "passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace erpserver {

namespace {

void EnsureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("the password library cannot be initialised");
}

}  // namespace

std::string HashPassword(std::string_view password)
{
    EnsureSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

bool VerifyPassword(std::string_view password, const std::string& hash)
{
    EnsureSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void WipeSecret(std::string& secret)
{
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace erpserver
