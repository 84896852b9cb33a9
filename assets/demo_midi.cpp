// The demo's second melody: a short tune for vibraphone over a plucked bass, written as a
// Standard MIDI File (format 0, one track), so that the show carries a MIDI sequence too.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "demo_assets.h"

namespace {

constexpr int TicksPerBeat = 96;
constexpr std::uint32_t MicrosecondsPerBeat = 400000;  // 150 beats a minute

struct Note {
  int key;  // MIDI key, 60 = middle C
  double beats;
};

// In G major pentatonic, answering the WAV melody's phrase; ends on the tonic.
constexpr Note Tune[] = {{67, 1}, {71, 1}, {74, 1}, {76, 2}, {74, 1}, {71, 1},
                         {69, 2}, {67, 1}, {69, 1}, {71, 1}, {74, 1}, {76, 1},
                         {79, 2}, {76, 1}, {74, 1}, {71, 1}, {69, 1}, {67, 4}};
constexpr int BassKeys[] = {43, 38, 40, 36, 43, 38, 43};  // one per bar of four beats

struct Event {
  std::uint32_t tick;
  std::vector<unsigned char> bytes;
};

void PutVariable(std::vector<unsigned char>& out, std::uint32_t value) {
  unsigned char groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<unsigned char>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<unsigned char>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

void PutBig(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i)
    out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

void AddNote(std::vector<Event>& events, int channel, std::uint32_t start, std::uint32_t length,
             int key, int velocity) {
  const auto c = static_cast<unsigned char>(channel);
  events.push_back({start,
                    {static_cast<unsigned char>(0x90 | c), static_cast<unsigned char>(key),
                     static_cast<unsigned char>(velocity)}});
  events.push_back({start + length,
                    {static_cast<unsigned char>(0x80 | c), static_cast<unsigned char>(key), 64}});
}

}  // namespace

bool WriteMidiMelody(const std::string& path, std::string& error) {
  std::vector<Event> events;
  events.push_back({0,
                    {0xFF, 0x51, 0x03, static_cast<unsigned char>(MicrosecondsPerBeat >> 16),
                     static_cast<unsigned char>((MicrosecondsPerBeat >> 8) & 0xFF),
                     static_cast<unsigned char>(MicrosecondsPerBeat & 0xFF)}});
  events.push_back({0, {0xC0, 11}});  // vibraphone
  events.push_back({0, {0xC1, 32}});  // acoustic bass
  std::uint32_t tick = 0;
  for (const Note& note : Tune) {
    const auto length = static_cast<std::uint32_t>(note.beats * TicksPerBeat);
    AddNote(events, 0, tick, length - TicksPerBeat / 8, note.key, 96);
    tick += length;
  }
  std::uint32_t bar = 0;
  for (const int key : BassKeys) {
    AddNote(events, 1, bar, 3 * TicksPerBeat, key, 80);
    bar += 4 * TicksPerBeat;
  }
  // Stable order by time; at equal times a note's end comes before the next one's start.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    return (a.bytes[0] & 0xF0) == 0x80 && (b.bytes[0] & 0xF0) != 0x80;
  });

  std::vector<unsigned char> track;
  std::uint32_t last = 0;
  for (const Event& e : events) {
    PutVariable(track, e.tick - last);
    last = e.tick;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  PutVariable(track, TicksPerBeat);  // a beat of silence for the last notes to ring out
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<unsigned char> file = {'M', 'T', 'h', 'd'};
  PutBig(file, 6, 4);
  PutBig(file, 0, 2);  // format 0
  PutBig(file, 1, 2);  // one track
  PutBig(file, TicksPerBeat, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBig(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());

  return WriteBytes(path, file.data(), file.size(), error);
}
