/*
 * Tests GstMediaPlayer on media made at run time by sox and gst-launch-1.0 in a scratch folder.
 * Environment overrides point both sinks at a synchronised fakesink, so playback runs in real time
 * with no device. The fixture collects each outcome passed to OnNotify into a vector.
 * WaitForOutcomes pumps the Qt event loop, because outcomes arrive as events rather than inside
 * the call that caused them. Items follow the order Close, SetFileName, Open, Play. The thread
 * test counts the entries of /proc/self/task.
 */
#include "media/gst_media_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/env_override.h"
#include "support/scratch_folder.h"

namespace {

// Media made at test time by the system's own tools.
class Media {
 public:
  // Owns the generated files; File(name) gives the path of `name` inside it.
  ScratchFolder folder;

  // Runs the command through the shell with all output discarded. A nonzero exit records a failure
  // but still returns the path, so the test goes on and fails later when the file will not open.
  std::string Made(const std::string& name, const std::string& command) {
    const std::string path = folder.File(name);
    const std::string line = command + " >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0)
      ADD_FAILURE() << "could not make " << name << ": " << command;
    return path;
  }
  // sox synthesizes a 440 Hz sine, 44.1 kHz, stereo, 16-bit, lasting `seconds`; 0.3 becomes the
  // text "0.300000" in the command.
  std::string Wav(const std::string& name, double seconds) {
    return Made(name, "sox -n -r 44100 -c 2 -b 16 '" + folder.File(name) + "' synth " +
                          std::to_string(seconds) + " sine 440");
  }
  // videotestsrc emits `frames` buffers at 25 per second, so the default 10 frames last 0.4 s.
  // `encoder` is a pipeline fragment spliced in as is, muxer included.
  std::string Video(const std::string& name, const std::string& encoder, int w, int h,
                    int frames = 10) {
    return Made(name, "gst-launch-1.0 -q videotestsrc num-buffers=" + std::to_string(frames) +
                          " ! video/x-raw,width=" + std::to_string(w) +
                          ",height=" + std::to_string(h) + ",framerate=25/1 ! " + encoder +
                          " ! filesink location='" + folder.File(name) + "'");
  }
  std::string Ogg(const std::string& name, int buffers) {
    return Made(name, "gst-launch-1.0 -q audiotestsrc num-buffers=" + std::to_string(buffers) +
                          " ! vorbisenc ! oggmux ! filesink location='" + folder.File(name) + "'");
  }
  // One note, a quarter of a second, as a standard MIDI file.
  std::string Midi(const std::string& name) {
    static const char bytes[] =
        "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0"
        "MTrk\x00\x00\x00\x0d\x00\x90\x3c\x64\x81\x70\x80\x3c\x40\x00\xff\x2f\x00";
    // `sizeof bytes - 1` drops the NUL the literal adds; the explicit length keeps the embedded
    // zero bytes that a plain C-string constructor would stop at.
    WriteWholeFile(folder.File(name), std::string(bytes, sizeof bytes - 1));
    return folder.File(name);
  }
  std::string Bytes(const std::string& name, const std::string& bytes) {
    WriteWholeFile(folder.File(name), bytes);
    return folder.File(name);
  }
};

// Members are built in declaration order, so both sink overrides are in place before `player`
// exists. They are destroyed in reverse, so the player is gone before the overrides are restored.
class GstPlayerTest : public ::testing::Test {
 protected:
  // No sound card, no screen: both sinks play in real time into nothing.
  EnvOverride audio{"SLIDESAVER_AUDIO_SINK", "fakesink sync=true"};
  EnvOverride video{"SLIDESAVER_VIDEO_SINK", "fakesink sync=true"};
  Media media;
  GstMediaPlayer player;
  // Outcomes in the order they were delivered; tests clear it between items.
  std::vector<MediaOutcome> outcomes;

  void SetUp() override {
    // Hooked in SetUp so it is in place before any test body plays.
    player.OnNotify = [this](MediaOutcome o) { outcomes.push_back(o); };
  }

