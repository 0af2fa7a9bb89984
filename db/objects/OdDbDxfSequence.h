// Reading a record whose groups must come in one exact order: each step takes the next group
// only when it has the expected code, so a chain of steps stops at the first stranger and the
// fields read before it keep their new values.
#pragma once

#include <cmath>
#include <limits>
#include "platform/filers/OdDbDxfFiler.h"

// A real narrowed to a float field; a finite value beyond the float range keeps its sign at the
// largest float (a plain conversion of it would be undefined).
inline float odDbNarrowToFloat(double value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (std::isfinite(value) && std::fabs(value) > kLargest)
    return value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

class OdDbDxfSequence {
 public:
  explicit OdDbDxfSequence(OdDbDxfFiler* filer) : m_filer(filer) {}

  bool int32(int code, OdInt32& out) { return at(code) && (out = m_filer->rdInt32(), true); }
  // A 16-bit group into a 16-bit or a wider field.
  bool int16(int code, OdInt16& out) { return at(code) && (out = m_filer->rdInt16(), true); }
  bool int16(int code, OdInt32& out) { return at(code) && (out = m_filer->rdInt16(), true); }
  bool real(int code, double& out) { return at(code) && (out = m_filer->rdDouble(), true); }
  bool real(int code, float& out) {
    return at(code) && (out = odDbNarrowToFloat(m_filer->rdDouble()), true);
  }
  bool boolean(int code, bool& out) { return at(code) && (out = m_filer->rdBool(), true); }
  bool string(int code, OdString& out) { return at(code) && (out = m_filer->rdString(), true); }

 private:
  bool at(int code) {
    if (m_filer->atEOF() || m_filer->peekGroupCode() != code) return false;
    m_filer->nextItem();
    return true;
  }
  OdDbDxfFiler* m_filer;
};
