// The media player's figures, each beside a bare GStreamer playbin doing the same in the same
// run (the floor our player stands on):
// - the gap from the end of one melody to the first sample of the next, through the melody
//   sequence and the player (the notification, closing, deleting, copying the next file out,
//   opening, playing); the floor is a bare playbin from nothing to its first sample;
// - from the start of a 640x480 video's steps (copy out, open, fit, play) to its first frame on
//   screen, against a bare playbin drawing into the same window (needs an X display);
// - resident memory over 200 melody changes, against the resident size at the start;
// - the processor time of playing a WAV melody, against a bare playbin playing it.
// The audio sink is a sink of this program that notes when the first sample of an item is
// played and when its end is reached, in real time (synchronised to the clock).

#include <benchmark/benchmark.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gst/video/videooverlay.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "media/gst_media_player.h"
#include "slideshow/melody_sequence.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::atomic<std::int64_t> firstSampleNs{0}, endNs{0}, lastSampleEndNs{0};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

}  // namespace

// --- The noting sink ---------------------------------------------------------------------------

extern "C" {
struct BenchSink {
  GstBaseSink parent;
  gboolean rendered;
};
struct BenchSinkClass {
  GstBaseSinkClass parent_class;
};
G_DEFINE_TYPE(BenchSink, bench_sink, GST_TYPE_BASE_SINK)
}

// A synchronised sink renders each buffer when its first sample is due: the item's last sample
// has played one buffer duration after its last render.
static GstFlowReturn BenchSinkRender(GstBaseSink* sink, GstBuffer* buffer) {
  auto* self = reinterpret_cast<BenchSink*>(sink);
  const std::int64_t now = NowNs();
  if (!self->rendered) {
    self->rendered = TRUE;
    firstSampleNs = now;
  }
  const GstClockTime duration = GST_BUFFER_DURATION(buffer);
  lastSampleEndNs =
      now + (GST_CLOCK_TIME_IS_VALID(duration) ? static_cast<std::int64_t>(duration) : 0);
  return GST_FLOW_OK;
}

static gboolean BenchSinkEvent(GstBaseSink* sink, GstEvent* event) {
  if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) endNs = NowNs();
  return GST_BASE_SINK_CLASS(bench_sink_parent_class)->event(sink, event);
}

static void bench_sink_class_init(BenchSinkClass* klass) {
  GstElementClass* element = GST_ELEMENT_CLASS(klass);
  static GstStaticPadTemplate sinkTemplate =
      GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);
  gst_element_class_add_static_pad_template(element, &sinkTemplate);
  gst_element_class_set_static_metadata(element, "Bench sink", "Sink/Audio",
                                        "Notes first samples and ends", "slidesaver");
  GST_BASE_SINK_CLASS(klass)->render = BenchSinkRender;
  GST_BASE_SINK_CLASS(klass)->event = BenchSinkEvent;
}

static void bench_sink_init(BenchSink* self) {
  self->rendered = FALSE;
  gst_base_sink_set_sync(GST_BASE_SINK(self), TRUE);
}

