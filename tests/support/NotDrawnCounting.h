// A drawing context of kind `Context` that counts the drawables told as not drawn, for tests
// that check a picture says what it lacks.
#pragma once

#include "gi/OdGiContext.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiOmissionReport.h"

template <class Context>
class KxNotDrawnCounting : public Context, public OdGiOmissionReport {
 public:
  void drawableNotDrawn(const OdGiDrawable&) override { ++notDrawn; }
  OdGiConversion* conversion() const override { return &m_conversion; }
  int notDrawn = 0;

 private:
  mutable OdGiConversion m_conversion{this};
};
