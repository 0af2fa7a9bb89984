// The fill of a filled area: a plain fill carries only the chord deviation with which curved
// boundary edges are sampled before a pattern is generated. Patterned fills derive from it.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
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

 private:
  double m_deviation = 0.0;
};
using OdGiFillPtr = OdSmartPtr<OdGiFill>;
