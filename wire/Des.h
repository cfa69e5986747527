#pragma once
// DES-ECB with PKCS#5 padding through OpenSSL's EVP interface: the cipher of the account upload
// and of the service's account reply. Raw bytes in, raw bytes out (no hex, no base64).

#include <string>

namespace wire {

// Always a whole number of 8-byte blocks, at least one block longer than a multiple-of-8 input.
// An empty string only when the key is not 8 bytes or the cipher cannot be had.
std::string desEncrypt(const std::string& plain, const std::string& key);

// The inverse. Damaged input yields what EVP produced: the blocks before a last block whose
// padding does not check (so a caller's parser rejects it), never a crash.
std::string desDecrypt(const std::string& cipher, const std::string& key);

}  // namespace wire
