/*
 * Builds a script for the Plasma shell and sends it through its evaluateScript method on D-Bus.
 * PlasmaWallpaperScript makes the script text: each desktop gets the image plugin, the picture as
 * a percent-encoded file URI and a fill mode. ShowPlasmaWallpaper sends that text through
 * CallDesktopService.
 */
#include "desktop/plasma_wallpaper.h"

#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QUrl>

#include <stdexcept>

#include "desktop/dbus_call.h"

namespace {

// The Image wallpaper's fill modes are Qt Quick's Image.FillMode values.
constexpr int FillStretch = 0;
// Any style other than Stretched gets this value.
constexpr int FillPad = 6;

// A JavaScript string literal holding `text` (JSON's quoting is valid JavaScript).
QString ScriptString(const QString& text) {
  // A one-element JSON array quotes and escapes the text; mid(1, size - 2) strips the brackets, so
  // `a"b` becomes `["a\"b"]` and then `"a\"b"`.
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

std::string PlasmaWallpaperScript(const std::string& file, WallpaperStyle style) {
  const QString uri =
      QUrl::fromLocalFile(QString::fromStdString(file)).toString(QUrl::FullyEncoded);
  const int fill = style == WallpaperStyle::Stretched ? FillStretch : FillPad;
  // The first arg fills %1 with the quoted URI, the second fills %2 with the fill number.
  return QStringLiteral(
             "var all = desktops();\n"
             "for (var i = 0; i < all.length; i++) {\n"
             "  var d = all[i];\n"
             "  d.wallpaperPlugin = \"org.kde.image\";\n"
             "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
             "  d.writeConfig(\"Image\", %1);\n"
             "  d.writeConfig(\"FillMode\", %2);\n"
             "}\n")
      .arg(ScriptString(uri))
      .arg(fill)
      .toStdString();
}

bool ShowPlasmaWallpaper(const QDBusConnection& bus, const std::string& file,
                         WallpaperStyle style) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
      QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
  call << QString::fromStdString(PlasmaWallpaperScript(file, style));
  // True only when CallDesktopService gives back a reply.
  return CallDesktopService(bus, call).has_value();
}
