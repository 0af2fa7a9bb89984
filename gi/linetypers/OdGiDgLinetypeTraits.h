// What a line-style provider fills for a symbol linetype during the linetype record's
// attribute call: the components and, when the linetype carries them, its pattern length and
// scale.
#pragma once

#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/linetypers/OdGiDgLinetypeData.h"

// What a line-style provider fills.
class OdGiDgLinetypeTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDgLinetypeTraits);
  virtual DgLinetypeComponentsPtr components() const = 0;
  virtual void setComponents(DgLinetypeComponentsPtr components) = 0;
  virtual double patternLength() const = 0;
  virtual void setPatternLength(double length) = 0;
  virtual double patternScale() const = 0;
  virtual void setPatternScale(double scale) = 0;
};
