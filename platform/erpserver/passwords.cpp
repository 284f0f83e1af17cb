/*
 * Wraps libsodium's password hashing and keeps a process-wide count of the checks. Hashing and
 * verifying both pass through EnsureSodium first, and the dummy check goes through VerifyPassword,
 * so it does the same work and is counted the same way.
 */
#include "passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace erpserver {

namespace {

long g_verifications = 0;

void EnsureSodium()
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure and repeated calls are fine.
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
    ++g_verifications;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void VerifyAgainstDummyHash(std::string_view password)
{
    // The hash of a random text that was thrown away, made with the cost
    // HashPassword uses; what the verification answers does not matter.
    static const std::string kDummyHash =
        "$argon2id$v=19$m=65536,t=2,p=1$oNHgrNvQcL4oWGXzDj3g2Q$UxNb9keYGin6yB/CGjIzXaH5x9rLXzj1FoTfYflk0Sc";
    // The hash text gives its memory in KiB while the library's limit is in bytes, hence 65536 *
    // 1024.
    static_assert(crypto_pwhash_OPSLIMIT_INTERACTIVE == 2 && crypto_pwhash_MEMLIMIT_INTERACTIVE == 65536 * 1024,
                  "the dummy hash must cost what HashPassword costs");
    (void)VerifyPassword(password, kDummyHash);
}

long PasswordVerifications()
{
    return g_verifications;
}

}  // namespace erpserver
