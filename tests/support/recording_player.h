#pragma once
// A media player that plays nothing and writes down every command, for tests of what drives
// it. Files whose names are in FailingFiles fail to open. Finish ends the current play with an
// outcome, as the real player reports it: once, and only for a play that asked for it.

#include <set>
#include <string>
#include <vector>

#include "media/media_player.h"

class RecordingPlayer final : public MediaPlayer {
 public:
  std::vector<std::string> Log;
  std::set<std::string> FailingFiles;
  bool Pending = false;  // a play waits for its outcome
  bool IsOpen = false;

  void SetDisplay(QWidget* display) override {
    TakeNotify();
    Log.push_back(display != nullptr ? "display" : "no display");
  }
  void Close() override {
    TakeNotify();
    Log.push_back("close");
    IsOpen = false;
    Abort(MediaOutcome::Aborted);
  }
  void SetFileName(const std::string& path) override { file_ = path; }
  std::string FileName() const override { return file_; }
  void Open() override {
    TakeNotify();
    if (FailingFiles.count(file_) != 0) {
      Log.push_back("cannot open " + file_);
      throw MediaError(file_ + ": no decoder");
    }
    Log.push_back("open " + file_);
    IsOpen = true;
  }
  Rect DisplayRect() const override { return Natural; }
  void SetDisplayRect(const Rect& rect) override {
    TakeNotify();
    Shown = rect;
  }
  void Play() override {
    const bool notify = TakeNotify();
    if (!IsOpen) throw MediaError("nothing is open");
    Abort(MediaOutcome::Superseded);
    Log.push_back("play " + file_);
    Pending = notify;
  }

  // Ends the current play with `outcome`; false when no play waits for one.
  bool Finish(MediaOutcome outcome) {
    if (!Pending) return false;
    Pending = false;
    if (OnNotify) OnNotify(outcome);
    return true;
  }

  // Outcomes of plays that were closed or replaced, not yet delivered (the real player queues
  // them); Deliver hands them over.
  std::vector<MediaOutcome> Queued;
  void DeliverQueued() {
    auto queued = std::move(Queued);
    Queued.clear();
    for (const MediaOutcome o : queued)
      if (OnNotify) OnNotify(o);
  }

  Rect Natural;
  Rect Shown;

 private:
  void Abort(MediaOutcome outcome) {
    if (!Pending) return;
    Pending = false;
    Queued.push_back(outcome);
  }
  std::string file_;
};
