#include "wizard/DisplayCheck.h"
#include <xcb/xcb.h>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include "app/CommandLine.h"
#include "app/KestrixApp.h"

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The connection Qt's X platform would make first; it is closed again at once.
bool xDisplayReachable(const std::string& display) {
  if (display.empty()) return false;
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

void endForWantOfAWindowSystem(QtMsgType type, const QMessageLogContext& context,
                               const QString& message) {
  if (type != QtFatalMsg) {
    std::fputs((qFormatLogMessage(type, context, message) + '\n').toLocal8Bit().constData(),
               stderr);
    return;
  }
  explainNoDisplay("cannot open the window system for the wizard (" +
                   message.section('\n', 0, 0).toStdString() + ")");
  std::fflush(stdout);
  std::fflush(stderr);
  // Half-built Qt objects are on the stack: no destructors, no exit handlers.
  std::_Exit(CKestrixApp::kExitUsage);
}

}  // namespace

std::optional<std::string> missingDisplay() {
  // An explicit choice is trusted (offscreen for tests, a VNC platform, Wayland); the guard
  // below catches it when it fails.
  const std::string platform = environment("QT_QPA_PLATFORM");
  if (!platform.empty() && !platform.starts_with("xcb")) return std::nullopt;
  if (platform.empty() && !environment("WAYLAND_DISPLAY").empty()) return std::nullopt;
  const std::string display = environment("DISPLAY");
  if (display.empty()) return "no display for the wizard";
  if (!xDisplayReachable(display)) return "cannot open the display " + display + " for the wizard";
  return std::nullopt;
}

PlatformOpeningGuard::PlatformOpeningGuard()
    : previous_(qInstallMessageHandler(endForWantOfAWindowSystem)) {}

PlatformOpeningGuard::~PlatformOpeningGuard() { qInstallMessageHandler(previous_); }
