// Stands in for the desktops' settings services on a private session bus, for tests: the
// Plasma shell (org.kde.plasmashell /PlasmaShell evaluateScript) and xfconf (org.xfce.Xfconf
// /org/xfce/Xfconf GetAllProperties, SetProperty). Each call is appended to the log file named
// by the first argument, one line per call; the Xfce backdrops it reports are the further
// arguments (property paths up to "/last-image").
//   fake_desktop_service LOG [BACKDROP...]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

QString logPath;

void Log(const QString& line) {
  QFile file(logPath);
  if (file.open(QIODevice::Append)) file.write((line + QLatin1Char('\n')).toUtf8());
}

}  // namespace

class FakePlasmaShell : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")

 public slots:
  QString evaluateScript(const QString& script) {
    Log(QStringLiteral("evaluateScript ") +
        QString(script).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return {};
  }
};

class FakeXfconf : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.xfce.Xfconf")

 public:
  explicit FakeXfconf(QStringList backdrops) : backdrops_(std::move(backdrops)) {}

 public slots:
  QVariantMap GetAllProperties(const QString& channel, const QString& base) {
    Log(QStringLiteral("GetAllProperties %1 %2").arg(channel, base));
    QVariantMap properties;
    for (const QString& backdrop : backdrops_) {
      properties.insert(backdrop + QStringLiteral("/last-image"), QStringLiteral("/old.png"));
      properties.insert(backdrop + QStringLiteral("/image-style"), 5);
    }
    return properties;
  }
  void SetProperty(const QString& channel, const QString& property, const QDBusVariant& value) {
    Log(QStringLiteral("SetProperty %1 %2 %3 %4")
            .arg(channel, property, QString::fromLatin1(value.variant().typeName()),
                 value.variant().toString()));
  }

 private:
  QStringList backdrops_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: fake_desktop_service LOG [BACKDROP...]\n");
    return 64;
  }
  logPath = arguments.at(1);
  QDBusConnection bus = QDBusConnection::sessionBus();
  FakePlasmaShell plasma;
  FakeXfconf xfconf(arguments.mid(2));
  if (!bus.registerObject(QStringLiteral("/PlasmaShell"), &plasma,
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerObject(QStringLiteral("/org/xfce/Xfconf"), &xfconf,
                          QDBusConnection::ExportAllSlots) ||
      !bus.registerService(QStringLiteral("org.kde.plasmashell")) ||
      !bus.registerService(QStringLiteral("org.xfce.Xfconf"))) {
    std::fprintf(stderr, "fake_desktop_service: cannot register on the session bus\n");
    return 1;
  }
  Log(QStringLiteral("ready"));
  return QCoreApplication::exec();
}

#include "fake_desktop_service.moc"
