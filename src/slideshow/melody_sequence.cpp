#include "slideshow/melody_sequence.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/random.h"

void MelodySequence::Reset(std::int32_t count, const MelodySettings& settings) {
  MelodyCount = count;
  MelodyCursor = 0;
  ShuffleOrder.clear();
  ShuffleDone = false;
  Settings = settings;
}

void MelodySequence::Start() {
  if (Settings.Mute) return;
  // Shuffled, the music starts as if a melody had just ended well.
  if (Settings.ShuffleMelody)
    MPlayNotify(MediaOutcome::Successful);
  else
    LoadMelody(MelodyCursor);
}

void MelodySequence::LoadMelody(std::int32_t index) {
  if (index >= MelodyCount || index < 0) return;
  const std::string path = host_.ExtractMelody(index);
  try {
    player_.Close();
    player_.SetFileName(path);
    player_.Open();
    player_.Play();
    player_.SetNotify(true);
  } catch (...) {
    // A melody that cannot be played is skipped; no notification will come for it.
  }
}

void MelodySequence::MPlayNotify(MediaOutcome outcome) {
  // A video whose stream broke ends as if it had played out, or the show would wait for it
  // forever; a melody that broke stops the music.
  const bool videoFailed = outcome == MediaOutcome::Failure && host_.IsVideoPlaying();
  if (outcome != MediaOutcome::Successful && !videoFailed) return;
  try {
    player_.SetNotify(false);
    if (host_.IsVideoPlaying()) {
      const std::string video = player_.FileName();
      // The task bar the original saver hid around this close has no counterpart over a
      // full-screen X window: there is nothing to hide or show again.
      player_.Close();
      host_.VideoEnded(video);
    } else {
      player_.Close();
    }
    if (IsMelody(MelodyCursor)) host_.DeleteMelodyFile(MelodyCursor);
    if (Settings.Mute) return;
    ChooseNextMelody();
    if (IsMelody(MelodyCursor)) LoadMelody(MelodyCursor);
  } catch (...) {
    // The music stops here; the show goes on.
  }
}

void MelodySequence::ChooseNextMelody() {
  const std::int32_t n = MelodyCount;
  if (!Settings.ShuffleMelody) {
    ++MelodyCursor;
    if (MelodyCursor >= n && Settings.Loop) MelodyCursor = 0;
    return;
  }
  if (ShuffleOrder.empty() && !ShuffleDone) {
    ShuffleOrder.resize(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(ShuffleOrder.begin(), ShuffleOrder.end(), 0);
    for (std::int32_t j = 0; j < n; ++j)
      std::swap(ShuffleOrder[static_cast<std::size_t>(j)],
                ShuffleOrder[static_cast<std::size_t>(Random(n))]);
  }
  if (ShuffleOrder.empty()) {
    MelodyCursor = -1;
    return;
  }
  MelodyCursor = ShuffleOrder.back();
  ShuffleOrder.pop_back();
  if (ShuffleOrder.empty() && !Settings.Loop) ShuffleDone = true;
}
