#pragma once
// The one gate every analytics event of the game passes. An event is sent only while the ad
// manager's `Check_Firebase` switch is on and the device is online (carrier data or local area
// network); otherwise it is dropped, never queued or retried. Callers go on with their own work
// either way.

#include <string>

namespace hh {

class AnalyticsGate {
 public:
  // The switch is on and the device is online. False (with a debug line from logEvent) when no
  // ad manager exists.
  static bool isOpen();
  // Sends the named event when the gate is open; drops it otherwise. With no ad manager the
  // event is dropped with a debug line.
  static void logEvent(const std::string& name);
};

}  // namespace hh
