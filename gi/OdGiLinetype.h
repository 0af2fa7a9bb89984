// A dash pattern as the linetypers use it: one element per dash (a positive length is a dash, a
// negative one a gap, zero a dot; a dash may embed a shape or a text), the pattern length and
// its flags. The linetype records and the graphics system's linetype description carry the same
// value.
#pragma once

#include <cmath>
#include <vector>

#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdString.h"

class OdDbStub;

struct OdGiLinetypeElement {
  // Element flags.
  enum : OdUInt16 { kAbsoluteRotation = 1, kText = 2, kShape = 4, kFurther = 8 };

  double length = 0.0;
  double shapeScale = 0.0;
  double rotation = 0.0;
  OdUInt16 flags = 0;
  OdInt16 shapeNumber = 0;
  OdGeVector2d offset;
  OdString text;
  OdDbStub* styleId = nullptr;
};

class OdGiLinetype {
 public:
  // Flags: the ByBlock and ByLayer linetypes, and a known pattern length.
  enum : OdUInt32 { kByBlock = 0x1, kByLayer = 0x2, kPatternLengthKnown = 0x4 };

  OdUInt32 flags() const { return m_flags; }
  void setFlags(OdUInt32 flags) { m_flags = flags; }
  // A length whose magnitude exceeds 1e-10 counts as known; anything smaller clears it.
  void setPatternLength(double length) {
    m_patternLength = length;
    if (std::fabs(length) > 1e-10)
      m_flags |= kPatternLengthKnown;
    else
      m_flags &= ~kPatternLengthKnown;
  }
  double storedPatternLength() const { return m_patternLength; }
  // The known length, or the sum of the absolute element lengths (then known).
  double patternLength() {
    if (!(m_flags & kPatternLengthKnown)) {
      double sum = 0.0;
      for (auto it = m_dashes.rbegin(); it != m_dashes.rend(); ++it) sum += std::fabs(it->length);
      m_patternLength = sum;
      m_flags |= kPatternLengthKnown;
    }
    return m_patternLength;
  }
  const std::vector<OdGiLinetypeElement>& dashes() const { return m_dashes; }
  // Replacing the dashes forgets the known length.
  void setDashes(std::vector<OdGiLinetypeElement> dashes) {
    m_dashes = std::move(dashes);
    m_flags &= ~kPatternLengthKnown;
  }
  bool isContinuous() const { return m_dashes.empty(); }

 private:
  OdUInt32 m_flags = 0;
  double m_patternLength = 0.0;
  std::vector<OdGiLinetypeElement> m_dashes;
};
