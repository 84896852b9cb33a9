/*
 * Makes one blocking D-Bus call with a two-second timeout and sorts the outcome into a reply, an
 * absent service, or an exception.
 */
#include "desktop/dbus_call.h"

#include <QDBusError>

#include <stdexcept>

namespace {
// A desktop's settings service answers in milliseconds; one that does not is not waited for.
constexpr int CallTimeoutMs = 2000;
}  // namespace

std::optional<QDBusMessage> CallDesktopService(const QDBusConnection& bus,
                                               const QDBusMessage& call) {
  if (!bus.isConnected()) return std::nullopt;
  QDBusConnection connection = bus;
  const QDBusMessage reply = connection.call(call, QDBus::Block, CallTimeoutMs);
  if (reply.type() != QDBusMessage::ErrorMessage) return reply;
  const QDBusError::ErrorType error = QDBusError(reply).type();
  // A missing service is the only error treated as absence; a timeout comes back as an error reply
  // of another type and is thrown.
  if (error == QDBusError::ServiceUnknown) return std::nullopt;
  throw std::runtime_error((call.service() + QStringLiteral(" ") + call.member() +
                            QStringLiteral(": ") + reply.errorMessage())
                               .toStdString());
}
