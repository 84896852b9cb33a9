#include "media/gst_media_player.h"

#include <gst/gst.h>
#include <gst/video/video-info.h>
#include <gst/video/videooverlay.h>

#include <QGuiApplication>
#include <QMetaObject>
#include <QStringList>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

struct GstMediaPlayer::Item {
  GstMediaPlayer* owner = nullptr;
  std::uint64_t generation = 0;
  GstElement* playbin = nullptr;
  GstElement* fit = nullptr;  // the capsfilter that sizes the video to the display rectangle
  bool played = false;

  // Written by the streaming threads, read by the owner's thread.
  std::mutex mutex;
  bool errorSeen = false;
  std::string error;    // the first error of the stream
  std::string missing;  // the first missing piece, as "no decoder for video/x-h265"

  std::string Failure() {
    std::lock_guard lock(mutex);
    if (!missing.empty()) return missing;
    if (!error.empty()) return error;
    return "cannot be played";
  }
};

namespace {

struct GstStart {
  bool ok = false;
  std::string error;
};

const GstStart& StartGstreamer() {
  static const GstStart start = [] {
    GError* error = nullptr;
    if (gst_init_check(nullptr, nullptr, &error)) return GstStart{true, {}};
    GstStart failed{false, error != nullptr ? error->message : "unknown error"};
    g_clear_error(&error);
    return failed;
  }();
  return start;
}

bool OnX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A sink bin from a pipeline description; its unlinked sink pad becomes the bin's.
GstElement* SinkFromDescription(const std::string& description, const char* variable) {
  GError* error = nullptr;
  GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
  if (bin == nullptr || error != nullptr) {
    const std::string text = error != nullptr ? error->message : "no element";
    g_clear_error(&error);
    if (bin != nullptr) gst_object_unref(bin);
    throw MediaError(std::string(variable) + " \"" + description + "\": " + text);
  }
  return bin;
}

// The X video sink: xvimagesink lets the server scale, but needs an Xv port (a virtual X
// server has none). Tried once per process.
const char* XVideoSink() {
  static const char* sink = [] {
    if (GstElement* xv = gst_element_factory_make("xvimagesink", nullptr)) {
      const bool ready = gst_element_set_state(xv, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
      gst_element_set_state(xv, GST_STATE_NULL);
      gst_object_unref(xv);
      if (ready) return "xvimagesink";
    }
    return "ximagesink";
  }();
  return sink;
}

GstElement* AudioSink() {
  const std::string custom = Environment("SLIDESAVER_AUDIO_SINK");
  if (!custom.empty()) return SinkFromDescription(custom, "SLIDESAVER_AUDIO_SINK");
  // With no sound device the automatic sink falls back to discarding: the show goes on silent.
  if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) return sink;
  return SinkFromDescription("fakesink sync=true", "the audio output");
}

// Video frames are scaled to the display rectangle by the capsfilter's size, then drawn.
GstElement* VideoSink(GstElement*& fit) {
  std::string sink = Environment("SLIDESAVER_VIDEO_SINK");
  const char* variable = "SLIDESAVER_VIDEO_SINK";
  if (sink.empty()) {
    // Off X (tests on the offscreen platform) a video plays to nowhere rather than into a
    // window of its own.
    sink = OnX11() ? XVideoSink() : "fakesink sync=true";
    variable = "the video output";
  }
  GstElement* bin =
      SinkFromDescription("videoscale ! videoconvert ! capsfilter name=fit ! " + sink, variable);
  fit = gst_bin_get_by_name(GST_BIN(bin), "fit");
  return bin;
}

// The device follows the file's extension: sound files open without the video half (whose X
// sink alone takes tens of milliseconds to get ready); anything else may carry a picture.
bool IsSoundFile(const std::string& path) {
  const auto dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return false;
  QString extension = QString::fromStdString(path.substr(dot + 1)).toLower();
  static const QStringList sound = {"wav",  "mid", "midi", "rmi",  "kar",  "mp3",
                                    "mp2",  "ogg", "oga",  "opus", "flac", "aif",
                                    "aiff", "au",  "snd",  "m4a",  "aac"};
  return sound.contains(extension);
}

// "no decoder for video/x-h265" from a missing-plugin message.
std::string MissingPiece(const GstStructure* s) {
  const char* type = gst_structure_get_string(s, "type");
  const GValue* detail = gst_structure_get_value(s, "detail");
  std::string what;
  if (detail != nullptr && GST_VALUE_HOLDS_CAPS(detail)) {
    const GstCaps* caps = gst_value_get_caps(detail);
    if (caps != nullptr && gst_caps_get_size(caps) > 0)
      what = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  } else if (detail != nullptr && G_VALUE_HOLDS_STRING(detail)) {
    what = g_value_get_string(detail);
  }
  return std::string("no ") + (type != nullptr ? type : "plugin") +
         (what.empty() ? "" : " for " + what);
}

}  // namespace

