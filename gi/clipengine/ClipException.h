// Failures of the clipping engine: an OdError whose context carries the engine's message.
#pragma once

#include "platform/kernel/OdError.h"

namespace ExClip {

class ClipException {
 public:
  class ClipExceptionCtx : public OdErrorContext {
   public:
    explicit ClipExceptionCtx(OdString message) : m_message(std::move(message)) {}
    OdResult code() const override { return eExtendedError; }
    OdString description() const override { return m_message; }

   private:
    OdString m_message;
  };
};

// Throws the message as a clipping engine error.
[[noreturn]] void raiseClipError(const char* message);

}  // namespace ExClip
