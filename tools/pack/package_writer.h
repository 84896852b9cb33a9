#pragma once
// Writes show packages: the regions in their order, the texts, the trailer and the marker.
// Used by the pack command and by tests that need packages, good or damaged.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "showdata/package.h"

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One stored file: its bytes come from a file on disk (Path) or from memory (Bytes).
struct PackagePayload {
  std::string Extension;  // with its dot, at most five bytes
  std::string Path;
  std::string Bytes;

  static PackagePayload FromFile(std::string path, std::string extension);
  static PackagePayload FromBytes(std::string bytes, std::string extension);
  std::int64_t Size() const;
};

struct ShowSource {
  ShowTexts Texts;
  // The defaults and colours; the sizes, counts and extension fields are computed.
  PackageTrailer Defaults;
  std::optional<PackagePayload> Preview;  // a BMP file; absent: no preview
  std::vector<PackagePayload> Images;
  std::optional<PackagePayload> Background;
  std::vector<PackagePayload> Melodies;
};

using PackageSink = std::function<void(const char* data, std::size_t size)>;

// The trailer the package will carry, every size computed; throws PackError when something
// does not fit the format (a size beyond 32 bits, an extension longer than five bytes, a
// text longer than 65,535 bytes).
PackageTrailer ComputeTrailer(const ShowSource& show);

// Writes the whole package, marker last; returns the trailer written.
PackageTrailer WritePackage(const ShowSource& show, const PackageSink& sink);

// The package in memory (for tests and small shows).
std::string BuildPackage(const ShowSource& show);

std::string EncodeTexts(const ShowTexts& texts);
std::string EncodeTrailer(const PackageTrailer& trailer);
std::string EncodeEntry(const PackageEntry& entry);
