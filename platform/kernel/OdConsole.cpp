/*
 * Sends kernel texts to one process-wide print function, or to standard output as UTF-8 while none
 * is set.
 */
#include "platform/kernel/OdConsole.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::mutex& consoleMutex() {
  static std::mutex m;
  return m;
}

// Starts out empty, which stands for the default output. Callers hold consoleMutex() while they
// read or swap it.
OdPrintConsoleFunc& consoleFunc() {
  static OdPrintConsoleFunc f;
  return f;
}

void printToStdout(const OdString& text) {
  const std::string utf8 = text.toUtf8();
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

OdPrintConsoleFunc odSetPrintConsoleFunc(OdPrintConsoleFunc func) {
  std::lock_guard<std::mutex> lock(consoleMutex());
  return std::exchange(consoleFunc(), std::move(func));
}

void odPrintConsoleText(const OdString& text) {
  OdPrintConsoleFunc f;
  {
    std::lock_guard<std::mutex> lock(consoleMutex());
    f = consoleFunc();  // called outside the lock: it may print or change the function itself
  }
  if (f) f(text);
  else printToStdout(text);
}

void odPrintConsoleString(const OdChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  OdString text;
  // The argument list must be closed on the throwing path too, so the exception is caught, va_end
  // run and the exception passed on.
  try {
    text.formatV(fmt, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  odPrintConsoleText(text);
}