// The bus handler: runs on whichever thread posts, keeps what Open needs to report, hands the
// end of the stream and its first error to the owner's thread, and drops every message.
struct ItemMessages {
  static GstBusSyncReply OnMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* item = static_cast<GstMediaPlayer::Item*>(data);
    GstMediaPlayer* owner = item->owner;
    const std::uint64_t generation = item->generation;
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_EOS:
        QMetaObject::invokeMethod(
            owner, [owner, generation] { owner->OnEndOfStream(generation); }, Qt::QueuedConnection);
        break;
      case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        bool first = false;
        {
          std::lock_guard lock(item->mutex);
          if (!item->errorSeen) {
            item->errorSeen = first = true;
            item->error = error != nullptr ? error->message : "stream error";
          }
        }
        g_clear_error(&error);
        // More errors follow the first; one is enough.
        if (first)
          QMetaObject::invokeMethod(
              owner, [owner, generation] { owner->OnStreamError(generation); },
              Qt::QueuedConnection);
        break;
      }
      case GST_MESSAGE_ELEMENT: {
        const GstStructure* s = gst_message_get_structure(message);
        if (s != nullptr && gst_structure_has_name(s, "missing-plugin")) {
          std::lock_guard lock(item->mutex);
          if (item->missing.empty()) item->missing = MissingPiece(s);
        }
        break;
      }
      default:
        break;
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
  }
};

GstMediaPlayer::GstMediaPlayer() {
  // An item's streaming threads return to GLib's pool when it closes; idle there, they end
  // within half a second instead of waiting to be reused.
  g_thread_pool_set_max_unused_threads(0);
}

GstMediaPlayer::~GstMediaPlayer() {
  pendingNotify_ = false;
  Teardown();
  // Idle threads that already left the item's pool end now.
  g_thread_pool_stop_unused_threads();
}

void GstMediaPlayer::Teardown() {
  if (!item_) return;
  // Stopping joins the item's streaming threads: after this nothing posts for it.
  gst_element_set_state(item_->playbin, GST_STATE_NULL);
  if (GstBus* bus = gst_element_get_bus(item_->playbin)) {
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
  }
  if (item_->fit != nullptr) gst_object_unref(item_->fit);
  gst_object_unref(item_->playbin);
  item_.reset();
  natural_ = {};
}

void GstMediaPlayer::Close() {
  TakeNotify();
  Teardown();
  if (pendingNotify_) {
    pendingNotify_ = false;
    PostOutcome(MediaOutcome::Aborted);
  }
}

void GstMediaPlayer::Open() {
  Close();  // an item left open ends first (this command's notify switch goes with it)
  displayRect_ = {};
  const GstStart& start = StartGstreamer();
  if (!start.ok) throw MediaError(file_ + ": GStreamer could not start: " + start.error);
  if (file_.empty()) throw MediaError("no file to open");
  if (std::FILE* f = std::fopen(file_.c_str(), "rb")) {
    std::fclose(f);
  } else {
    throw MediaError(file_ + ": " + std::strerror(errno));
  }

  auto item = std::make_unique<Item>();
  item->owner = this;
  item->generation = ++generation_;
  item->playbin = gst_element_factory_make("playbin", nullptr);
  if (item->playbin == nullptr)
    throw MediaError(file_ + ": no playbin (GStreamer's base plugins are missing)");
  gst_object_ref_sink(item->playbin);
  item_ = std::move(item);
  Item& it = *item_;

  GError* error = nullptr;
  gchar* uri = gst_filename_to_uri(file_.c_str(), &error);
  if (uri == nullptr) {
    const std::string text = error != nullptr ? error->message : "no address for the file";
    g_clear_error(&error);
    Teardown();
    throw MediaError(file_ + ": " + text);
  }
  g_object_set(it.playbin, "uri", uri, nullptr);
  g_free(uri);
  const bool soundOnly = IsSoundFile(file_);
  try {
    GstElement* audio = AudioSink();
    g_object_set(it.playbin, "audio-sink", audio, nullptr);
    // A sound file that turns out to hold a picture or a video must not make playbin try the
    // system's video outputs one by one (some of them crash when there is no display): its
    // video, if any, goes nowhere.
    GstElement* video =
        soundOnly ? gst_element_factory_make("fakesink", nullptr) : VideoSink(it.fit);
    if (video == nullptr) throw MediaError(file_ + ": no fakesink element for the video half");
    g_object_set(it.playbin, "video-sink", video, nullptr);
  } catch (...) {
    Teardown();
    throw;
  }
  // No subtitles: a show's videos carry none, and looking for them costs time.
  constexpr guint PlayVideo = 1u << 0, PlayText = 1u << 2;
  guint flags = 0;
  g_object_get(it.playbin, "flags", &flags, nullptr);
  flags &= ~PlayText;
  if (soundOnly) flags &= ~PlayVideo;
  g_object_set(it.playbin, "flags", flags, nullptr);
  if (GstBus* bus = gst_element_get_bus(it.playbin)) {
    gst_bus_set_sync_handler(bus, &ItemMessages::OnMessage, &it, nullptr);
    gst_object_unref(bus);
  }
  if (!soundOnly) ApplyDisplay();

  GstStateChangeReturn result = gst_element_set_state(it.playbin, GST_STATE_PAUSED);
  if (result != GST_STATE_CHANGE_FAILURE)
    result = gst_element_get_state(it.playbin, nullptr, nullptr,
                                   GstClockTime{OpenTimeoutMs} * GST_MSECOND);
  if (result == GST_STATE_CHANGE_FAILURE) {
    const std::string text = it.Failure();
    Teardown();
    throw MediaError(file_ + ": " + text);
  }
  if (result == GST_STATE_CHANGE_ASYNC) {
    Teardown();
    throw MediaError(file_ + ": not ready to play after " + std::to_string(OpenTimeoutMs / 1000) +
                     " s");
  }

  gint videos = 0, sounds = 0;
  g_object_get(it.playbin, "n-video", &videos, "n-audio", &sounds, nullptr);
  std::string missing;
  {
    std::lock_guard lock(it.mutex);
    missing = it.missing;
  }
  // A stream that cannot be decoded is only acceptable beside one that can of the same kind
  // (a video whose picture is missing is no video).
  if ((videos == 0 && sounds == 0) ||
      (videos == 0 && missing.find("video/") != std::string::npos)) {
    Teardown();
    throw MediaError(file_ + ": " + (missing.empty() ? "nothing in it can be played" : missing));
  }
  if (videos > 0) {
    GstPad* pad = nullptr;
    g_signal_emit_by_name(it.playbin, "get-video-pad", 0, &pad);
    if (pad != nullptr) {
      if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        GstVideoInfo info;
        if (gst_video_info_from_caps(&info, caps) && info.width > 0 && info.height > 0) {
          std::int64_t width = info.width;
          if (info.par_n > 0 && info.par_d > 0) width = width * info.par_n / info.par_d;
          natural_ = {0, 0, static_cast<std::int32_t>(width), info.height};
        }
        gst_caps_unref(caps);
      }
      gst_object_unref(pad);
    }
  }
}

