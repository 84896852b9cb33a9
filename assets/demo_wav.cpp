// The demo melody: a little pentatonic tune of sine notes with soft attacks and decays, over a
// quiet bass, as 16-bit mono PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "demo_assets.h"

namespace {

constexpr int SampleRate = 22050;
constexpr double Beat = 0.3;  // seconds

struct Note {
  int semitone;  // from A4 (440 Hz)
  double beats;
};

struct BassNote {
  double startBeat;
  double beats;
  int semitone;
};

// In C major pentatonic; ends on the tonic.
constexpr Note Tune[] = {{-9, 1}, {-5, 1}, {-2, 1}, {3, 2},  {0, 1},  {-2, 1}, {-5, 2},
                         {-7, 1}, {-5, 1}, {-2, 1}, {0, 1},  {3, 1},  {7, 2},  {5, 1},
                         {3, 1},  {0, 1},  {-2, 1}, {-5, 1}, {-7, 1}, {-9, 4}};
// One bass note per bar of four beats, the last one under the closing note.
constexpr BassNote Bass[] = {{0, 4, -33},  {4, 4, -28},  {8, 4, -31},   {12, 4, -26},
                             {16, 4, -33}, {20, 4, -28}, {24, 2.5, -33}};

double Frequency(int semitone) {
  return 440.0 * std::pow(2.0, semitone / 12.0);
}

// Adds a note with a few harmonics, a 12 ms attack, an exponential decay and a 40 ms release.
void AddNote(std::vector<double>& mix, double start, double length, double frequency, double volume,
             double decay) {
  const auto first = static_cast<std::size_t>(start * SampleRate);
  const auto count = static_cast<std::size_t>(length * SampleRate);
  constexpr double Attack = 0.012, Release = 0.04;
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / SampleRate;
    double envelope = std::exp(-decay * t);
    if (t < Attack) envelope *= t / Attack;
    if (length - t < Release) envelope *= (length - t) / Release;
    const double phase = 2.0 * std::numbers::pi * frequency * t;
    const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    mix[first + i] += volume * envelope * tone;
  }
}

void Put16(std::vector<unsigned char>& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteMelody(const std::string& path, std::string& error) {
  double beats = 0;
  for (const Note& note : Tune) beats += note.beats;
  const double seconds = beats * Beat + 0.5;  // a short tail for the last note to fade
  std::vector<double> mix(static_cast<std::size_t>(seconds * SampleRate), 0.0);

  double at = 0;
  for (const Note& note : Tune) {
    const double length = note.beats * Beat;
    AddNote(mix, at, length + 0.25, Frequency(note.semitone), 1.0, 2.5);
    at += length;
  }
  for (const BassNote& note : Bass)
    AddNote(mix, note.startBeat * Beat, note.beats * Beat, Frequency(note.semitone), 0.45, 0.8);

  double peak = 0;
  for (const double s : mix) peak = std::max(peak, std::abs(s));
  const double scale = peak > 0 ? 0.6 * 32767.0 / peak : 0;

  const auto dataSize = static_cast<std::uint32_t>(mix.size() * 2);
  std::vector<unsigned char> wav;
  wav.reserve(44 + dataSize);
  PutTag(wav, "RIFF");
  Put32(wav, 36 + dataSize);
  PutTag(wav, "WAVE");
  PutTag(wav, "fmt ");
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, SampleRate);
  Put32(wav, SampleRate * 2);  // bytes per second
  Put16(wav, 2);               // bytes per frame
  Put16(wav, 16);              // bits per sample
  PutTag(wav, "data");
  Put32(wav, dataSize);
  for (const double s : mix) {
    const auto sample = static_cast<std::int16_t>(std::lround(s * scale));
    Put16(wav, static_cast<std::uint16_t>(sample));
  }

  return WriteBytes(path, wav.data(), wav.size(), error);
}
