// A conveyor context for testing conveyor nodes and sinks without a vectorizer: its traits sink
// stores every trait in one traits record, which is also what it answers as the effective traits
// (no ByLayer or ByBlock resolution). Tests set the Gi context, draw-context flags, an abort
// after a number of polls, and count onTraitsModified calls. Not reference counted.
#pragma once

#include "gi/OdGiContext.h"
#include "gi/OdGiConveyorGeometry.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "tests/support/RecordingGeometry.h"

// The record-backed traits sink, not reference counted.
using KxDataTraits = OdStaticRxObject<OdGiTraitsRecordSink>;

class KxZeroDeviation : public OdGiDeviation {
 public:
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
};

class KxTraitsConveyorContext : public OdGiConveyorContext {
 public:
  KxDataTraits traits;
  OdGiContext* gi = odGiDefaultContextObject();
  OdUInt32 contextFlags = 0;
  // regenAborted answers true from this poll on (-1: never).
  int abortAfterPolls = -1;
  mutable int polls = 0;
  int modifications = 0;

  OdGiContext& giContext() const override { return *gi; }
  OdGiSubEntityTraits& subEntityTraits() const override {
    return const_cast<KxDataTraits&>(traits);
  }
  const OdGiSubEntityTraitsData& effectiveTraits() const override { return traits.data; }
  const OdGiSubEntityTraitsData& setEffectiveTraits(const OdGiSubEntityTraitsData& data,
                                                    const OdGeVector3d*) override {
    traits.data = data;
    return traits.data;
  }
  bool effectivelyVisible() const override { return traits.data.visible(); }
  const OdGiDrawableDesc* currentDrawableDesc() const override { return nullptr; }
  const OdGiDrawable* currentDrawable() const override { return nullptr; }
  OdGiViewport& giViewport() const override { return const_cast<KxIdentityViewport&>(m_viewport); }
  const OdGsView* gsView() const override { return nullptr; }
  void onTraitsModified() override { ++modifications; }
  bool regenAborted() const override { return abortAfterPolls >= 0 && polls++ >= abortAfterPolls; }
  const OdGiDrawableDesc* currentDrawablePath() const override { return nullptr; }
  const OdGiDeviation& worldDeviation() const override { return m_deviation; }
  const OdGiDeviation& modelDeviation() const override { return m_deviation; }
  const OdGiDeviation& eyeDeviation() const override { return m_deviation; }
  OdGeMatrix3d modelToWorldMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d worldToModelMatrix() const override { return OdGeMatrix3d(); }
  OdUInt32 drawContextFlags() const override { return contextFlags; }

 private:
  KxIdentityViewport m_viewport;
  KxZeroDeviation m_deviation;
};
