#include "support/show_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

std::string PatternBytes(std::size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  // The multiplier is odd, so distinct seeds start from distinct states; each byte is then the
  // state's low 8 bits after three shift-xor steps.
  std::uint32_t x = seed * 2654435761u + 1u;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x);
  }
  return bytes;
}

ShowSource SampleShow() {
  ShowSource show;
  for (int i = 0; i < ShowTexts::Count; ++i) show.Texts.Items[i] = "text " + std::to_string(i + 1);
  show.Texts.ShowTitle() = "Sample \xE9t\xE9 show";  // Windows-1252 bytes
  show.Texts.Effect() = std::string("\x01\x05\x66", 3);
  PackageTrailer& d = show.Defaults;
  d.Seconds = 7;
  d.DisplayOrder = 2;
  d.BackColor1 = 0x00112233;
  d.BackColor2 = 0x00445566;
  d.GradientStyle = 3;
  d.Stretch = 1;
  d.Loop = 1;
  d.ShuffleMelody = 1;
  d.EffectSpeed = 4;
  show.Preview = PackagePayload::FromBytes(PatternBytes(300, 1), ".bmp");
  // Every payload has a different size and seed, so payloads cannot be mistaken for one another.
  show.Images = {PackagePayload::FromBytes(PatternBytes(1000, 2), ".jpg"),
                 PackagePayload::FromBytes(PatternBytes(20, 3), ".jpeg"),
                 PackagePayload::FromBytes(PatternBytes(555, 4), ".AVI")};
  show.Background = PackagePayload::FromBytes(PatternBytes(64, 5), ".gif");
  show.Melodies = {PackagePayload::FromBytes(PatternBytes(777, 6), ".wav"),
                   PackagePayload::FromBytes(PatternBytes(33, 7), ".mid")};
  return show;
}

void WriteShowFile(const std::string& path, const std::string& package) {
  WriteWholeFile(path, StandInProgram + package);
}

void WriteSparseShowFile(const std::string& path, std::int64_t holeSize,
                         const std::string& package) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // ftruncate extends the empty file to holeSize, leaving an unallocated hole; a failure here
  // skips the writes.
  bool written = ::ftruncate(fd, holeSize) == 0;
  // pwrite may write less than asked, so the loop resumes at done; a zero or negative return stops
  // it.
  for (std::size_t done = 0; written && done < package.size();) {
    const ssize_t put = ::pwrite(fd, package.data() + done, package.size() - done,
                                 holeSize + static_cast<std::int64_t>(done));
    written = put > 0;
    if (written) done += static_cast<std::size_t>(put);
  }
  ::close(fd);
  if (!written) throw std::runtime_error("cannot write " + path);
}
