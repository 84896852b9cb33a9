/*
 * Holds password bytes in a vector that only this class can reach. Copies are forbidden, a move
 * takes the buffer over, and the destructor zeroes the bytes through Wipe before they are freed.
 */
#pragma once
// Typed password bytes (UTF-8) that are wiped from memory when they are no longer needed.

#include <sodium.h>

#include <cstddef>
#include <string_view>
#include <vector>

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  Secret(Secret&& other) noexcept : bytes_(std::move(other.bytes_)) {}
  ~Secret() { Wipe(); }

  const char* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  // Sizes are compared first. For equal sizes, sodium_memcmp takes the same time whatever the
  // bytes hold, and two empty secrets are equal without touching their buffers.
  bool operator==(const Secret& other) const {
    return bytes_.size() == other.bytes_.size() &&
           (bytes_.empty() ||
            sodium_memcmp(bytes_.data(), other.bytes_.data(), bytes_.size()) == 0);
  }

  void Wipe() {
    if (!bytes_.empty()) sodium_memzero(bytes_.data(), bytes_.size());
    bytes_.clear();
  }

 private:
  std::vector<char> bytes_;
};
