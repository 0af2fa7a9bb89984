// The picture device's view: its own vectorizer. For each pass it wires its output into the
// device's geometry output in device pixels, clips the converter to its screen rectangle (or to
// its viewport's clip region), and turns every change of traits into the output's colour, pen
// width, linetype and fill. Nested layouts and viewports are not drawn through it. While its
// device keeps recordings ("KeepRecordings"), each cached entity is recorded at the end of the
// view's conveyor, in device pixels, and its recording is played into the output at display.
#pragma once

#include <optional>
#include <vector>
#include "devices/ExConverterRoutines.h"
#include "devices/ExGDIViewRecordCodec.h"
#include "devices/ExGDIViewRecords.h"
#include "devices/ExGiGDIGeometryPDF.h"
#include "gi/hlr/OdGiHLRemover.h"
#include "gs/OdGsMetafileViewVectorizer.h"

class ExGsGDIVectorizeDevicePDF;

// ExGDIVectorizeViewPDF: one view of the picture device and its own vectorizer, which turns
// traits into pens and sends the geometry in device pixels to the geometry output.
class ExGDIVectorizeViewPDF : public OdGsMetafileViewVectorizer,
                              public virtual ExGDIViewRecordTarget {
 public:
  // ---- recordings, while the device keeps them ----
  bool keepsRecordings() const override;
  // Null while the device keeps no recordings, and for roots outside the graphics cache: they
  // are drawn at display.
  OdGiGeometryMetafilePtr newRootMetafile() override;
  void beginRootMetafile(OdGiGeometryMetafile* metafile) override;
  void endRootMetafile(OdGiGeometryMetafile* metafile) override;
  // The output is told what the recording's primitives were drawn for (TrueType text, the kind
  // of drawable), as it is told while the drawables draw.
  void playRootMetafile(const OdGiGeometryMetafile* metafile) override;

  // The converter draws every primitive of the device from now on; stored in the view and in
  // the device's geometry output.
  void attachConverter(ExConverterRoutines* converter);
  ExConverterRoutines* converter() const { return m_converter; }

  // Hidden line draws through the hidden-line remover; shaded modes draw as wireframe.
  void setMode(RenderMode mode) override;

  void beginViewVectorization() override;
  void endViewVectorization() override;
  void drawViewportFrame() override;
  void onTraitsModified() override;
  // Layouts and viewports nested inside another drawable are left out; the entities of the
  // view's own list, a sheet's viewports among them, are drawn.
  void drawNested(const OdGiDrawable* drawable) override;
  // Text goes down the conveyor as glyph geometry; while a TrueType text is drawn the output
  // knows it (glyphs fill solid, thin pens), an SHX text is ordinary geometry.
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* textStyle) override;
  void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                        const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                        const OdGiTextStyle* textStyle, const OdGePoint3d box[2]) override;
  void drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction, bool raw,
                         const OdGiTextStyle* textStyle, const OdGiMeasuredText* texts,
                         OdUInt32 count) override;
  bool draggingNow() const override;

  // ---- what the view's own records act on when a recording is played ----
  ExGiGDIGeometryPDF& recordOutput() override;
  void setRecordHighlight(bool on) override { setHighlightFlag(on); }
  bool recordHighlighted() const override { return (modeFlags() & kHighlighted) != 0; }
  void reapplyTraits() override { onTraitsModified(); }
  OdGeMatrix3d recordWorldToDevice() const override;
  OdGeMatrix3d recordModelToDevice() const override { return modelToDeviceTransform(); }
  bool recordPlotGenerating() const override;

 protected:
  // The view's records in a graphics cache file, read back as records acting on this view.
  OdGiForeignRecordCodec* recordCodec() override { return &m_recordCodec; }

  ExGsGDIVectorizeDevicePDF* gdiDevice() const;
  bool attachedToOutput() const { return m_attached; }
  // The output's set-up is made again at the next change of traits.
  void forgetAppliedTraits() {
    m_applied.reset();
    m_lastSetUp.reset();
  }
  // A lineweight (hundredths of a millimetre) in device pixels, unrounded when the view scales
  // lineweights rather than looking them up in its table.
  virtual double lineweightPixels(OdInt32 lineweight) const;

 private:
  // The fill style asked for, or 73 (the object's own) when the traits do not fill.
  int fillRule(int fillStyle) const;

  // The plot style the plot generator applies to what follows.
  void applyPlotStyle(const PlotStyleData& style, OdInt32 lineweight);

  // The traits a set-up of the output reads, with the view's mode flags.
  struct SetUpTraits {
    OdUInt32 mode = 0;
    OdCmEntityColor color;
    OdInt32 lineWeight = 0;
    OdGiFillType fillType = kOdGiFillNever;
    OdUInt32 drawFlags = 0;
    OdUInt16 selectionWord = 0;
    OdDbStub* material = nullptr;
    OdDbStub* lineType = nullptr;
    double lineTypeScale = 0.0;
    friend bool operator==(const SetUpTraits&, const SetUpTraits&) = default;
  };
  SetUpTraits setUpTraits(OdUInt32 mode) const;
  // setUpTraits(mode) == last, field by field from the traits at hand, without making the
  // copy: asked before every primitive.
  static bool sameSetUp(const SetUpTraits& last, OdUInt32 mode,
                        const OdGiSubEntityTraitsData& traits) {
    return last.color == traits.color && last.mode == mode &&
           last.lineWeight == traits.lineWeight && last.lineType == traits.lineType &&
           last.drawFlags == traits.drawFlags && last.fillType == traits.fillType &&
           last.selectionWord == traits.selectionWord && last.material == traits.material &&
           last.lineTypeScale == traits.lineTypeScale;
  }
  // sameSetUp but for the colour, which may differ.
  static bool sameSetUpApartFromColor(const SetUpTraits& last, OdUInt32 mode,
                                      const OdGiSubEntityTraitsData& traits) {
    SetUpTraits other = last;
    other.color = traits.color;
    return sameSetUp(other, mode, traits);
  }
  // What a full set-up of the output from the traits read besides them, and the output's state
  // after it. Every primitive asks for the set-up, and the lines of a block come one after
  // another with the same traits: when nothing the set-up reads has changed and the output is
  // as that set-up left it, setting it up again would change nothing, and it is skipped. When
  // only the colour has changed (entities on layers of their own colours, one after another),
  // only the colour is set. A set-up is remembered once it is made twice in a row from traits
  // that differ in colour at most (drawings whose every entity has other traits pay for no
  // remembering), and only the plain one (no plot styles, plotting, selection, dragging or
  // hidden lines).
  struct AppliedTraits {
    ExGsGDIVectorizeDevicePDF* device = nullptr;
    double lineweightPixels = 0.0;
    int renderMode = 0;
    OdUInt32 background = 0;
    ExGiGDIGeometryPDF::TraitsState output;
    const ExConverterRoutines* converter = nullptr;
    std::uint32_t converterColor = 0;
    std::uint16_t converterColorIndex = 0;
    std::int32_t converterLineweight = 0;
    int converterFillFlag = 0;
  };
  bool plainTraitsSetUp(const ExGsGDIVectorizeDevicePDF& device) const;
  // Whether what the remembered set-up read besides the traits still holds, and the converter
  // keeps the lineweight and fill flag it left (its colour is the colour's part).
  bool appliedSetUpHolds(ExGsGDIVectorizeDevicePDF& device,
                         const OdGiSubEntityTraitsData& traits) const;
  bool traitsStillApplied(ExGsGDIVectorizeDevicePDF& device) const;
  // When the remembered set-up differs from the traits at hand in the colour alone, sets the
  // colour as a full set-up would (the rest of it would change nothing) and answers true.
  bool recolourAppliedTraits(ExGsGDIVectorizeDevicePDF& device);
  void rememberAppliedTraits(ExGsGDIVectorizeDevicePDF& device, const SetUpTraits& traits);
  std::optional<AppliedTraits> m_applied;  // with the traits of m_lastSetUp
  std::optional<SetUpTraits> m_lastSetUp;  // of the last full set-up

  class TrueTypeTextScope;
  // What the recording under way last told the output at playback (they start plain).
  void recordDrawableKind();
  void recordTrueType(bool on);
  ExGiGDIGeometryPDF::DrawableKind m_recordedKind = ExGiGDIGeometryPDF::DrawableKind::kOther;
  bool m_recordedTrueType = false;
  // The drawable whose kind was recorded last, so that it is not asked again for each primitive.
  const OdGiDrawable* m_recordedFor = nullptr;

  ExConverterRoutines* m_converter = nullptr;
  ExGDIViewRecordCodec m_recordCodec{*this};
  // The class drawNested last looked at by name, and whether it is one the view leaves out:
  // nested entities come in runs of one class, and their class names are compared once a run.
  const OdRxClass* m_lastNestedClass = nullptr;
  bool m_lastNestedClassLeftOut = false;
  // The device gdiDevice() last cast, and what the cast gave.
  mutable OdGsBaseVectorizeDevice* m_castFrom = nullptr;
  mutable ExGsGDIVectorizeDevicePDF* m_device = nullptr;
  void pushRegionClip(const std::vector<int>& counts, const std::vector<OdGsDCPoint>& points);
  void popRegionClip();
  void pushDepthClip();
  void popDepthClip();

  // Draws the visible parts of what the hidden-line remover collected and takes it out.
  void flushHiddenLines();

  OdGiHLRemoverPtr m_hiddenLines;
  bool m_hidingLines = false;
  bool m_attached = false;
  bool m_plotting = false;
  bool m_regionClipped = false;
  bool m_depthClipped = false;
};