void GstMediaPlayer::Play() {
  const bool notify = TakeNotify();
  if (!item_) throw MediaError("nothing is open");
  if (pendingNotify_) {
    pendingNotify_ = false;
    PostOutcome(MediaOutcome::Superseded);
  }
  if (item_->played)
    gst_element_seek_simple(item_->playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                            0);
  item_->played = true;
  if (gst_element_set_state(item_->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
    throw MediaError(file_ + ": " + item_->Failure());
  pendingNotify_ = notify;
}

void GstMediaPlayer::SetDisplay(QWidget* display) {
  TakeNotify();
  display_ = display;
  ApplyDisplay();
}

void GstMediaPlayer::SetDisplayRect(const Rect& rect) {
  TakeNotify();
  displayRect_ = rect;
  ApplyDisplayRect();
}

void GstMediaPlayer::ApplyDisplay() {
  if (!item_ || item_->fit == nullptr || !OnX11()) return;
  QWidget* target = display_.data();
  if (target == nullptr) {
    if (!holder_) {
      holder_ = std::make_unique<QWidget>();
      holder_->setAttribute(Qt::WA_NativeWindow);
    }
    target = holder_.get();
  }
  // The widget gets a native window of its own (and only it: see main).
  target->setAttribute(Qt::WA_NativeWindow);
  gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(item_->playbin),
                                      static_cast<guintptr>(target->winId()));
  ApplyDisplayRect();
}

void GstMediaPlayer::ApplyDisplayRect() {
  if (!item_ || item_->fit == nullptr) return;
  const Rect& r = displayRect_;
  GstCaps* caps =
      r.Width() > 0 && r.Height() > 0
          ? gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, static_cast<int>(r.Width()),
                                "height", G_TYPE_INT, static_cast<int>(r.Height()),
                                "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr)
          : gst_caps_new_any();
  g_object_set(item_->fit, "caps", caps, nullptr);
  gst_caps_unref(caps);
  if (OnX11() && r.Width() > 0 && r.Height() > 0)
    gst_video_overlay_set_render_rectangle(GST_VIDEO_OVERLAY(item_->playbin), r.Left, r.Top,
                                           static_cast<gint>(r.Width()),
                                           static_cast<gint>(r.Height()));
}

void GstMediaPlayer::PostOutcome(MediaOutcome outcome) {
  QMetaObject::invokeMethod(
      this, [this, outcome] { Deliver(outcome); }, Qt::QueuedConnection);
}

void GstMediaPlayer::Deliver(MediaOutcome outcome) {
  // The handler may open the next item and replace itself; it runs from a copy.
  const auto handler = OnNotify;
  if (handler) handler(outcome);
}

void GstMediaPlayer::OnEndOfStream(std::uint64_t generation) {
  if (!item_ || item_->generation != generation || !pendingNotify_) return;
  pendingNotify_ = false;
  Deliver(MediaOutcome::Successful);
}

void GstMediaPlayer::OnStreamError(std::uint64_t generation) {
  if (!item_ || item_->generation != generation || !pendingNotify_) return;
  pendingNotify_ = false;
  Deliver(MediaOutcome::Failure);
}
