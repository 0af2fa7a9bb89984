// What a linetype record and a text style record fill when a linetyper asks them for their
// pattern or their style: the record's drawable attribute call is given one of these traits.
#pragma once

#include <vector>
#include "gi/OdGiLinetype.h"
#include "gi/traits/OdGiSubEntityTraits.h"

class OdGiTextStyle;

class OdGiLinetypeTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLinetypeTraits);
  // The stored pattern length, or the sum of the absolute element lengths when none is stored.
  virtual double patternLength() = 0;
  virtual void getElements(std::vector<OdGiLinetypeElement>& elements) const = 0;
  virtual double patternScale() const = 0;
  // Replacing the elements forgets the stored length.
  virtual void setElements(const std::vector<OdGiLinetypeElement>& elements) = 0;
  virtual void setPatternScale(double scale) = 0;
  // A length within 1e-10 of zero counts as not stored.
  virtual void setPatternLength(double length) = 0;
};

class OdGiTextStyleTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiTextStyleTraits);
  virtual void getTextStyle(OdGiTextStyle& style) const = 0;
  virtual void setTextStyle(const OdGiTextStyle& style) = 0;
};
