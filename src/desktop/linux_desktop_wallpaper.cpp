/*
 * Chooses how to show the wallpaper from XDG_CURRENT_DESKTOP: the first known name in its
 * colon-separated list picks a desktop backend. When that backend is absent or throws, the X root
 * window is tried instead. Standard exceptions from either step are printed to stderr rather than
 * passed on.
 */
#include "desktop/linux_desktop_wallpaper.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "desktop/gsettings_wallpaper.h"
#include "desktop/plasma_wallpaper.h"
#include "desktop/root_window_wallpaper.h"
#include "desktop/xfce_wallpaper.h"

namespace {

struct DesktopName {
  std::string_view Name;  // lower case
  DesktopKind Kind;
};

// Names are matched whole after lowering: "X-Cinnamon" becomes "x-cinnamon" and matches, while
// "GNOME-Flashback" alone matches nothing.
constexpr DesktopName KnownDesktops[] = {
    {"gnome", DesktopKind::Gnome},         {"unity", DesktopKind::Gnome},
    {"budgie", DesktopKind::Gnome},        {"pantheon", DesktopKind::Gnome},
    {"x-cinnamon", DesktopKind::Cinnamon}, {"cinnamon", DesktopKind::Cinnamon},
    {"mate", DesktopKind::Mate},           {"kde", DesktopKind::Plasma},
    {"xfce", DesktopKind::Xfce},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::vector<std::string> MonitorNames() {
  std::vector<std::string> names;
  for (const QScreen* screen : QGuiApplication::screens())
    names.push_back(screen->name().toStdString());
  return names;
}

// The desktop's own service: false when it is not there.
bool ShowOnDesktop(DesktopKind kind, const std::string& file, WallpaperStyle style) {
  switch (kind) {
    case DesktopKind::Gnome:
      return ShowGSettingsWallpaper(GSettingsDesktop::Gnome, file, style);
    case DesktopKind::Cinnamon:
      return ShowGSettingsWallpaper(GSettingsDesktop::Cinnamon, file, style);
    case DesktopKind::Mate:
      return ShowGSettingsWallpaper(GSettingsDesktop::Mate, file, style);
    case DesktopKind::Plasma:
      return ShowPlasmaWallpaper(QDBusConnection::sessionBus(), file, style);
    case DesktopKind::Xfce:
      return ShowXfceWallpaper(QDBusConnection::sessionBus(), file, style, MonitorNames());
    case DesktopKind::Other:
      return false;
  }
  return false;
}

}  // namespace

DesktopKind DesktopKindOf(std::string_view currentDesktop) {
  std::size_t start = 0;
  // The loop runs while start is at most the size, so the last item is still checked. For
  // "ubuntu:GNOME" the first pass finds nothing and the second yields Gnome. An empty variable
  // runs once with an empty name.
  while (start <= currentDesktop.size()) {
    std::size_t end = currentDesktop.find(':', start);
    if (end == std::string_view::npos) end = currentDesktop.size();
    const std::string name = Lower(currentDesktop.substr(start, end - start));
    const auto known = std::find_if(std::begin(KnownDesktops), std::end(KnownDesktops),
                                    [&](const DesktopName& d) { return d.Name == name; });
    if (known != std::end(KnownDesktops)) return known->Kind;
    start = end + 1;
  }
  return DesktopKind::Other;
}

bool LinuxDesktopWallpaper::Show(const std::string& file, WallpaperStyle style) {
  // An unset variable is treated like an empty one and gives DesktopKind::Other, which goes
  // straight to the root window.
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  const DesktopKind kind = DesktopKindOf(current != nullptr ? current : "");
  try {
    if (ShowOnDesktop(kind, file, style)) return true;
  } catch (const std::exception& e) {
    // A desktop that refused still lets the root window try, so this message is only a report.
    std::fprintf(stderr, "slidesaver: the desktop did not take the wallpaper: %s\n", e.what());
  }
  try {
    if (ShowRootWindowWallpaper(file, style)) return true;
    // Reached when the root window path returned false, which the message reads as no X display.
    std::fprintf(stderr, "slidesaver: no desktop and no X display to show the wallpaper on\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver: the wallpaper could not be shown on the root window: %s\n",
                 e.what());
  }
  return false;
}
