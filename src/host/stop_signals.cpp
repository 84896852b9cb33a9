/*
 * Turns the stop signals into a call in the event loop through a pipe whose ends are shared by the
 * signal handler and a socket notifier.
 */
#include "host/stop_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

constexpr int StopSignalNumbers[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
  // write may change errno under the interrupted code, so it is restored.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a pending stop: nothing is lost by dropping this one.
  [[maybe_unused]] const auto written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> stop) : stop_(std::move(stop)) {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the signals keep their default
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // The pipe is nonblocking, so the loop ends once it is drained.
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    if (stop_) stop_();
  });
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes interrupted system calls resume rather than fail with EINTR.
  action.sa_flags = SA_RESTART;
  for (const int number : StopSignalNumbers) sigaction(number, &action, nullptr);
}

StopSignals::~StopSignals() {
  // The default handling comes back before the pipe closes, so no handler writes to a closed end.
  for (const int number : StopSignalNumbers) std::signal(number, SIG_DFL);
  notifier_.reset();
  for (int& end : pipeEnds) {
    if (end >= 0) close(end);
    end = -1;
  }
}