  // Closing first ends any previous item, so each call starts from a closed player.
  void OpenAndPlay(const std::string& path) {
    player.Close();
    player.SetFileName(path);
    player.Open();
    player.Play();
  }

  // Handles events until `count` outcomes have arrived or `seconds` have passed.
  void WaitForOutcomes(std::size_t count, double seconds = 10) {
    // Milliseconds; the default of 10 seconds gives 10000.
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    // Each pass handles events for at most 20 ms. A timeout is not a failure here: the caller's
    // EXPECT on `outcomes` reports it.
    while (outcomes.size() < count && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_F(GstPlayerTest, EachWayAnItemEndsGivesExactlyOneOutcome) {
  const std::string wav = media.Wav("tone.wav", 0.3);
  const std::string midi = media.Midi("note.mid");

  OpenAndPlay(wav);
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful})
      << "a WAV played to its end";

  outcomes.clear();
  OpenAndPlay(midi);
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful})
      << "a MIDI file played to its end";

  outcomes.clear();
  const std::string longer = media.Wav("long.wav", 5);
  OpenAndPlay(longer);
  // Closes the 5-second tone early; the Aborted outcome must be queued, not delivered during
  // Close, which the next line checks.
  player.Close();
  EXPECT_TRUE(outcomes.empty()) << "an outcome arrived inside the call that caused it";
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Aborted}) << "closed while playing";

  outcomes.clear();
  player.SetFileName(wav);
  player.Open();
  player.Play();
  // Play twice without Close: the first play is reported as Superseded, then the second runs to
  // its end.
  player.Play();
  EXPECT_TRUE(outcomes.empty());
  WaitForOutcomes(2);
  EXPECT_EQ(outcomes,
            (std::vector<MediaOutcome>{MediaOutcome::Superseded, MediaOutcome::Successful}))
      << "played again before the end";
}

TEST_F(GstPlayerTest, EveryMelodyFormatOfAShowPlaysToItsEnd) {
  const std::string midi = ReadWholeFile(media.Midi("for-rmi.mid"));
  std::string rmi = "RIFF";
  // Appends `v` as four little-endian bytes; 0x12345678 gives 78 56 34 12.
  const auto put32 = [&rmi](std::size_t v) {
    for (int i = 0; i < 4; ++i) rmi.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The RIFF size counts everything after itself: "RMID" (4), the "data" chunk header (8) and the
  // MIDI bytes; a 100-byte MIDI gives 112.
  put32(4 + 8 + midi.size());
  rmi += "RMIDdata";
  put32(midi.size());
  rmi += midi;
  // Pipes ten audio test buffers through `encoder` straight to a file; a container comes only from
  // a muxer in the fragment.
  const auto encoded = [this](const char* name, const char* encoder) {
    return media.Made(name, std::string("gst-launch-1.0 -q audiotestsrc num-buffers=10 ! ") +
                                encoder + " ! filesink location='" + media.folder.File(name) + "'");
  };
  const std::string files[] = {
      media.Wav("tone.wav", 0.2),
      media.Midi("tune.mid"),
      media.Bytes("tune.rmi", rmi),
      encoded("tone.mp3", "lamemp3enc"),
      encoded("tone.ogg", "vorbisenc ! oggmux"),
      encoded("tone.opus", "opusenc ! oggmux"),
      encoded("tone.flac", "flacenc"),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    outcomes.clear();
    ASSERT_NO_THROW(OpenAndPlay(file));
    // A sound-only item has no picture, so its display rectangle is empty.
    EXPECT_TRUE(player.DisplayRect().IsEmpty());
    WaitForOutcomes(1);
    EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful});
  }
}

TEST_F(GstPlayerTest, TheEndOfAClosedItemNeverReachesTheNextOne) {
  const std::string first = media.Wav("first.wav", 0.2);
  const std::string second = media.Wav("second.wav", 0.6);
  OpenAndPlay(first);
  // The race under test: the first item's end is already queued for this thread (it ends
  // while this thread does not handle events) when the next one opens.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  OpenAndPlay(second);
  WaitForOutcomes(2);
  // The first item must report Aborted from the close, not the Successful end that was already
  // queued.
  EXPECT_EQ(outcomes, (std::vector<MediaOutcome>{MediaOutcome::Aborted, MediaOutcome::Successful}));
}

