/*
 * Swaps in an Xlib error handler for the trap's lifetime and keeps the text of the first error
 * under a mutex. The state is global because Xlib's handler is a plain function with no user data.
 */
#include "render/XErrorTrap.h"

#include <mutex>

#ifdef HH_HAS_X11
#include <X11/Xlib.h>
#endif

namespace hh {
namespace {

std::mutex gMutex;
std::string gFirst;

#ifdef HH_HAS_X11
XErrorHandler gPrevious = nullptr;

int record(Display* display, XErrorEvent* e) {
  char text[256] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::lock_guard lock(gMutex);
  // Later errors are dropped until clear().
  if (gFirst.empty()) {
    gFirst = std::string(text) + " in X request " + std::to_string(e->request_code) + "." +
             std::to_string(e->minor_code);
  }
  return 0;
}
#endif

}  // namespace

XErrorTrap::XErrorTrap() {
#ifdef HH_HAS_X11
  gPrevious = XSetErrorHandler(&record);
#endif
  // gFirst outlives a trap, so an earlier one's error is discarded.
  clear();
}

XErrorTrap::~XErrorTrap() {
#ifdef HH_HAS_X11
  XSetErrorHandler(gPrevious);
#endif
}

std::string XErrorTrap::firstError() const {
  std::lock_guard lock(gMutex);
  return gFirst;
}

void XErrorTrap::clear() {
  std::lock_guard lock(gMutex);
  gFirst.clear();
}

}  // namespace hh
