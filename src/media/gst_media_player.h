#pragma once
// The media player over GStreamer's playbin: one item at a time, prerolled when opened, played
// into the system's default audio output and, for a video, into the display widget's own
// native window through the video overlay (nothing opens a window of its own).
//
// Sinks: SLIDESAVER_AUDIO_SINK and SLIDESAVER_VIDEO_SINK, when set, are pipeline descriptions
// ("fakesink sync=true", "filesink location=… append=true") used instead of the default audio
// output and the X video sink, so that tests run without a sound card or a screen.
//
// Threads: GStreamer's streaming threads only forward end-of-stream and errors to the
// user-interface thread (queued, tagged with the item they belong to); everything else runs on
// the thread that owns the player. Close stops the item's threads before it returns.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "media/media_player.h"

class GstMediaPlayer final : public QObject, public MediaPlayer {
  Q_OBJECT

 public:
  // How long Open waits for an item to be ready to play.
  static constexpr int OpenTimeoutMs = 5000;

  GstMediaPlayer();
  ~GstMediaPlayer() override;
  GstMediaPlayer(const GstMediaPlayer&) = delete;
  GstMediaPlayer& operator=(const GstMediaPlayer&) = delete;

  void SetDisplay(QWidget* display) override;
  void Close() override;
  void SetFileName(const std::string& path) override { file_ = path; }
  std::string FileName() const override { return file_; }
  void Open() override;
  Rect DisplayRect() const override { return natural_; }
  void SetDisplayRect(const Rect& rect) override;
  void Play() override;

  struct Item;  // one opened file: its pipeline and what its threads reported

 private:
  void Teardown();
  void ApplyDisplay();
  void ApplyDisplayRect();
  void Deliver(MediaOutcome outcome);
  void PostOutcome(MediaOutcome outcome);
  void OnEndOfStream(std::uint64_t generation);
  void OnStreamError(std::uint64_t generation);
  friend struct ItemMessages;

  std::string file_;
  std::unique_ptr<Item> item_;
  std::uint64_t generation_ = 0;
  bool pendingNotify_ = false;
  Rect natural_;
  Rect displayRect_;
  QPointer<QWidget> display_;
  // An unmapped native window that takes the video while no display is set (when an item is
  // opened before its panel is chosen), so that the X sink never opens a window of its own.
  std::unique_ptr<QWidget> holder_;
};
