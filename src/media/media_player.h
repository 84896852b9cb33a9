#pragma once
// The media player the window plays videos and melodies through: one device at a time, opened
// by file name, with a notification when a playback ends.
//
// The notify switch works as the show expects of a media control: SetNotify(false) keeps only
// the next command (close, open, play, a change of display) from asking for a notification;
// that command turns the switch on again. Only a play that asks for one is ever notified, and
// each such play gets exactly one outcome: Successful at the end of the item, Aborted when the
// item is closed first, Superseded when another play replaces it, Failure on an error of the
// stream. Outcomes arrive on the user-interface thread, never inside the call that caused them.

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

  void SetNotify(bool notify) { notify_ = notify; }
  bool Notify() const { return notify_; }

  // Where video output goes (nullptr: nowhere).
  virtual void SetDisplay(QWidget* display) = 0;
  // Ends whatever is open or playing; closing a closed player does nothing.
  virtual void Close() = 0;
  virtual void SetFileName(const std::string& path) = 0;
  virtual std::string FileName() const = 0;
  // Opens the file set last, ready to play; throws MediaError, naming the file and what is
  // missing, when nothing can play it.
  virtual void Open() = 0;
  // The video's natural size as a rectangle from (0, 0); empty for sound alone.
  virtual Rect DisplayRect() const = 0;
  // Where, within the display, the video is drawn (scaled to fill it).
  virtual void SetDisplayRect(const Rect& rect) = 0;
  // Plays the open item from its start; throws MediaError when nothing is open.
  virtual void Play() = 0;

  // Receives the outcome of each playback that asked for a notification.
  std::function<void(MediaOutcome)> OnNotify;

 protected:
  // What the current command asks for; every command calls this once.
  bool TakeNotify() {
    const bool notify = notify_;
    notify_ = true;
    return notify;
  }

 private:
  bool notify_ = true;
};

// A player with no device behind it: every file fails to open, so videos are skipped and no
// melody plays.
class NoMediaPlayer final : public MediaPlayer {
 public:
  void SetDisplay(QWidget*) override { TakeNotify(); }
  void Close() override { TakeNotify(); }
  void SetFileName(const std::string& path) override { file_ = path; }
  std::string FileName() const override { return file_; }
  void Open() override {
    TakeNotify();
    throw MediaError(file_ + ": no media device");
  }
  Rect DisplayRect() const override { return {}; }
  void SetDisplayRect(const Rect&) override { TakeNotify(); }
  void Play() override {
    TakeNotify();
    throw MediaError("nothing is open");
  }

 private:
  std::string file_;
};
