#include "app/ConsoleCapture.h"
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>

namespace {

thread_local ConsoleText* t_capture = nullptr;

}  // namespace

ConsoleRouting::ConsoleRouting() {
  // The previous function is called for threads without a capture; a copy of it is kept in the
  // new one, which may run after this object has restored it.
  auto previous = std::make_shared<OdPrintConsoleFunc>();
  previous_ = odSetPrintConsoleFunc([previous](const OdString& text) {
    if (t_capture != nullptr) {
      t_capture->out += text.toUtf8();
    } else if (*previous) {
      (*previous)(text);
    } else {
      // The kernel's own default, which cannot be called while this function is set, but
      // left in the stream's buffer: on the batch's thread this prints what its workers held
      // back, and the batch's log writes it out with its own lines (LogSink::flush), before
      // anything goes to the other stream.
      const std::string utf8 = text.toUtf8();
      std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
  });
  *previous = previous_;
}

ConsoleRouting::~ConsoleRouting() {
  odSetPrintConsoleFunc(std::move(previous_));
  std::fflush(stdout);
}

ConsoleCapture::ConsoleCapture(ConsoleText& text) : previous_(std::exchange(t_capture, &text)) {}

ConsoleCapture::~ConsoleCapture() { t_capture = previous_; }

void printConversionError(const std::string& line) {
  if (t_capture != nullptr) {
    t_capture->err += line + '\n';
    return;
  }
  std::cerr << line << '\n';
}

void printCaptured(const ConsoleText& text) {
  if (!text.out.empty()) odPrintConsoleText(OdString::fromUtf8(text.out));
  if (text.err.empty()) return;
  std::cout.flush();  // the lines printed before go first, also to one file
  std::cerr << text.err << std::flush;
}
