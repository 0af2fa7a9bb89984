// Measures how large a drawable is in world coordinates: a vectorizer whose conveyor ends in an
// extents accumulator and which draws only view-independent geometry, with traits left as set
// (off and frozen layers are measured too). A drawable that declares its extents contributes
// that box and nothing else. Nesting is bounded like every vectorizer's, so a block that
// inserts itself cannot make a measurement run forever.
#pragma once

#include "gi/OdGiBaseVectorizer.h"
#include "gi/extents/OdGiExtAccum.h"

class OdGiExtCalc : public OdGiBaseVectorizer {
 public:
  OdGiExtCalc();
  ~OdGiExtCalc() override;

  OdGiRegenType regenerationKind() const override { return kOdGiForExtents; }
  bool regenAborted() const override;
  OdGiContext* attachContext(OdGiContext* context) override;
  void affectTraits(const OdGiSubEntityTraitsData*, OdGiSubEntityTraitsData&) override {}
  void drawNested(const OdGiDrawable* drawable) override;
  void declareExtents(const OdGePoint3d* extents) override;

  // False while nothing was measured.
  bool getExtents(OdGeExtents3d& extents) const { return m_accum->getExtents(extents); }

 private:
  bool m_declared = false;
  int m_extDepth = 0;
  OdGiExtAccumPtr m_accum;
};