TEST_F(GstPlayerTest, WithTheNotifySwitchOffAPlayEndsUnreported) {
  const std::string wav = media.Wav("tone.wav", 0.2);
  player.SetNotify(false);
  player.Close();  // the switch covers this command only
  // Close reset the switch, so notification is on again.
  EXPECT_TRUE(player.Notify());
  player.SetFileName(wav);
  player.Open();
  player.SetNotify(false);
  player.Play();
  // Turning the switch back on after Play does not bring back the report of that play.
  player.SetNotify(true);
  // 1.5 s is well past the 0.2-s tone, so an unreported end has had time to arrive.
  WaitForOutcomes(1, 1.5);
  EXPECT_TRUE(outcomes.empty());
  // A second Play after the end starts from the beginning and is reported.
  player.Play();
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful})
      << "a replay from the start";
}

TEST_F(GstPlayerTest, ADamagedStreamEndsWithAFailure) {
  // A second chained stream whose codec headers are garbage: decoding breaks after the
  // first has played for a while.
  // The encoder picks random stream serials, and with some of them the demuxer already notices
  // the damaged chain when the file is opened (a refusal, which is right too, but not the case
  // tested here): such a file is made again.
  bool opened = false;
  // Up to 8 attempts; each one makes both source files again, with new stream serials.
  for (int attempt = 0; attempt < 8 && !opened; ++attempt) {
    const std::string good = media.Ogg("good.ogg", 40);
    std::string tail = ReadWholeFile(media.Ogg("tail.ogg", 20));
    // Overwrites the middle third of the tail with bytes derived from the index, leaving the first
    // and last thirds intact; a 900-byte tail changes indices 300 to 599.
    for (std::size_t i = tail.size() / 3; i < tail.size() * 2 / 3; ++i)
      tail[i] = static_cast<char>(i * 37);
    // Appending one Ogg file to another gives a chained stream.
    const std::string broken = media.Bytes("broken.ogg", ReadWholeFile(good) + tail);
    try {
      OpenAndPlay(broken);
      opened = true;
    } catch (const MediaError&) {
      player.Close();
    }
  }
  ASSERT_TRUE(opened) << "every damaged file was refused at opening";
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Failure});
}

TEST_F(GstPlayerTest, AVideoOpensWithItsNaturalSizeAndPlaysToItsEnd) {
  struct Row {
    const char* name;
    const char* encoder;
    int w, h;
  };
  const Row rows[] = {{"c.avi", "jpegenc ! avimux", 320, 240},
                      {"c.mpg", "mpeg2enc format=0 ! mplex format=0", 352, 288}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    outcomes.clear();
    const std::string path = media.Video(row.name, row.encoder, row.w, row.h);
    player.Close();
    player.SetFileName(path);
    player.Open();
    // Right after Open, the rectangle is the natural size at the origin: (0, 0, w, h).
    const Rect natural = player.DisplayRect();
    EXPECT_EQ(natural.Left, 0);
    EXPECT_EQ(natural.Top, 0);
    EXPECT_EQ(natural.Right, row.w);
    EXPECT_EQ(natural.Bottom, row.h);
    // A display size other than the natural one must not keep playback from reaching its end.
    player.SetDisplayRect({0, 0, 200, 100});
    player.Play();
    WaitForOutcomes(1);
    EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful});
  }
  // A sound file opened after a video must report no picture.
  player.SetFileName(media.Wav("tone.wav", 0.1));
  player.Open();
  EXPECT_TRUE(player.DisplayRect().IsEmpty()) << "sound alone has no picture";
}

