// Whether the wizard can be shown. Qt ends the program with an abort when the window system it
// picks cannot be opened (a DISPLAY left behind by ssh, an X server gone): the program asks
// first, and treats every failure like having no display at all (the usage, exit status 2).
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

// Why no window can be shown, or nothing when one can: a Qt platform chosen explicitly (other
// than X), a Wayland display, or an X display that accepts a connection.
std::optional<std::string> missingDisplay();

// While it lives, a window system Qt cannot open ends the program like a missing display
// (explainNoDisplay, exit status 2) instead of an abort; it covers what missingDisplay cannot
// foresee, such as a Wayland display that is gone or a platform plugin that cannot be loaded.
class PlatformOpeningGuard {
 public:
  PlatformOpeningGuard();
  ~PlatformOpeningGuard();
  PlatformOpeningGuard(const PlatformOpeningGuard&) = delete;
  PlatformOpeningGuard& operator=(const PlatformOpeningGuard&) = delete;

 private:
  QtMessageHandler previous_;
};
