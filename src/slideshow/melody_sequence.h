#pragma once
// The show's background melodies: in package order or shuffled, once or over and over, or not at
// all. Each melody is copied out of the show into a temporary file and played; the end of each
// one, reported by the player, starts the next. The same player plays the show's videos, so the
// end of a video comes here too: it finishes the video and moves on to the melody after the one
// the video interrupted.
//
// Invariants: MelodyCursor is the current melody while 0 <= MelodyCursor < MelodyCount; an
// ordered sequence that ran out leaves it at MelodyCount or more, a shuffled one at -1.
// ShuffleOrder holds the melodies still to come in the current shuffled cycle; ShuffleDone is
// set once a cycle without Loop is used up.

#include <cstdint>
#include <string>
#include <vector>

#include "media/media_player.h"

// What the melodies need from the window that plays them.
class MelodyHost {
 public:
  virtual ~MelodyHost() = default;
  // Copies melody `index` out of the show into its temporary file; returns the file's path.
  // Throws when it cannot.
  virtual std::string ExtractMelody(std::int32_t index) = 0;
  // Deletes melody `index`'s temporary file, if there is one.
  virtual void DeleteMelodyFile(std::int32_t index) = 0;
  // Whether a video occupies the player.
  virtual bool IsVideoPlaying() const = 0;
  // The video in `videoFile` has ended and the player is closed: hide its panel, delete the
  // file and let the slideshow go on at once.
  virtual void VideoEnded(const std::string& videoFile) = 0;
};

struct MelodySettings {
  bool Loop = false;
  bool Mute = false;
  bool ShuffleMelody = false;
};

class MelodySequence {
 public:
  MelodySequence(MediaPlayer& player, MelodyHost& host) : player_(player), host_(host) {}

  std::int32_t MelodyCount = 0;
  std::int32_t MelodyCursor = 0;
  std::vector<std::int32_t> ShuffleOrder;
  bool ShuffleDone = false;
  MelodySettings Settings;

  // A new show: `count` melodies, the cursor on the first, no shuffled cycle yet.
  void Reset(std::int32_t count, const MelodySettings& settings);

  // The start of the music with the full-screen show: nothing when muted; shuffled, the first
  // melody of a cycle; otherwise melody MelodyCursor. An extraction error goes to the caller.
  void Start();

  // Extracts and plays melody `index` (nothing for an index out of range). Extraction errors go
  // to the caller; a melody the player cannot open or play is skipped without a notification,
  // so the music stops there.
  void LoadMelody(std::int32_t index);

  // The player's notification. Only a successful end moves on: an interrupted melody (by a
  // video, by the end of the show) never advances the sequence. A video that fails while it
  // plays ends as if it had played out. Errors end it silently.
  void MPlayNotify(MediaOutcome outcome);

  // Whether `index` names a melody of the show.
  bool IsMelody(std::int32_t index) const { return index >= 0 && index < MelodyCount; }

 private:
  void ChooseNextMelody();

  MediaPlayer& player_;
  MelodyHost& host_;
};
