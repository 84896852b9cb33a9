/*
 * Sets the Xfce wallpaper through xfconf's D-Bus interface. Backdrops lists the property paths of
 * backdrops that already have a last-image. ShowXfceWallpaper falls back to paths built from
 * monitor names when that list is empty. It then sets image-style and then last-image on each
 * backdrop through SetProperty, stopping at the first call that fails.
 */
#include "desktop/xfce_wallpaper.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "desktop/dbus_call.h"

namespace {

constexpr int StyleCentered = 1;
constexpr int StyleStretched = 3;
const QString Channel = QStringLiteral("xfce4-desktop");
const QString ImageProperty = QStringLiteral("/last-image");

QDBusMessage XfconfCall(const char* method) {
  return QDBusMessage::createMethodCall(
      QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
      QStringLiteral("org.xfce.Xfconf"), QString::fromLatin1(method));
}

// The backdrops that have a picture: each property path up to "/last-image".
std::optional<QStringList> Backdrops(const QDBusConnection& bus) {
  // GetAllProperties with the "/backdrop" prefix returns every property below it, on every screen,
  // monitor and workspace.
  QDBusMessage call = XfconfCall("GetAllProperties");
  call << Channel << QStringLiteral("/backdrop");
  const auto reply = CallDesktopService(bus, call);
  if (!reply) return std::nullopt;
  QVariantMap properties;
  // The a{sv} map may arrive as an undecoded QDBusArgument or as a ready map; an empty reply
  // leaves no backdrops.
  if (!reply->arguments().isEmpty()) {
    const QVariant first = reply->arguments().constFirst();
    if (first.canConvert<QDBusArgument>())
      first.value<QDBusArgument>() >> properties;
    else
      properties = first.toMap();
  }
  QStringList backdrops;
  for (auto it = properties.cbegin(); it != properties.cend(); ++it)
    if (it.key().endsWith(ImageProperty)) backdrops << it.key().chopped(ImageProperty.size());
  return backdrops;
}

bool SetProperty(const QDBusConnection& bus, const QString& property, const QVariant& value) {
  QDBusMessage call = XfconfCall("SetProperty");
  // The value is wrapped in QDBusVariant so it travels as a D-Bus variant, which SetProperty
  // takes.
  call << Channel << property << QVariant::fromValue(QDBusVariant(value));
  return CallDesktopService(bus, call).has_value();
}

}  // namespace

bool ShowXfceWallpaper(const QDBusConnection& bus, const std::string& file, WallpaperStyle style,
                       const std::vector<std::string>& monitors) {
  std::optional<QStringList> backdrops = Backdrops(bus);
  if (!backdrops) return false;
  // With no monitors either, nothing is set and the function still returns true.
  if (backdrops->isEmpty()) {
    for (const std::string& monitor : monitors)
      *backdrops << QStringLiteral("/backdrop/screen0/monitor%1/workspace0")
                        .arg(QString::fromStdString(monitor));
  }
  const int styleValue = style == WallpaperStyle::Stretched ? StyleStretched : StyleCentered;
  for (const QString& backdrop : *backdrops) {
    // The style is set before the image on each backdrop. A failure returns at once, and backdrops
    // set earlier keep their new values.
    if (!SetProperty(bus, backdrop + QStringLiteral("/image-style"), styleValue) ||
        !SetProperty(bus, backdrop + ImageProperty, QString::fromStdString(file)))
      return false;
  }
  return true;
}
