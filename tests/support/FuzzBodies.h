#pragma once

#include <cstddef>
#include <cstdint>

// What each fuzzer does with one input. The fuzzers call these, and the regression test feeds
// them every input a fuzzer once found, so a fixed crash stays fixed.

// Any bytes as a saved board string, read on the real scene.
void FuzzBoardString(const std::uint8_t* data, std::size_t size);
// Any bytes as the preference database file, opened, read and written by the real store, beside
// a key file holding this key (the seeds are real stores sealed under it, made by
// tools/make_store_seeds.sh). A save that reports success must read back, then and after
// reopening.
inline constexpr char kFuzzStoreKey[] = "berrykeep-store-fuzz-key-32bytes";
void FuzzPreferenceStore(const std::uint8_t* data, std::size_t size);
// Any bytes as a script for the scripted mode, on the real scene.
void FuzzScript(const std::uint8_t* data, std::size_t size);
