#include "slideshow/melody_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "base/random.h"
#include "support/recording_player.h"

namespace {

// The window's side of the melodies: files named after their melody, a video flag, and a log
// of what was deleted and finished.
class RecordingHost final : public MelodyHost {
 public:
  std::vector<std::string> Log;
  bool Video = false;

  std::string ExtractMelody(std::int32_t index) override {
    return "melody" + std::to_string(index);
  }
  void DeleteMelodyFile(std::int32_t index) override {
    Log.push_back("delete melody" + std::to_string(index));
  }
  bool IsVideoPlaying() const override { return Video; }
  void VideoEnded(const std::string& videoFile) override {
    Log.push_back("video ended " + videoFile);
    Video = false;
  }
};

struct MelodyCase {
  const char* name;
  std::int32_t melodies;
  MelodySettings settings;
  // s: the music starts; e/f: the current play ends well / with a stream error; v: a video
  // takes the player as the slideshow starts one; q: the outcomes of interrupted plays arrive.
  const char* script;
  // The melodies played, in order; "cycles" for a shuffled show, checked cycle by cycle.
  const char* played;
  std::int32_t plays;  // how many plays a shuffled row expects
  std::int32_t cursor;
  int videoEnds = 0;
  std::set<std::string> failing = {};
};

constexpr MelodySettings Plain{}, Loop{true, false, false}, Mute{false, true, false},
    Shuffle{false, false, true}, ShuffleLoop{true, false, true};

const MelodyCase Cases[] = {
    {"NoMelodiesPlayNothingAndAVideoEndOnlyRestartsTheShow", 0, Plain, "sve", "", 0, 1, 1},
    {"OneMelodyWithLoopPlaysAgainEachTimeItEnds", 1, Loop, "seee", "0 0 0 0", 0, 0},
    {"OneMelodyWithoutLoopPlaysOnce", 1, Plain, "see", "0", 0, 1},
    {"ThreeInOrderThenSilence", 3, Plain, "seeee", "0 1 2", 0, 3},
    {"ThreeInOrderWithLoopWrapToTheFirst", 3, Loop, "seee", "0 1 2 0", 0, 0},
    {"MuteNeitherAtTheStartNorAfterAVideo", 3, Mute, "sve", "", 0, 0, 1},
    {"AVideoInMelody1MovesOnToMelody2AndInterruptionsDoNotAdvance", 3, Plain, "sevqe", "0 1 2", 0,
     2, 1},
    {"AStreamErrorInAMelodyStopsTheMusic", 3, Plain, "sfe", "0", 0, 0},
    {"AVideoWhoseStreamBreaksStillEndsAndTheMusicGoesOn", 3, Plain, "sevf", "0 1 2", 0, 2, 1},
    {"AMelodyThatCannotBeOpenedStopsTheMusic", 3, Plain, "seee", "0", 0, 1, 0, {"melody1"}},
    {"AfterAnUnplayableMelodyAVideoEndMovesOn", 3, Plain, "seve", "0 2", 0, 2, 1, {"melody1"}},
    {"ThreeShuffledWithLoopPlayEachOncePerCycle", 3, ShuffleLoop, "seeeeeeeeeee", "cycles", 12, -2},
    {"ThreeShuffledWithoutLoopThenSilence", 3, Shuffle, "seeee", "cycles", 3, -1},
    {"ShuffledAndMutedPlayNothing", 3, {false, true, true}, "se", "", 0, 0},
};

void PrintTo(const MelodyCase& c, std::ostream* os) {
  *os << c.name;
}

class MelodySequenceTest : public ::testing::TestWithParam<MelodyCase> {};

std::vector<int> PlayedMelodies(const std::vector<std::string>& log) {
  std::vector<int> played;
  for (const std::string& line : log)
    if (line.rfind("play melody", 0) == 0) played.push_back(std::stoi(line.substr(11)));
  return played;
}

TEST_P(MelodySequenceTest, PlaysInTheRightOrder) {
  const MelodyCase& c = GetParam();
  SetRandSeed(20261212);
  RecordingPlayer player;
  player.FailingFiles = c.failing;
  RecordingHost host;
  MelodySequence music(player, host);
  player.OnNotify = [&music](MediaOutcome o) { music.MPlayNotify(o); };
  music.Reset(c.melodies, c.settings);

  int videoPlays = 0;
  for (const char* step = c.script; *step != 0; ++step) {
    switch (*step) {
      case 's':
        music.Start();
        break;
      case 'e':
        player.Finish(MediaOutcome::Successful);
        break;
      case 'f':
        player.Finish(MediaOutcome::Failure);
        break;
      case 'q':
        player.DeliverQueued();
        break;
      case 'v':  // the slideshow's video steps on the player
        player.SetNotify(false);
        player.SetDisplay(nullptr);
        player.Close();
        player.SetFileName("video.avi");
        player.Open();
        player.Play();
        player.SetNotify(true);
        host.Video = true;
        ++videoPlays;
        break;
    }
  }
  const std::vector<int> played = PlayedMelodies(player.Log);
  if (std::string(c.played) == "cycles") {
    ASSERT_EQ(static_cast<int>(played.size()), c.plays);
    for (std::size_t first = 0; first < played.size(); first += 3) {
      std::vector<int> cycle(played.begin() + static_cast<long>(first),
                             played.begin() + static_cast<long>(first + 3));
      std::sort(cycle.begin(), cycle.end());
      EXPECT_EQ(cycle, (std::vector<int>{0, 1, 2})) << "cycle from play " << first;
    }
    if (c.cursor == -1) {
      EXPECT_EQ(music.MelodyCursor, -1);
    } else {
      EXPECT_TRUE(music.IsMelody(music.MelodyCursor));
    }
  } else {
    std::ostringstream text;
    for (std::size_t i = 0; i < played.size(); ++i) text << (i ? " " : "") << played[i];
    EXPECT_EQ(text.str(), c.played);
    EXPECT_EQ(music.MelodyCursor, c.cursor);
  }
  EXPECT_EQ(std::count(host.Log.begin(), host.Log.end(), "video ended video.avi"), c.videoEnds);
  if (c.videoEnds == videoPlays) {
    EXPECT_FALSE(host.Video) << "a finished video still counts as playing";
  }
  // Every melody that ended well or was cut short by a video had its file deleted before the
  // next one was extracted over it.
  for (std::size_t i = 0; i + 1 < played.size(); ++i)
    EXPECT_NE(
        std::find(host.Log.begin(), host.Log.end(), "delete melody" + std::to_string(played[i])),
        host.Log.end());
}

INSTANTIATE_TEST_SUITE_P(Melodies, MelodySequenceTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shuffled cycle with Loop may start with the melody that ended the one before; across many
// cycles every order turns up, so the shuffle does draw from the shared generator.
TEST(MelodyShuffle, CyclesFollowTheSharedGenerator) {
  RecordingPlayer player;
  RecordingHost host;
  MelodySequence music(player, host);
  player.OnNotify = [&music](MediaOutcome o) { music.MPlayNotify(o); };
  SetRandSeed(1);
  music.Reset(3, ShuffleLoop);
  music.Start();
  for (int i = 0; i < 3 * 60; ++i) player.Finish(MediaOutcome::Successful);
  const std::vector<int> played = PlayedMelodies(player.Log);
  std::set<std::vector<int>> orders;
  for (std::size_t first = 0; first + 3 <= played.size(); first += 3)
    orders.insert({played[first], played[first + 1], played[first + 2]});
  EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
