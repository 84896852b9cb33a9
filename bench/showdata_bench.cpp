// The reader touches only trailer, texts and tables, so its time does not grow with the
// payload; the entry copy runs as fast as a plain 512 KiB read/write loop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "bench_timing.h"
#include "os/file.h"
#include "pack/package_writer.h"
#include "showdata/extract_entry.h"
#include "showdata/show_reader.h"

namespace {

// The process id in the name keeps concurrent runs apart; the TMPDIR directory itself is never
// created here, only a file name inside it.
std::string ScratchPath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/slidesaver-bench-" + std::to_string(getpid()) + "-" +
         name;
}

// A show of one picture of `payload` bytes; the payload is a hole in the file, so a 1 GiB show
// costs no disk.
std::string MakeShow(const char* name, std::int64_t payload) {
  const std::string path = ScratchPath(name);
  ShowSource show;
  show.Texts.ShowTitle() = "bench";
  show.Texts.Effect() = "\x01\x02";
  const std::string texts = EncodeTexts(show.Texts);
  const std::string program(4096, 'P');

  // The single entry's payload starts right after its own table record, and the trailer sizes
  // count from that record onward, leaving out the 4096 program bytes; with a 1024-byte payload,
  // ImagesSize is PackageEntrySize + 1024. A 1 GiB payload still fits the int32 fields.
  PackageEntry entry;
  entry.Offset = static_cast<std::int32_t>(PackageEntrySize);
  entry.Size = static_cast<std::int32_t>(payload);
  StoreExtension(".jpg", entry.Extension);
  PackageTrailer t;
  t.ImageCount = 1;
  t.ImagesSize = static_cast<std::int32_t>(PackageEntrySize + payload);
  t.TextsSize = static_cast<std::int32_t>(texts.size());
  t.PackageSize = static_cast<std::int32_t>(t.ImagesSize + texts.size() + PackageTailSize);

  File out = File::CreateWrite(path);
  out.WriteAll(program.data(), program.size());
  const std::string table = EncodeEntry(entry);
  out.WriteAll(table.data(), table.size());
  // Seeking past the payload instead of writing it leaves a hole that reads back as zeros; a
  // failed seek aborts, because the texts would otherwise land at the wrong offset.
  if (lseek(out.Descriptor(), payload, SEEK_CUR) < 0) std::abort();
  out.WriteAll(texts.data(), texts.size());
  const std::string trailer = EncodeTrailer(t);
  out.WriteAll(trailer.data(), trailer.size());
  out.WriteAll(PackageMarker.data(), PackageMarker.size());
  return path;
}

void BM_ReadPackage(benchmark::State& state) {
  const std::int64_t payload = state.range(0);
  // The size decides the file name, so the 1 KiB and 1 GiB shows never share a file.
  const std::string path = MakeShow(payload > (1 << 20) ? "large" : "small", payload);
  for (auto _ : state) {
    // The file is opened and the package rebuilt in each iteration, so the open is part of the
    // measured time.
    File file = File::OpenRead(path);
    ShowPackage package;
    ReadPackage(file, false, package, {});
    benchmark::DoNotOptimize(package.Images.data());
  }
  state.counters["show_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadPackage)->Arg(1024)->Arg(std::int64_t{1} << 30)->Unit(benchmark::kMicrosecond);

// The reference: what any copy through a 512 KiB buffer costs on this machine.
void PlainCopy(const std::string& from, const std::string& to, std::int64_t size) {
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The buffer is the extraction's own size, so both copies move the same chunks.
  auto buffer = std::make_unique<char[]>(ExtractBufferSize);
  while (size > 0) {
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(size, ExtractBufferSize));
    // Any read or write that moves fewer bytes than the chunk aborts the run, so a reported time
    // is always that of a complete copy.
    if (::read(in, buffer.get(), chunk) != static_cast<ssize_t>(chunk)) std::abort();
    if (::write(out, buffer.get(), chunk) != static_cast<ssize_t>(chunk)) std::abort();
    size -= static_cast<std::int64_t>(chunk);
  }
  ::close(in);
  ::close(out);
}

void BM_ExtractEntryAgainstPlainCopy(benchmark::State& state) {
  const std::int64_t size = state.range(0);
  const std::string source = ScratchPath("source");
  const std::string target = ScratchPath("target");
  {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // One byte per 4 KiB page is set to the page number, so pages differ; at offset 8192 the byte
    // is 2, and it wraps after 256 pages.
    for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i >> 12);
    File out = File::CreateWrite(source);
    out.WriteAll(bytes.data(), bytes.size());
  }
  double extractSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    // Both copies write the same target, the extract first, and their seconds are summed over all
    // iterations.
    extractSeconds += SecondsOf([&] { ExtractEntry(source, target, 0, size); });
    plainSeconds += SecondsOf([&] { PlainCopy(source, target, size); });
  }
  // Total seconds are turned into a mean per iteration in milliseconds.
  state.counters["extract_ms"] = 1000 * extractSeconds / static_cast<double>(state.iterations());
  state.counters["plain_ms"] = 1000 * plainSeconds / static_cast<double>(state.iterations());
  ReportRatio(state, extractSeconds, plainSeconds, "ratio_to_plain");
  std::filesystem::remove(source);
  std::filesystem::remove(target);
}
BENCHMARK(BM_ExtractEntryAgainstPlainCopy)
    ->Arg(8 << 20)
    ->Arg(128 << 20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
