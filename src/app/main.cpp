// The program: reads its run mode from the command line while the main window is built, then
// runs the message loop until the main window closes. The exit code is 0 in every mode; only
// a wrong host option (2) or a lent window that does not exist (1) ends it at once.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/program_info.h"
#include "app/sswindow.h"
#include "desktop/linux_desktop_wallpaper.h"
#include "host/host_arguments.h"
#include "host/stop_signals.h"
#include "media/gst_media_player.h"
#include "os/file.h"
#include "os/foreign_parent.h"
#include "os/linux_platform.h"
#include "os/registry.h"
#include "os/x11_desktop.h"
#include "saver/run_mode.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto info = ProgramInfoRequest(arguments)) {
    std::fputs(info->c_str(), stdout);
    return 0;
  }
  const HostArguments host = ParseHostArguments(arguments, std::getenv("XSCREENSAVER_WINDOW"));
  if (!host.error.empty()) {
    std::fprintf(stderr, "slidesaver: %s\n", host.error.c_str());
    return 2;
  }
  // The video panel gets a native window for the player to draw into; its siblings (the
  // picture control) keep drawing through the window's own.
  QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  QApplication application(argc, argv);
  // The program ends when its main window closes, not when its last window does (an embedded
  // preview's host window counts as one of ours).
  QApplication::setQuitOnLastWindowClosed(false);
  LinuxPlatform platform;
  platform.SetApplicationTitle(InitialApplicationTitle);
  Registry registry;

  // The window lent by a preview's or a daemon's host is wrapped before our window exists and
  // released after it. A window that does not exist ends the program: our window would
  // otherwise open on its own.
  ForeignParent lender;
  std::optional<std::uint64_t> lent;
  if (host.request) {
    if (host.request->kind != HostKind::OwnWindow)
      lent = host.request->window != 0 ? host.request->window : x11::ScreenRoot();
  } else if (RunModeFor(RunModeLetter(arguments)) == RunMode::Preview) {
    if (const auto parent = PreviewParent(arguments)) lent = static_cast<std::uint32_t>(*parent);
  }
  if (lent && !lender.Attach(*lent)) {
    std::fprintf(stderr, "slidesaver: there is no window 0x%llx to show in\n",
                 static_cast<unsigned long long>(*lent));
    return 1;
  }

  LinuxDesktopWallpaper desktop;
  TSSWindow::Environment environment{platform,
                                     registry,
                                     arguments,
                                     ProgramFilePath(),
                                     &lender,
                                     &desktop,
                                     std::make_unique<GstMediaPlayer>()};
  environment.hosted = host.request.has_value();
  TSSWindow window(std::move(environment));
  platform.SetMainWindow(&window);
  // A signal to end takes the window's way out: its temporary files go, its player stops.
  StopSignals stopSignals([&window] { window.close(); });
  TAboutWindow about(platform, &window.Package.Texts);
  window.SetAboutWindow(&about);
  try {
    window.Create();
  } catch (const std::exception& e) {
    // The general error report: the program goes on as far as it can.
    platform.MessageBox(e.what(), platform.ApplicationTitle(), MessageBoxIcon::Error);
  }
  window.ShowMainForm();
  QApplication::exec();
  return 0;
}
