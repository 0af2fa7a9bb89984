// What a conversion prints while it runs (the progress meter's lines and the kernel's messages
// on the console, its own error lines on stderr), held back while it runs on a worker thread of
// a batch, so that the batch prints it in the drawings' order, where a serial batch would have.
#pragma once

#include <string>
#include "platform/kernel/OdConsole.h"

struct ConsoleText {
  std::string out;  // for standard output (the console)
  std::string err;  // for standard error
};

// While it lives, the kernel's console printing keeps what a thread with a ConsoleCapture
// prints; other threads print as before.
class ConsoleRouting {
 public:
  ConsoleRouting();
  ~ConsoleRouting();
  ConsoleRouting(const ConsoleRouting&) = delete;
  ConsoleRouting& operator=(const ConsoleRouting&) = delete;

 private:
  OdPrintConsoleFunc previous_;
};

// While it lives, what this thread prints goes into `text` (console text only while a
// ConsoleRouting lives).
class ConsoleCapture {
 public:
  explicit ConsoleCapture(ConsoleText& text);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

 private:
  ConsoleText* previous_;
};

// An error line of the conversion (the newline is added): on standard error, or into this
// thread's capture.
void printConversionError(const std::string& line);

// Prints what a capture kept: the console text as the kernel prints it, the errors on standard
// error.
void printCaptured(const ConsoleText& text);
