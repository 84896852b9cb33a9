// The program: reads its run mode from the command line while the main window is built, then
// runs the message loop until the main window closes. The exit code is 0 in every mode.

#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/about_window.h"
#include "app/program_info.h"
#include "app/sswindow.h"
#include "desktop/linux_desktop_wallpaper.h"
#include "media/gst_media_player.h"
#include "os/file.h"
#include "os/foreign_parent.h"
#include "os/linux_platform.h"
#include "os/registry.h"
#include "saver/run_mode.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto info = ProgramInfoRequest(arguments)) {
    std::fputs(info->c_str(), stdout);
    return 0;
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

  // The preview's host window is wrapped before our window exists and released after it.
  ForeignParent host;
  if (RunModeFor(RunModeLetter(arguments)) == RunMode::Preview) {
    if (const auto parent = PreviewParent(arguments))
      host.Attach(static_cast<std::uint32_t>(*parent));
  }

  LinuxDesktopWallpaper desktop;
  TSSWindow window({platform, registry, arguments, ProgramFilePath(), &host, &desktop,
                    std::make_unique<GstMediaPlayer>()});
  platform.SetMainWindow(&window);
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
