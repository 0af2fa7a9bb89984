#include "gi/OdGiFill.h"

#include <cmath>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiFill, OdRxObject, OdGiFill)

bool OdGiFill::operator==(const OdGiFill& other) const {
  return other.isA() == isA() && std::fabs(other.m_deviation - m_deviation) <= 1e-10;
}

void OdGiFill::copyFrom(const OdRxObject* source) {
  OdSmartPtr<OdGiFill> fill = OdGiFill::cast(source);
  if (fill.isNull()) throw OdError(eNotApplicable);
  m_deviation = fill->m_deviation;
}
