#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/PreferenceStore.h"

namespace platform {

class SecretKey;

using SealedBytes = std::vector<unsigned char>;

// Seals a value with its kind, bound to the name it is saved under: a random nonce followed by the
// XChaCha20-Poly1305 ciphertext and tag, with the name as associated data.
[[nodiscard]] SealedBytes SealValue(const SecretKey& key, std::string_view name,
                                    const PreferenceStore::Value& value);

// The value back, or nothing when the bytes were altered, cut short, sealed under another key or
// sealed for another name.
[[nodiscard]] std::optional<PreferenceStore::Value> OpenValue(const SecretKey& key,
                                                              std::string_view name,
                                                              const SealedBytes& sealed);

}  // namespace platform
