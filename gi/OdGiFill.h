// The fill of a filled area: a plain fill carries only the chord deviation with which curved
// boundary edges are sampled before a pattern is generated. Patterned fills derive from it.
#pragma once

#include <cstddef>
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiFill : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiFill);

  double deviation() const { return m_deviation; }
  void setDeviation(double deviation) { m_deviation = deviation; }

  // Same class and deviations within 1e-10.
  virtual bool operator==(const OdGiFill& other) const;
  virtual bool operator!=(const OdGiFill& other) const { return !(*this == other); }
  // 4 "Not applicable" when the source is not a fill; nothing changes then.
  void copyFrom(const OdRxObject* source) override;
  // Appends the byte form: tag 0 and the deviation, little-endian.
  virtual void saveToBytes(OdArray<OdUInt8>& bytes) const;
  // Reads the byte form from the start of `bytes`; 5 "Invalid input" for a wrong tag or fewer
  // than `size` bytes than the form needs. Answers the bytes read.
  virtual size_t loadFromBytes(const OdUInt8* bytes, size_t size);

 private:
  double m_deviation = 0.0;
};
using OdGiFillPtr = OdSmartPtr<OdGiFill>;

// One family of parallel pattern lines.
struct OdHatchPatternLine {
  double angle = 0.0;  // radians
  double baseX = 0.0, baseY = 0.0;
  double offsetX = 0.0, offsetY = 0.0;
  OdArray<double> dashes;  // empty for continuous lines
};
using OdHatchPattern = OdArray<OdHatchPatternLine>;

// A patterned fill; its lines are shared with whoever set them until one side writes.
class OdGiHatchPattern : public OdGiFill {
 public:
  ODRX_DECLARE_MEMBERS(OdGiHatchPattern);

  const OdHatchPattern& patternLines() const { return m_lines; }
  void setPatternLines(const OdHatchPattern& lines) { m_lines = lines; }
  // Carried, compared, saved and loaded; nothing here reads it.
  bool patternFlag() const { return m_flag; }
  void setPatternFlag(bool flag) { m_flag = flag; }

  bool operator==(const OdGiFill& other) const override;
  void copyFrom(const OdRxObject* source) override;
  void saveToBytes(OdArray<OdUInt8>& bytes) const override;
  size_t loadFromBytes(const OdUInt8* bytes, size_t size) override;

 private:
  OdHatchPattern m_lines;
  bool m_flag = false;
};
using OdGiHatchPatternPtr = OdSmartPtr<OdGiHatchPattern>;
