// Reading a record whose groups must come in one exact order. Two ways to walk it: the typed
// steps take the next group only when it has the expected code, so a chain of steps stops at
// the first stranger and the fields read before it keep their new values; next() reads the
// next group whatever it is and, once one is out of place, answers false for good, so that
// result() ends the reading with 69 "Bad Dxf sequence" and the values read before it stay.
#pragma once

#include <cmath>
#include <limits>
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdResult.h"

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

  // Reads the next group; true when it has the code, so that its value may be read.
  bool next(int code) {
    if (m_ok && m_filer->nextItem() != code) m_ok = false;
    return m_ok;
  }
  OdResult result() const { return m_ok ? eOk : eBadDxfSequence; }

 private:
  bool at(int code) {
    if (m_filer->atEOF() || m_filer->peekGroupCode() != code) return false;
    m_filer->nextItem();
    return true;
  }
  OdDbDxfFiler* m_filer;
  bool m_ok = true;
};

// Reads a record's class version from DWG: false when it is newer than `known`, so that the
// record stays a proxy with its data.
inline bool odDbDwgClassVersionKnown(OdDbDwgFiler* filer, OdInt32 known) {
  return filer->rdInt32() <= known;
}
