// OdGiContext: what the geometry pipeline and the graphics system ask of the drawing they draw
// (its database, objects by id, header settings that affect drawing, text and shape rendering,
// plot styles). The interface's own answers are those of a context without a drawing; the
// database drawing context answers from its database.
#pragma once

#include "gi/OdGiDrawable.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbStub;
class OdGiConversion;
class OdGiConveyorGeometry;
class OdGiTextStyle;
struct OdGiNestedLine;
struct OdPsPlotStyleData;

class OdGiContext : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContext);

  // The database the context is bound to (an OdDbDatabase), or null.
  virtual OdRxObject* database() const { return nullptr; }
  // The object of a persistent id opened as a drawable, or an empty pointer.
  virtual OdGiDrawablePtr openDrawable(OdDbStub* /*drawableId*/) { return OdGiDrawablePtr(); }
  // A line whose object its drawing has not made (one left in its file), read without making
  // it: its id, ends and normal into `line` (no drawable), and in `drawsLike` a key shared by
  // every such line whose opened object would take the same traits and draw the same but for
  // its ends. False for anything else, which is opened.
  virtual bool keptLineOf(OdDbStub* /*id*/, OdGiNestedLine& /*line*/, const void*& /*drawsLike*/) {
    return false;
  }
  // The lines left in their file among `ids`, from the first on, that draw like `drawsLike` (a
  // key keptLineOf gave): their ids, ends and normals into `lines` (their drawables left as
  // they are). How many, up to `count`: the first id that keptLineOf would not answer with
  // that key (an erased one too) ends them. One call for a block's run of lines.
  virtual OdUInt32 keptLinesLike(OdDbStub* const* ids, OdUInt32 count, const void* drawsLike,
                                 OdGiNestedLine* lines);
  // What a default lineweight (-3) becomes, in hundredths of a millimetre.
  virtual OdUInt32 defaultLineWeight() const { return 0; }
  // The drawing's global linetype scale.
  virtual double headerLinetypeScale() const { return 1.0; }
  // Fills the style that simple text is drawn with; the interface leaves it unchanged.
  virtual void fillDefaultTextStyle(OdGiTextStyle& /*textStyle*/) {}
  // Draw one shape, or the glyphs of a string, into `sink` with its own primitives.
  virtual void renderShape(OdGiConveyorGeometry* /*sink*/, const OdGePoint3d& /*position*/,
                           const OdGeVector3d& /*u*/, const OdGeVector3d& /*v*/,
                           int /*shapeNumber*/, const OdGiTextStyle* /*style*/,
                           const OdGeVector3d* /*extrusion*/) {}
  virtual void renderText(OdGiConveyorGeometry* /*sink*/, const OdGePoint3d& /*position*/,
                          const OdGeVector3d& /*u*/, const OdGeVector3d& /*v*/,
                          const OdChar* /*text*/, OdInt32 /*length*/, bool /*raw*/,
                          const OdGiTextStyle* /*style*/, const OdGeVector3d* /*extrusion*/) {}
  // The box of a string in the style (min, max, optional end position); not written by the
  // interface.
  virtual void textExtentsBox(const OdGiTextStyle& /*style*/, const OdChar* /*text*/,
                              OdInt32 /*length*/, OdUInt32 /*flags*/, OdGePoint3d& /*minPoint*/,
                              OdGePoint3d& /*maxPoint*/, OdGePoint3d* /*endPosition*/ = nullptr) {}
  // Circle zoom percent of a viewport object; 100 without one.
  virtual OdUInt16 circleZoomPercent(OdDbStub* /*viewportId*/) const { return 100; }
  virtual bool plotOutputActive() const { return false; }
  // The background colour (a COLORREF: red in the low byte).
  virtual OdUInt32 screenBackground() const { return 0; }
  virtual bool textFillEnabled() const { return true; }
  virtual OdUInt32 isolineCount() const { return 4; }
  virtual bool fillModeEnabled() const { return true; }
  virtual bool quickTextEnabled() const { return false; }
  virtual OdUInt16 textQualityPercent() const { return 50; }
  virtual bool rasterImageQualityHigh() const { return true; }
  // One of three fading percentages (0 locked layers, 1 external references in place,
  // 2 external references).
  virtual OdInt16 kindSetting(int kind) const { return kind == 2 ? 70 : 50; }
  virtual OdUInt32 glyphSetting(int kind) const { return kind == 1 ? 50 : 0; }
  virtual OdUInt32 displayStyleForFlag(bool flag) const { return flag ? 2 : 1; }
  // True when the viewport object carries "AcSynergy" extended data.
  virtual bool hasSynergyData(OdDbStub* /*viewportId*/) const { return false; }
  // True when the context draws the drawable itself (nothing is drawn then).
  virtual bool takesOverDrawable(OdUInt32 /*classification*/, const OdGiDrawable* /*drawable*/,
                                 OdUInt32 /*drawFlags*/) const {
    return false;
  }
  virtual bool flag0x10() const { return false; }
  // Whether TrueType text of a vertical style runs down a column: each glyph centred on the
  // column and the pen moved down by the font's height in place of its advance. Off here, so
  // such text runs along its advance like horizontal text.
  virtual bool centresVerticalTrueType() const { return false; }
  virtual bool regenAborted() const { return false; }
  // 0 no plot styles, 1 colour-dependent, 2 named.
  virtual int plotStyleKind() const { return 0; }
  virtual void plotStyleForNameId(OdDbStub* /*plotStyleNameId*/,
                                  OdPsPlotStyleData& /*data*/) const {}
  virtual void plotStyleForColorIndex(int /*colorIndex*/, OdPsPlotStyleData& /*data*/) const {}
  virtual OdDbStub* idForHandle(OdUInt64 /*handle*/) const { return nullptr; }
  // The database of a persistent id (null when unknown).
  virtual OdRxObject* databaseOf(OdDbStub* /*id*/) const { return nullptr; }
  virtual OdDbStub* materialIdByName(const OdString& /*name*/) const { return nullptr; }
  // Bit 0x1 silhouettes of shell edges in hidden-line mode, bit 0x2 silhouettes wanted.
  virtual OdUInt32 hiddenLineOptions() const { return 0; }
  virtual OdRxObjectPtr sectionGeometryManager() const { return OdRxObjectPtr(); }
  virtual bool lineSmoothingEnabled() const { return false; }
  // True when the drawing's XREFOVERRIDE is above 0.
  virtual bool xrefOverride() const { return false; }
  // The conversion the context draws for (its report of what is left out), set when the
  // context is made; null for a context that reports nothing.
  virtual OdGiConversion* conversion() const { return nullptr; }
};
using OdGiContextPtr = OdSmartPtr<OdGiContext>;

// The process-wide context of drawings without a database (an OdGiDefaultContext: the
// interface's answers, text through the font services). Never reference counted; exists for
// the whole process.
OdGiContext* odGiDefaultContextObject();
