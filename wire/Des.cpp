/*
 * Encrypts and decrypts through one routine, run, which sets up a fresh context per call, feeds it
 * the whole input and then asks for the final block. Failures before that last step give an empty
 * string.
 */
#include "wire/Des.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace wire {
namespace {

// Single DES lives in OpenSSL 3's legacy provider; without it every DES call fails.
const EVP_CIPHER* desEcb() {
    // The static is set once, on first use, even with several threads calling; a failed fetch is
    // remembered too and not tried again.
    static const EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic fallback to the default one,
        // so that is loaded by name as well.
        OSSL_PROVIDER_load(nullptr, "default");
        const EVP_CIPHER* found = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        if (!found) std::fprintf(stderr, "des: DES-ECB unavailable; is OpenSSL's legacy provider installed?\n");
        return found;
    }();
    return cipher;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::string run(const std::string& input, const std::string& key, bool encrypt) {
    const EVP_CIPHER* cipher = desEcb();
    if (!cipher || key.size() != 8) return {};
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) return {};

    // Padding adds 1 to 8 bytes, so the output can outgrow the input: 16 bytes encrypt to 24,
    // within the 32 reserved here.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int total = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(&out[0]);
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        return {};
    }
    total = written;
    // A bad final block (wrong key, damaged data) leaves only the blocks already produced.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + total, &written) == 1) total += written;
    out.resize(static_cast<size_t>(total));
    return out;
}

}  // namespace

std::string desEncrypt(const std::string& plain, const std::string& key) { return run(plain, key, true); }

std::string desDecrypt(const std::string& cipher, const std::string& key) { return run(cipher, key, false); }

}  // namespace wire
