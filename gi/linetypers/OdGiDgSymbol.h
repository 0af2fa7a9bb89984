// A symbol of a symbol linetype, drawn once through a small vectorizer into a recording and
// replayed wherever the pattern places it. The replay keeps the symbol's own colour and line
// weight only when asked; its fill type and draw flags always apply; every other trait it set
// is dropped, and the entity's traits are what they were once the replay is over.
#pragma once

#include "gi/OdGiDrawable.h"
#include "gi/metafile/OdGiGeometryRecorder.h"
#include "platform/ge/OdGeExtents3d.h"

class OdGiContext;

// Which traits a symbol's drawing set.
enum OdGiDgSymUsedTraits : OdUInt32 {
  kDgSymColour = 0x1,
  kDgSymFillType = 0x8,
  kDgSymLineWeight = 0x10,
  kDgSymDrawFlags = 0x1000,
  kDgSymSecondaryColour = 0x20000,
};

// The recording: geometry and traits; text shapes, raster images and metafiles are not kept.
class OdGiDgSymContainer : public OdGiGeometryRecorderTraits {
 public:
  void drawShape(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, int,
                 const OdGiTextStyle*, const OdGeVector3d* = nullptr) override {}
  void drawRasterImage(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                       const OdGiRasterImage*, const OdGePoint2d*, OdUInt32, bool = false,
                       double = 50.0, double = 50.0, double = 0.0) override {}
  void drawMetafile(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                    const OdGiMetafile*, bool = true, bool = false) override {}
  OdUInt32 usedTraits = 0;
};

class OdGiDgSymDrawable : public OdGiDrawable {
 public:
  static OdSmartPtr<OdGiDgSymDrawable> createObject();

  // Draws `symbol` into the recording; false when drawing threw or drew nothing.
  bool recordSymbolGeometry(const OdGiDrawable* symbol, OdGiContext* giContext);
  // Plays the recording into `geometry` with the traits of `context`.
  void replaySymbol(OdGiConveyorGeometry* geometry, OdGiConveyorContext* context, bool ownColour,
                    bool ownWeight);

  // 4 "Not applicable" while nothing was recorded.
  OdResult geometricExtents(OdGeExtents3d& extents) const override;
  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return nullptr; }
  void attachGsNode(OdGsCache* node) override { m_gsNode = node; }
  OdGsCache* attachedGsNode() const override { return m_gsNode; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return 0; }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
  void drawInViewportImpl(OdGiViewportDraw*) const override {}

 private:
  OdGsCache* m_gsNode = nullptr;
  OdGeExtents3d m_extents;
  bool m_hasExtents = false;
  OdUInt64 m_length = 0;
  OdGiDgSymContainer m_container;
};
using OdGiDgSymDrawablePtr = OdSmartPtr<OdGiDgSymDrawable>;
