// The desktops the wallpaper is told to, each against a stand-in it cannot tell from the real
// one: GSettings through its keyfile backend (the desktops' own schemas), Plasma and xfconf as a
// fake service on a private session bus.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/gsettings_wallpaper.h"
#include "desktop/linux_desktop_wallpaper.h"
#include "desktop/plasma_wallpaper.h"
#include "desktop/xfce_wallpaper.h"
#include "support/scratch_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// DesktopKindOf reads a colon-separated list of desktop names. Here "ubuntu:GNOME" shows that an
// unknown first entry is passed over. "xfce" shows that case is ignored for that name. "KDEX"
// shows that a name only counts when it matches whole, not by prefix. Unity, Budgie and Pantheon
// all count as Gnome.
TEST(DesktopKindTest, TheFirstKnownNameOfTheListDecides) {
  const std::pair<const char*, DesktopKind> cases[] = {
      {"GNOME", DesktopKind::Gnome},    {"ubuntu:GNOME", DesktopKind::Gnome},
      {"Unity", DesktopKind::Gnome},    {"Budgie:GNOME", DesktopKind::Gnome},
      {"Pantheon", DesktopKind::Gnome}, {"X-Cinnamon", DesktopKind::Cinnamon},
      {"MATE", DesktopKind::Mate},      {"KDE", DesktopKind::Plasma},
      {"XFCE", DesktopKind::Xfce},      {"xfce", DesktopKind::Xfce},
      {"i3", DesktopKind::Other},       {"", DesktopKind::Other},
      {"::", DesktopKind::Other},       {"GNOME-Flashback:GNOME", DesktopKind::Gnome},
      {"KDEX", DesktopKind::Other},
  };
  // The name is streamed into each expectation, so a failure says which list went wrong.
  for (const auto& [name, kind] : cases) EXPECT_EQ(DesktopKindOf(name), kind) << name;
}

// The value of a key as the desktop's own tool reads it back from the store.
std::string GSettingsGet(const char* schema, const char* key) {
  // Reads the value back through the gsettings tool, which prints it in GVariant text form, so
  // strings come back in single quotes.
  QProcess gsettings;
  gsettings.start(QStringLiteral("gsettings"),
                  {QStringLiteral("get"), QString::fromLatin1(schema), QString::fromLatin1(key)});
  // A timeout of 10 s or a non-zero exit yields a marker text that matches no expected value, so
  // the test fails at the comparison instead of hanging.
  if (!gsettings.waitForFinished(10000) || gsettings.exitCode() != 0) return "<gsettings failed>";
  return gsettings.readAllStandardOutput().trimmed().toStdString();
}

