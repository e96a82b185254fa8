#pragma once
// Keeps X protocol errors from aborting the process. Xlib's default handler prints "X Error of
// failed request" and exits; a graphics driver that cannot make a context (an indirect or broken
// GLX) raises such errors inside SDL's window and context creation. While a trap is installed,
// errors are recorded instead, so the window can say what failed. Without X11 support in the
// build, a trap records nothing.

#include <string>

namespace hh {

class XErrorTrap {
 public:
  XErrorTrap();   // installs the trap (process-wide, one at a time)
  ~XErrorTrap();  // puts the previous handler back
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // The first error since the trap was installed or cleared, e.g. "BadValue (integer parameter
  // out of range for operation) in X request 150.3", or "".
  std::string firstError() const;
  void clear();
};

}  // namespace hh
