/*
 * Wraps the message in a shared, immutable error context and throws it as an OdError.
 */
#include "gi/clipengine/ClipException.h"
#include <memory>

namespace ExClip {

void raiseClipError(const char* message) {
  throw OdError(std::make_shared<const ClipException::ClipExceptionCtx>(OdString(message)));
}

}  // namespace ExClip
