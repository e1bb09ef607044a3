// SHA-256 digests as lower-case hexadecimal text, through OpenSSL's EVP
// interface (the low-level SHA256_* calls are deprecated).
#pragma once

#include <string>
#include <string_view>

namespace Sha256 {
// 64 lower-case hex digits of the digest of `bytes`; empty (and an error line)
// if the digest could not be computed.
std::string Hex(std::string_view bytes);
}  // namespace Sha256
