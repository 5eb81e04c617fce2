/*
 * Hashes bytes with OpenSSL's SHA-256, and checks and hashes player keys; keyHash() does not
 * validate, so isKey() has to come first.
 */
#include "league/Hashes.h"

#include <array>
#include <cctype>
#include <stdexcept>

#include <openssl/evp.h>

namespace zarn::league {

std::string sha256Hex(std::string_view bytes) {
  // Room for the largest digest OpenSSL makes; `size` then says how much was filled, 32 bytes for
  // SHA-256.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0xF];
  }
  return out;
}

bool isKey(std::string_view key) {
  if (key.size() != 64) {
    return false;
  }
  for (const char ch : key) {
    // The cast matters: isxdigit() is undefined for a negative char.
    if (!std::isxdigit(static_cast<unsigned char>(ch))) {
      return false;
    }
  }
  return true;
}

std::string keyHash(std::string_view key) {
  std::string lower(key);
  for (char& ch : lower) {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return sha256Hex(lower);
}

} // namespace zarn::league
