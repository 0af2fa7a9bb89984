// The view of the bitmap device module "WinGDI.txv": the picture device's view, drawing
// through its device's own routines instead of a converter the program attaches, and the
// view the module's own records act on when a recording is played: selection markers,
// lineweight overrides (line widths and their end and join styles), text boxed below the
// device's "MinTTFTextSize", text of the glyph cache, and where the linetype stage stands.
#pragma once

#include "devices/ExGDITxvViewRecords.h"
#include "devices/ExGDIVectorizeViewPDF.h"

class ExGDIVectorizeView : public ExGDIVectorizeViewPDF, public ExGDITxvRecordTarget {
 public:
  using LineweightOverride = OdGiBaseVectorizerImpl::LineweightOverride;

  // Takes the device's routines as its converter when it has none, then the picture view's pass.
  void beginViewVectorization() override;
  // The pass ends with no selection marker, no lineweight override of a record left open and
  // the linetype stage back in place.
  void endViewVectorization() override;

  // ---- what the module's records act on ----
  // The linetype stage leaves and rejoins the view's chain only while the device draws in two
  // passes and the view keeps no cache models (or plots), never twice in a row the same way.
  // The view's chain and the vectorizer's path are one conveyor here, the stage ahead of the
  // clip either way, so a move changes where the view says the stage is, not the geometry.
  void moveLinetypeRedirection(bool takeOut) override;
  bool linetypeRedirectionInChain() const { return m_linetyperInChain; }
  // 1 while a selection runs, else 0.
  int recordPassKind() const override;
  void setRecordSelectionMarker(OdInt32 marker, bool applyTraits) override;
  double recordPixelsPerUnit() const override;
  bool recordLineweightOverrideActive() const override;
  // The override becomes the vectorizer's, and the output draws with its end and join styles.
  void beginRecordLineweightOverride(const LineweightOverride& record) override;
  void endRecordLineweightOverride() override;
  double recordMinTextSize() const override;
  void playCachedText(const OdTtfPreparedText& text) override;

 protected:
  // Through the active lineweight override while one gives a scale, else the picture view's.
  double lineweightPixels(OdInt32 lineweight) const override;

 private:
  // The output's lineweight configuration: the active override's styles, else round ends and
  // joins as the picture view sets it.
  void applyLineweightStyle();
  // The conditions under which the linetype stage is moved at all.
  bool movesLinetypeRedirection() const;

  bool m_linetyperInChain = true;
  int m_recordOverrides = 0;  // begun by records and not yet ended
};
