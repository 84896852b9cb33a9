#pragma once
// The media player the window plays videos (and melodies) through: one device at a time, opened
// by file name, with a notification when a playback ends.

#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

#include "base/rect.h"

class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class MediaOutcome { Successful, Superseded, Aborted, Failure };

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Whether the next play asks for a notification at its end.
  virtual void SetNotify(bool notify) = 0;
  virtual bool Notify() const = 0;
  // Where video output goes (nullptr: nowhere).
  virtual void SetDisplay(QWidget* display) = 0;
  virtual void Close() = 0;
  virtual void SetFileName(const std::string& path) = 0;
  virtual std::string FileName() const = 0;
  // Opens the file; throws MediaError when no device can play it.
  virtual void Open() = 0;
  // The video's natural size as a rectangle from (0, 0).
  virtual Rect DisplayRect() const = 0;
  virtual void SetDisplayRect(const Rect& rect) = 0;
  virtual void Play() = 0;
  // Receives the outcome of each playback that asked for a notification.
  std::function<void(MediaOutcome)> OnNotify;
};

// A player with no device behind it: every file fails to open, so videos are skipped and no
// melody plays.
class NoMediaPlayer final : public MediaPlayer {
 public:
  void SetNotify(bool notify) override { notify_ = notify; }
  bool Notify() const override { return notify_; }
  void SetDisplay(QWidget*) override {}
  void Close() override {}
  void SetFileName(const std::string& path) override { file_ = path; }
  std::string FileName() const override { return file_; }
  void Open() override { throw MediaError("no media device for " + file_); }
  Rect DisplayRect() const override { return {}; }
  void SetDisplayRect(const Rect&) override {}
  void Play() override { throw MediaError("nothing is open"); }

 private:
  bool notify_ = true;
  std::string file_;
};