namespace {

std::string Scratch(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir =
      fs::path(tmp ? tmp : "/tmp") / ("slidesaver-media-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return (dir / name).string();
}

void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    std::fprintf(stderr, "failed: %s\n", command.c_str());
}

std::string Tone(const std::string& name, double seconds) {
  const std::string path = Scratch(name);
  if (!fs::exists(path))
    Run("sox -n -r 44100 -c 2 -b 16 '" + path + "' synth " + std::to_string(seconds) + " sine 440");
  return path;
}

// Handles events as the program's idle loop does, blocking between them, until `done` (checked
// at least every 2 ms) or the deadline.
void Pump(const std::function<bool()>& done, int ms = 10000, bool poll = true) {
  QDeadlineTimer deadline(ms);
  QTimer tick;
  if (poll) tick.start(2);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double Ms(std::int64_t ns) {
  return static_cast<double>(ns) / 1e6;
}

// Mean and worst of a benchmark's measured milliseconds, beside the bare playbin's floor.
struct Spread {
  double sum = 0, worst = 0;
  int n = 0;
  void Add(double ms) {
    sum += ms;
    worst = std::max(worst, ms);
    ++n;
  }
  void Report(benchmark::State& state, const std::string& name, double floorMs) const {
    state.counters[name + "_ms_mean"] = sum / n;
    state.counters[name + "_ms_max"] = worst;
    state.counters["bare_playbin_ms"] = floorMs;
    state.counters["mean_over_bare"] = sum / n / floorMs;
  }
};

// The window's side of the melodies: the files are copied out as the show copies them.
class CopyingHost final : public MelodyHost {
 public:
  std::vector<std::string> Sources;
  std::string Temp = Scratch("SSSND.wav");
  std::string ExtractMelody(std::int32_t index) override {
    fs::copy_file(Sources.at(static_cast<std::size_t>(index)), Temp,
                  fs::copy_options::overwrite_existing);
    return Temp;
  }
  void DeleteMelodyFile(std::int32_t) override { fs::remove(Temp); }
  bool IsVideoPlaying() const override { return false; }
  void VideoEnded(const std::string&) override {}
};

// A bare playbin for `file`, its sound going into the noting sink.
GstElement* NotingPlaybin(const std::string& file) {
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
  g_object_set(playbin, "uri", uri, "audio-sink", gst_element_factory_make("benchsink", nullptr),
               nullptr);
  g_free(uri);
  return playbin;
}

// A bare playbin: from nothing to its first sample (or, with `playOut`, to its end), into the
// noting sink. Returns the nanoseconds to the first sample.
std::int64_t BarePlaybin(const std::string& file, bool playOut) {
  GstElement* playbin = NotingPlaybin(file);
  firstSampleNs = 0;
  endNs = 0;
  const std::int64_t start = NowNs();
  gst_element_set_state(playbin, GST_STATE_PLAYING);
  Pump([&] { return playOut ? endNs != 0 : firstSampleNs != 0; });
  const std::int64_t first = firstSampleNs - start;
  gst_element_set_state(playbin, GST_STATE_NULL);
  gst_object_unref(playbin);
  return first;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Two short melodies over and over, through the melody sequence and the player, into `sink`.
struct LoopingMelodies {
  explicit LoopingMelodies(const char* sink) {
    setenv("SLIDESAVER_AUDIO_SINK", sink, 1);
    host.Sources = {Tone("a.wav", 0.3), Tone("b.wav", 0.3)};
    player.OnNotify = [this](MediaOutcome o) {
      ++changes;
      music.MPlayNotify(o);
    };
    music.Reset(2, {true, false, false});
  }
  ~LoopingMelodies() {
    player.Close();
    unsetenv("SLIDESAVER_AUDIO_SINK");
  }
  GstMediaPlayer player;
  CopyingHost host;
  MelodySequence music{player, host};
  int changes = 0;
};

// --- The gap between melodies --------------------------------------------------------------------

void BM_MelodyChangeGap(benchmark::State& state) {
  LoopingMelodies melodies("benchsink");
  firstSampleNs = endNs = 0;
  melodies.music.Start();
  Spread gaps;
  for (auto _ : state) {
    // The current melody ends; the next one's first sample follows.
    Pump([] { return endNs != 0; });
    const std::int64_t end = lastSampleEndNs;
    firstSampleNs = 0;
    endNs = 0;
    Pump([] { return firstSampleNs != 0; });
    const double gap = Ms(firstSampleNs - end);
    state.SetIterationTime(gap / 1e3);
    gaps.Add(gap);
  }
  melodies.player.Close();
  double floor = 0;
  for (int i = 0; i < 5; ++i) floor += Ms(BarePlaybin(melodies.host.Sources[0], false)) / 5;
  gaps.Report(state, "gap", floor);
}
BENCHMARK(BM_MelodyChangeGap)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- A video's first frame ----------------------------------------------------------------------

// True once the window shows something other than black.
bool ShowsPicture(QWidget& window) {
  const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
  for (int y = 0; y < shot.height(); y += 16)
    for (int x = 0; x < shot.width(); x += 16)
      if ((shot.pixel(x, y) & 0xFFFFFF) > 0x202020) return true;
  return false;
}

void BlackOut(QWidget& window) {
  window.hide();
  window.show();
  Pump([&] { return !ShowsPicture(window); }, 2000);
}

void BM_VideoFirstFrame(benchmark::State& state) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    state.SkipWithError("needs an X display (run under Xvfb)");
    return;
  }
  setenv("SLIDESAVER_AUDIO_SINK", "fakesink sync=true", 1);
  const std::string source = Scratch("bars.avi");
  if (!fs::exists(source))
    Run("gst-launch-1.0 -q videotestsrc num-buffers=50 ! "
        "video/x-raw,width=640,height=480,framerate=25/1 ! jpegenc ! "
        "avimux ! filesink location='" +
        source + "'");
  const std::string temp = Scratch("SSIMG.avi");
  QWidget top;
  top.setGeometry(0, 0, 800, 600);
  top.setStyleSheet("background: black");
  QWidget panel(&top);
  panel.setAttribute(Qt::WA_NativeWindow);
  panel.setStyleSheet("background: black");
  top.show();
  GstMediaPlayer player;
  Spread times;
  for (auto _ : state) {
    player.Close();
    panel.hide();
    BlackOut(top);
    const auto start = Clock::now();
    fs::copy_file(source, temp, fs::copy_options::overwrite_existing);
    player.SetNotify(false);
    player.SetDisplay(nullptr);
    player.Close();
    player.SetFileName(temp);
    player.Open();
    const Rect natural = player.DisplayRect();
    panel.setGeometry(0, 0, 800, 800 * natural.Bottom / natural.Right);
    player.SetDisplay(&panel);
    player.SetDisplayRect({0, 0, panel.width(), panel.height()});
    player.Play();
    panel.show();
    player.SetNotify(true);
    Pump([&] { return ShowsPicture(panel); });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.Add(seconds * 1e3);
  }
  player.Close();
  // The floor: a bare playbin drawing the same file into the same window.
  double floor = 0;
  const int bare = 5;
  for (int i = 0; i < bare; ++i) {
    panel.hide();
    BlackOut(top);
    const auto start = Clock::now();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    gchar* uri = gst_filename_to_uri(source.c_str(), nullptr);
    g_object_set(playbin, "uri", uri, "video-sink", gst_element_factory_make("ximagesink", nullptr),
                 "audio-sink", gst_element_factory_make("fakesink", nullptr), nullptr);
    g_free(uri);
    panel.show();
    gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(playbin), panel.winId());
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    Pump([&] { return ShowsPicture(panel); });
    floor += std::chrono::duration<double, std::milli>(Clock::now() - start).count() / bare;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
  }
  times.Report(state, "first_frame", floor);
  unsetenv("SLIDESAVER_AUDIO_SINK");
}
BENCHMARK(BM_VideoFirstFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Memory over melody changes -----------------------------------------------------------------

void BM_MelodyChangesMemory(benchmark::State& state) {
  // Without waiting for the clock each melody ends as soon as it is decoded.
  LoopingMelodies melodies("fakesink sync=false");
  melodies.music.Start();
  Pump([&] { return melodies.changes >= 20; });  // warm-up: plugins loaded, caches filled
  const long before = ResidentKb();
  for (auto _ : state) {
    const int target = melodies.changes + 200;
    Pump([&] { return melodies.changes >= target; }, 60000);
  }
  const long after = ResidentKb();
  state.counters["rss_start_MB"] = static_cast<double>(before) / 1024;
  state.counters["rss_growth_MB"] = static_cast<double>(after - before) / 1024;
  state.counters["growth_over_start"] =
      static_cast<double>(after - before) / static_cast<double>(before);
}
BENCHMARK(BM_MelodyChangesMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Processor time of a WAV melody ------------------------------------------------------------

void BM_WavMelodyCpu(benchmark::State& state) {
  setenv("SLIDESAVER_AUDIO_SINK", "benchsink", 1);
  const std::string wav = Tone("long.wav", 3.0);
  GstMediaPlayer player;
  bool ended = false;
  player.OnNotify = [&](MediaOutcome) { ended = true; };
  double ours = 0, bare = 0;
  for (auto _ : state) {
    ended = false;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    player.Close();
    player.SetFileName(wav);
    player.Open();
    player.Play();
    Pump([&] { return ended; }, 10000, false);  // the outcome wakes the loop
    ours = (CpuSeconds() - cpu) / std::chrono::duration<double>(Clock::now() - start).count();

    const double cpu2 = CpuSeconds();
    const auto start2 = Clock::now();
    GstElement* playbin = NotingPlaybin(wav);
    endNs = 0;
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(playbin);
    GstMessage* m = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (m != nullptr) gst_message_unref(m);
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    bare = (CpuSeconds() - cpu2) / std::chrono::duration<double>(Clock::now() - start2).count();
  }
  player.Close();
  state.counters["cpu_percent_of_one_core"] = ours * 100;
  state.counters["bare_playbin_cpu_percent"] = bare * 100;
  unsetenv("SLIDESAVER_AUDIO_SINK");
}
BENCHMARK(BM_WavMelodyCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  gst_init(nullptr, nullptr);
  gst_element_register(nullptr, "benchsink", GST_RANK_NONE, bench_sink_get_type());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(fs::path(Scratch("x")).parent_path());
  return 0;
}