// Each row must throw MediaError from Open with both the path and the reason in its text. An empty
// reason matches any text, because find("") returns 0.
TEST_F(GstPlayerTest, WhatCannotBePlayedFailsToOpenNamingTheFileAndTheReason) {
  std::string unknownCodec = ReadWholeFile(media.Video("src.avi", "jpegenc ! avimux", 64, 48));
  // Replaces every "MJPG" codec tag with "ZZZZ"; the lengths match, so searching on from the same
  // position finishes.
  for (std::size_t at = 0; (at = unknownCodec.find("MJPG", at)) != std::string::npos;)
    unknownCodec.replace(at, 4, "ZZZZ");
  struct Row {
    const char* fault;
    std::string path;
    const char* reason;  // a part of the message
  };
  const Row rows[] = {
      {"no decoder for the video's codec", media.Bytes("unknown.avi", unknownCodec),
       "no decoder for video/"},
      {"random bytes", media.Bytes("noise.wav", std::string(4096, '\x5a')), ""},
      {"an empty file", media.Bytes("empty.mpg", ""), ""},
      {"no such file", media.folder.File("missing.wav"), "No such file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    player.Close();
    player.SetFileName(row.path);
    try {
      player.Open();
      ADD_FAILURE() << "opened";
    } catch (const MediaError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(row.path), std::string::npos) << text;
      EXPECT_NE(text.find(row.reason), std::string::npos) << text;
    }
    // A failed Open leaves nothing open, so Play must throw too.
    EXPECT_THROW(player.Play(), MediaError) << "nothing is open after a failed open";
  }
  // A short wait confirms that failed opens deliver no outcome.
  WaitForOutcomes(1, 0.3);
  EXPECT_TRUE(outcomes.empty());
}

TEST_F(GstPlayerTest, TheSystemsOwnOutputPlaysOrWithNoDeviceFallsSilentAndEndsAlike) {
  // A null value unsets the variable, so the player uses the system's own output; the test expects
  // Successful with or without a sound device.
  EnvOverride system{"SLIDESAVER_AUDIO_SINK", nullptr};
  OpenAndPlay(media.Wav("tone.wav", 0.2));
  WaitForOutcomes(1);
  EXPECT_EQ(outcomes, std::vector<MediaOutcome>{MediaOutcome::Successful});
}

TEST_F(GstPlayerTest, ABadSinkDescriptionIsAnErrorOfTheOpen) {
  // The sink name does not exist, so Open must throw MediaError naming the variable.
  EnvOverride bad{"SLIDESAVER_AUDIO_SINK", "nosuchsink"};
  player.SetFileName(media.Wav("tone.wav", 0.1));
  try {
    player.Open();
    ADD_FAILURE() << "opened";
  } catch (const MediaError& e) {
    EXPECT_NE(std::string(e.what()).find("SLIDESAVER_AUDIO_SINK"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// Each entry of /proc/self/task is one thread of this process on Linux.
int ThreadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

// Handles events until the process runs `count` threads or the deadline passes; returns the count.
int WaitForThreads(int count, int ms = 3000) {
  QDeadlineTimer deadline(ms);
  while (ThreadCount() != count && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return ThreadCount();
}

// The threads an item started end (they may idle half a second in GLib's pool first): none
// outlives the player by more than a moment.
TEST_F(GstPlayerTest, NoThreadOfAnItemOutlivesThePlayer) {
  const std::string wav = media.Wav("tone.wav", 2);
  // What earlier players left idling ends first; the count then stays put.
  int before = -1;
  // Pumps events in 800-ms steps until two counts in a row are equal, or 5 s pass.
  for (QDeadlineTimer deadline(5000); !deadline.hasExpired();) {
    const int now = ThreadCount();
    if (now == before) break;
    before = now;
    WaitForThreads(-1, 800);
  }
  {
    // A separate player in an inner scope, so its destructor runs at the closing brace while it is
    // still playing. It uses the fixture's fakesink overrides.
    GstMediaPlayer other;
    other.SetFileName(wav);
    other.Open();
    other.Play();
    EXPECT_GT(ThreadCount(), before) << "a playing item has threads of its own";
  }
  // Within 3 s of destruction, the count must return to the settled figure.
  EXPECT_EQ(WaitForThreads(before), before);
}

}  // namespace
