#pragma once
// One blocking call to a desktop's D-Bus service, short enough that the show goes on at once.

#include <QDBusConnection>
#include <QDBusMessage>

#include <optional>

// The reply; nullopt when the service is not on the bus (nor started by the bus for the
// call). Throws std::runtime_error with the service's error when it answered with one, or when
// it did not answer in time.
std::optional<QDBusMessage> CallDesktopService(const QDBusConnection& bus,
                                               const QDBusMessage& call);
