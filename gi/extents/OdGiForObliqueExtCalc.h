// The extents calculator that text layout measures its fragments with. It measures exactly like
// OdGiExtCalc; only the regeneration kind it reports differs (the render kind, 4), so that text
// drawables keep the oblique and decoration geometry that a plain extents pass may leave out.
#pragma once

#include "gi/extents/OdGiExtCalc.h"

class OdGiForObliqueExtCalc : public OdGiExtCalc {
 public:
  OdGiRegenType regenerationKind() const override { return kOdGiRenderCommand; }
};
