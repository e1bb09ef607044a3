/*
 * Hashes a byte string in one pass and spells the digest as text.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/Log.h"

namespace Sha256 {

std::string Hex(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The chain stops at the first failing step, so a null context is not used and the digest is
    // read only when complete.
    bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1 &&
              EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) == 1 &&
              EVP_DigestFinal_ex(context.get(), digest, &length) == 1;
    CB_CHECK_OR_RETURN(ok, "Could not compute a SHA-256 digest", std::string());

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3a becomes '3' then 'a'.
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace Sha256