TEST(GSettingsWallpaperTest, EachDesktopsSchemaHoldsThePictureAndItsPlacement) {
  // Everything GSettings writes lands in $XDG_CONFIG_HOME/glib-2.0/settings/keyfile, a private
  // folder of this test program; gsettings reads it back through the same backend.
  setenv("GSETTINGS_BACKEND", "keyfile", 1);
  // The path has spaces, so the URI form below is expected with %20 and, since gsettings prints
  // it, wrapped in single quotes.
  const std::string file = "/home/someone/.local/share/slidesaver/Screen Saver Wallpaper.bmp";
  const std::string uri =
      "'file:///home/someone/.local/share/slidesaver/Screen%20Saver%20Wallpaper.bmp'";
  struct Case {
    GSettingsDesktop Desktop;
    WallpaperStyle Style;
    const char* Schema;
    std::vector<std::pair<const char*, std::string>> Keys;
  };
  // Gnome and Cinnamon are expected to hold a file URI, while Mate is expected to hold the plain
  // path under picture-filename. Only the Gnome stretched case also checks picture-uri-dark.
  const Case cases[] = {
      {GSettingsDesktop::Gnome,
       WallpaperStyle::Stretched,
       "org.gnome.desktop.background",
       {{"picture-uri", uri}, {"picture-uri-dark", uri}, {"picture-options", "'stretched'"}}},
      {GSettingsDesktop::Gnome,
       WallpaperStyle::Centered,
       "org.gnome.desktop.background",
       {{"picture-uri", uri}, {"picture-options", "'centered'"}}},
      {GSettingsDesktop::Cinnamon,
       WallpaperStyle::Stretched,
       "org.cinnamon.desktop.background",
       {{"picture-uri", uri}, {"picture-options", "'stretched'"}}},
      {GSettingsDesktop::Mate,
       WallpaperStyle::Centered,
       "org.mate.background",
       {{"picture-filename", "'" + file + "'"}, {"picture-options", "'centered'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Schema);
    // Every case writes to the same keyfile, and each case reads back only the keys of its own
    // schema.
    ASSERT_TRUE(ShowGSettingsWallpaper(c.Desktop, file, c.Style));
    for (const auto& [key, value] : c.Keys) EXPECT_EQ(GSettingsGet(c.Schema, key), value) << key;
  }
}

// A session bus of our own, ended by its process id.
class PrivateSessionBus {
 public:
  // With --fork the started process exits once the daemon is running, so waitForFinished returns
  // while the bus lives on. The two --print options put the address on the first output line and
  // the pid on the second.
  PrivateSessionBus() {
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--fork"),
                  QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    if (!daemon.waitForFinished(10000)) return;
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // If startup fails, the address stays empty and the pid stays 0, so Running() is false and
    // every test's SetUp stops with a message.
    if (lines.size() < 2) return;
    address_ = lines.at(0).trimmed();
    pid_ = lines.at(1).trimmed().toInt();
  }
  ~PrivateSessionBus() {
    // Only a pid that parsed to a positive number is signalled; a failed toInt gives 0, which is
    // never killed.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  bool Running() const { return pid_ > 0 && !address_.isEmpty(); }
  const QString& Address() const { return address_; }

 private:
  QString address_;
  pid_t pid_ = 0;
};

// One bus is shared by all tests of the suite. Each test gets a connection to it, its own log file
// and at most one service process.
class DesktopServiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bus_ = new PrivateSessionBus(); }
  static void TearDownTestSuite() {
    // The named connection is dropped before the bus process is ended.
    QDBusConnection::disconnectFromBus(QStringLiteral("desktop-test"));
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(bus_->Running()) << "dbus-daemon could not start a session bus";
    // Every test connects under the same name, and Qt hands back the existing connection when one
    // by that name is already open.
    connection_.emplace(
        QDBusConnection::connectToBus(bus_->Address(), QStringLiteral("desktop-test")));
    ASSERT_TRUE(connection_->isConnected());
  }

  void TearDown() override {
    // The service is ended after each test because the bus is shared. While it still ran, the next
    // test's service could not register the same names, and it exits with status 1 when
    // registration fails.
    if (service_.state() != QProcess::NotRunning) {
      service_.terminate();
      service_.waitForFinished(5000);
    }
  }

  // Starts the fake services, reporting `backdrops` to xfconf, and waits until they are on the bus.
  void StartServices(const QStringList& backdrops) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The service connects to the session bus, so pointing DBUS_SESSION_BUS_ADDRESS at the private
    // bus is what places it there.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_->Address());
    service_.setProcessEnvironment(environment);
    // The service takes the log path as its first argument and the backdrop paths after it.
    service_.start(QStringLiteral(FAKE_DESKTOP_SERVICE),
                   QStringList{QString::fromStdString(log_)} + backdrops);
    // The loop polls up to 100 times at 50 ms, about 5 s. The service writes "ready" only after it
    // has registered both objects and both names, so a non-empty log means it can be called.
    for (int i = 0; i < 100 && Calls().empty(); ++i) QThread::msleep(50);
    ASSERT_THAT(Calls(), ElementsAre("ready"));
  }

  // A log that does not exist yet reads as no calls, which the wait in StartServices takes to mean
  // the service is not ready.
  std::vector<std::string> Calls() const {
    QFile file(QString::fromStdString(log_));
    std::vector<std::string> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.isEmpty()) lines.push_back(line.toStdString());
    return lines;
  }

  static PrivateSessionBus* bus_;
  std::optional<QDBusConnection> connection_;
  ScratchFolder folder_;
  // This initializer relies on folder_ being declared, and so built, before log_.
  std::string log_ = folder_.File("calls.log");
  QProcess service_;
  const std::string file_ = "/home/someone/.local/share/slidesaver/Screen Saver Wallpaper.bmp";
};

PrivateSessionBus* DesktopServiceTest::bus_ = nullptr;

// With no service on the bus, both calls are expected to return false.
TEST_F(DesktopServiceTest, AMissingServiceIsNotThereRatherThanAnError) {
  EXPECT_FALSE(ShowPlasmaWallpaper(*connection_, file_, WallpaperStyle::Stretched));
  EXPECT_FALSE(ShowXfceWallpaper(*connection_, file_, WallpaperStyle::Stretched, {"Virtual1"}));
}

