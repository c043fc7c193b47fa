/*
 * Turns a preference value into sealed bytes and back again. On the way out a value becomes one
 * kind byte plus its payload, which is then encrypted with the name bound in and the nonce stored
 * in front. On the way back the size is checked, the bytes are decrypted, and only then is the
 * kind byte looked at. No state is kept between calls, and a failure while opening comes back as
 * nothing.
 */
#include "platform/store/SealedValue.h"

#include <sodium.h>

#include <cstdint>
#include <string>

#include "platform/store/SecretKey.h"

namespace platform {
namespace {

// The first plaintext byte says which kind follows, so a typed read can tell a wrong kind from a
// missing value.
enum Kind : unsigned char { kInt = 1, kBool = 2, kText = 3 };

constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

static_assert(sizeof(int) == 4, "ints are saved as four bytes");

// The kind numbers and the byte order end up on disk, so changing either would make values saved
// earlier unreadable or wrong.
std::vector<unsigned char> Plaintext(const PreferenceStore::Value& value) {
    std::vector<unsigned char> out;
    if (const int* number = std::get_if<int>(&value)) {
        // Going through unsigned keeps the shifts well defined for negative numbers. The low byte
        // goes first: -2 is FFFFFFFE in hex, stored as FE FF FF FF after the kind byte.
        auto bits = static_cast<std::uint32_t>(*number);
        out = {kInt, static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
               static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        out = {kBool, static_cast<unsigned char>(*flag ? 1 : 0)};
    } else {
        const std::string& text = std::get<std::string>(value);
        out.reserve(text.size() + 1);
        out.push_back(kText);
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

std::optional<PreferenceStore::Value> Parse(const std::vector<unsigned char>& plain) {
    if (plain.empty()) {
        return std::nullopt;
    }
    std::size_t payload = plain.size() - 1;
    switch (plain[0]) {
        case kInt: {
            if (payload != 4) {
                return std::nullopt;
            }
            // Bytes are widened before shifting, since a top byte of 80 hex or more shifted as a
            // plain int would run into the sign bit.
            std::uint32_t bits = plain[1] | (std::uint32_t{plain[2]} << 8) |
                                 (std::uint32_t{plain[3]} << 16) | (std::uint32_t{plain[4]} << 24);
            return PreferenceStore::Value(static_cast<int>(bits));
        }
        case kBool:
            if (payload != 1 || plain[1] > 1) {
                return std::nullopt;
            }
            return PreferenceStore::Value(plain[1] == 1);
        case kText:
            // A lone kind byte is a saved empty string, which stays distinct from no value at all.
            return PreferenceStore::Value(std::string(plain.begin() + 1, plain.end()));
        default:
            return std::nullopt;
    }
}

const unsigned char* NameBytes(std::string_view name) {
    return reinterpret_cast<const unsigned char*>(name.data());
}

}  // namespace

SealedBytes SealValue(const SecretKey& key, std::string_view name,
                      const PreferenceStore::Value& value) {
    std::vector<unsigned char> plain = Plaintext(value);
    // An int takes 5 plain bytes, so its sealed form is 24 + 5 + 16 = 45 bytes.
    SealedBytes sealed(kNonceSize + plain.size() + kTagSize);
    // A fresh random nonce each time: XChaCha's 24 bytes make a repeat negligible.
    randombytes_buf(sealed.data(), kNonceSize);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceSize, &length, plain.data(),
                                               plain.size(), NameBytes(name), name.size(), nullptr,
                                               sealed.data(), key.Bytes());
    sealed.resize(kNonceSize + static_cast<std::size_t>(length));
    return sealed;
}

std::optional<PreferenceStore::Value> OpenValue(const SecretKey& key, std::string_view name,
                                                const SealedBytes& sealed) {
    // Without this check the subtraction below would wrap round and ask for a huge buffer. Exactly
    // 40 bytes gets through, but holds no kind byte, so Parse turns it down.
    if (sealed.size() < kNonceSize + kTagSize) {
        return std::nullopt;
    }
    std::vector<unsigned char> plain(sealed.size() - kNonceSize - kTagSize);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            plain.data(), &length, nullptr, sealed.data() + kNonceSize, sealed.size() - kNonceSize,
            NameBytes(name), name.size(), sealed.data(), key.Bytes()) != 0) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(length));
    return Parse(plain);
}

}  // namespace platform
