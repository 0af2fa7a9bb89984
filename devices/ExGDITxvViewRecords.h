// The records only the bitmap module's view ("WinGDI.txv") writes into a recording, beside the
// picture view's: where the linetype stage stands, the current selection marker, a lineweight
// override, TrueType text boxed below the device's "MinTTFTextSize", and text the TrueType
// glyph cache plays. Each acts on the view that plays it.
#pragma once

#include <span>
#include "devices/ExGDIViewRecords.h"
#include "devices/OdTtfFontsCache.h"
#include "gs/OdGiBaseVectorizerImpl.h"

// What the module's records need of the view while they are played.
class ExGDITxvRecordTarget : public virtual ExGDIViewRecordTarget {
 public:
  using LineweightOverride = OdGiBaseVectorizerImpl::LineweightOverride;

  // The linetype stage taken out of the view's chain (true) or put back into it (false); the
  // view changes it only where its conditions allow and the stage is not already there.
  virtual void moveLinetypeRedirection(bool takeOut) = 0;
  // The kind of the pass being played: 0 a display, 1 a selection, others neither.
  virtual int recordPassKind() const = 0;
  // The marker assigned to the sub-entity traits; with `applyTraits`, the traits are then
  // applied as at any change of traits.
  virtual void setRecordSelectionMarker(OdInt32 marker, bool applyTraits) = 0;
  // The y component of the view's pixels per unit at the origin.
  virtual double recordPixelsPerUnit() const = 0;
  virtual bool recordLineweightOverrideActive() const = 0;
  virtual void beginRecordLineweightOverride(const LineweightOverride& record) = 0;
  virtual void endRecordLineweightOverride() = 0;
  // The device's "MinTTFTextSize" in pixels.
  virtual double recordMinTextSize() const = 0;
  // Plays a prepared text through the device's glyph cache; nothing while it has none.
  virtual void playCachedText(const OdTtfPreparedText& text) = 0;
};

namespace exgdi {

class TxvRecord : public OdGiGeometryMetafile::Record {
 public:
  explicit TxvRecord(ExGDITxvRecordTarget& target) : m_target(&target) {}

 protected:
  ExGDITxvRecordTarget& target() const { return *m_target; }

 private:
  ExGDITxvRecordTarget* m_target;
};

// 1 where a clip boundary turned clipping on (the linetype stage leaves the view's chain), 0
// where it turned it off (the stage comes back).
class RecLineTyper final : public TxvRecord {
 public:
  RecLineTyper(ExGDITxvRecordTarget& target, bool value) : TxvRecord(target), m_value(value) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override { return sizeof(*this); }

 private:
  std::uint8_t m_value;
};

class RecSelectionMarker final : public TxvRecord {
 public:
  RecSelectionMarker(ExGDITxvRecordTarget& target, OdInt32 marker)
      : TxvRecord(target), m_marker(marker) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override { return sizeof(*this); }

 private:
  OdInt32 m_marker;
};

// A lineweight override. One that gives a scale keeps it per pixel of the recording's view, so
// that a playback at another zoom gives the same width on screen.
class RecLineweightOverride final : public TxvRecord {
 public:
  RecLineweightOverride(ExGDITxvRecordTarget& target,
                        const ExGDITxvRecordTarget::LineweightOverride& record);
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override { return sizeof(*this); }
  const ExGDITxvRecordTarget::LineweightOverride& stored() const { return m_record; }

 private:
  ExGDITxvRecordTarget::LineweightOverride m_record;
};

// The picture view's choice between a text's box and the text, against the device's
// "MinTTFTextSize" on screen instead of one pixel.
class RecTTFTextBegin final : public RecTTFTextBeginPDF {
 public:
  RecTTFTextBegin(ExGDITxvRecordTarget& target, const OdGeVector3d& size)
      : RecTTFTextBeginPDF(target, size), m_txv(&target) {}

 protected:
  bool showsBox(const OdGeVector3d& deviceHeight) const override;

 private:
  ExGDITxvRecordTarget* m_txv;
};

// A text the glyph cache prepared, played by it again. A text without a font or codes draws
// nothing.
class RecTTFTextCsh final : public TxvRecord {
 public:
  RecTTFTextCsh(ExGDITxvRecordTarget& target, OdTtfPreparedText text)
      : TxvRecord(target), m_text(std::move(text)) {}
  void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override;
  OdUInt64 memoryUsage() const override {
    return sizeof(*this) + m_text.codes.size() * sizeof(OdUInt32);
  }

 private:
  OdTtfPreparedText m_text;
};

}  // namespace exgdi

// Writes the module's records, and the picture view's, into the metafile being recorded.
class ExGDITxvViewRecorder : public ExGDIViewRecorder {
 public:
  ExGDITxvViewRecorder(ExGDITxvRecordTarget& target, OdGiMetafiler& metafiler)
      : ExGDIViewRecorder(target, metafiler), m_txv(target) {}
  void lineTyper(bool value);
  void selectionMarker(OdInt32 marker);
  void lineweightOverride(const ExGDITxvRecordTarget::LineweightOverride& record);
  void cachedText(const OdTtfPreparedText& text);
  // A TrueType text that shows as its box while it is smaller on screen than "MinTTFTextSize".
  template <class DrawText>
  void boxedTrueTypeText(const OdGeVector3d& size, std::span<const OdGePoint3d> box,
                         DrawText&& drawText) {
    exgdi::RecTTFTextBeginPDF* begin = beginText(new exgdi::RecTTFTextBegin(m_txv, size), box);
    drawText();
    endText(begin);
  }

 private:
  ExGDITxvRecordTarget& m_txv;
};