TEST_F(DesktopServiceTest, PlasmaRunsOneScriptThatSetsEveryDesktop) {
  StartServices({});
  for (const WallpaperStyle style : {WallpaperStyle::Stretched, WallpaperStyle::Centered})
    ASSERT_TRUE(ShowPlasmaWallpaper(*connection_, file_, style));
  const auto calls = Calls();
  // One "ready" line plus one evaluateScript line per call. The service flattens the script's
  // newlines to spaces, so each script is checked as one line.
  ASSERT_EQ(calls.size(), 3u);
  for (const std::string& call : {calls[1], calls[2]}) {
    EXPECT_THAT(call, HasSubstr("evaluateScript var all = desktops();"));
    EXPECT_THAT(call, HasSubstr("d.wallpaperPlugin = \"org.kde.image\""));
    EXPECT_THAT(
        call,
        HasSubstr(
            "d.writeConfig(\"Image\", "
            "\"file:///home/someone/.local/share/slidesaver/Screen%20Saver%20Wallpaper.bmp\")"));
  }
  // Stretched is expected to write FillMode 0 and Centered FillMode 6.
  EXPECT_THAT(calls[1], HasSubstr("d.writeConfig(\"FillMode\", 0)"));
  EXPECT_THAT(calls[2], HasSubstr("d.writeConfig(\"FillMode\", 6)"));
}

TEST(PlasmaScriptTest, QuotesTheFileName) {
  const std::string script = PlasmaWallpaperScript("/tmp/a\"b\\c'd.bmp", WallpaperStyle::Centered);
  // The double quote and the backslash are expected percent-encoded (%22, %5C) and the apostrophe
  // kept, so neither character appears raw inside the script's double-quoted string.
  EXPECT_THAT(script, HasSubstr("d.writeConfig(\"Image\", \"file:///tmp/a%22b%5Cc'd.bmp\")"));
}

// When xfconf reports backdrops, the monitor list passed in ("ignored") plays no part. Each
// reported backdrop gets image-style first and then last-image, in the order reported. "int" and
// "QString" are the variant type names the service logs.
TEST_F(DesktopServiceTest, XfceSetsEveryBackdropThatHasAPicture) {
  StartServices({QStringLiteral("/backdrop/screen0/monitorVirtual1/workspace0"),
                 QStringLiteral("/backdrop/screen0/monitorVirtual1/workspace1")});
  ASSERT_TRUE(ShowXfceWallpaper(*connection_, file_, WallpaperStyle::Stretched, {"ignored"}));
  EXPECT_THAT(Calls(),
              ElementsAre("ready", "GetAllProperties xfce4-desktop /backdrop",
                          "SetProperty xfce4-desktop "
                          "/backdrop/screen0/monitorVirtual1/workspace0/image-style int 3",
                          "SetProperty xfce4-desktop "
                          "/backdrop/screen0/monitorVirtual1/workspace0/last-image QString " +
                              file_,
                          "SetProperty xfce4-desktop "
                          "/backdrop/screen0/monitorVirtual1/workspace1/image-style int 3",
                          "SetProperty xfce4-desktop "
                          "/backdrop/screen0/monitorVirtual1/workspace1/last-image QString " +
                              file_));
}

// With no backdrops reported, paths are built from the given monitor names, each at workspace0
// only, and Centered is expected as int 1.
TEST_F(DesktopServiceTest, XfceWithoutBackdropsSetsTheFirstWorkspaceOfEachMonitor) {
  StartServices({});
  ASSERT_TRUE(ShowXfceWallpaper(*connection_, file_, WallpaperStyle::Centered, {"HDMI-1", "DP-2"}));
  EXPECT_THAT(
      Calls(),
      ElementsAre(
          "ready", "GetAllProperties xfce4-desktop /backdrop",
          "SetProperty xfce4-desktop /backdrop/screen0/monitorHDMI-1/workspace0/image-style int 1",
          "SetProperty xfce4-desktop /backdrop/screen0/monitorHDMI-1/workspace0/last-image "
          "QString " +
              file_,
          "SetProperty xfce4-desktop /backdrop/screen0/monitorDP-2/workspace0/image-style int 1",
          "SetProperty xfce4-desktop /backdrop/screen0/monitorDP-2/workspace0/last-image QString " +
              file_));
}

}  // namespace
