#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a call on the GUI thread, so that a signalled program
// ends the way it ends when its window closes (its temporary files removed, its player stopped).
// The handler only writes a byte into a pipe; a socket notifier reads it in the event loop.
//
// Invariant: at most one StopSignals exists; while it does, the three signals are handled by it.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class StopSignals : public QObject {
 public:
  // Handles the three signals from now on; `stop` runs in the event loop, once per signal.
  explicit StopSignals(std::function<void()> stop);
  // Gives the signals back their default handling.
  ~StopSignals() override;
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  std::function<void()> stop_;
  std::unique_ptr<QSocketNotifier> notifier_;
};
