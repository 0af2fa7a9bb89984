// The traits sink: where a drawable sets the colour, layer, linetype, lineweight and the other
// traits of the geometry that follows. Setters first, then getters, then the later additions;
// the interface's own answers stand where a sink has nothing better to say.
#pragma once

#include <cstring>
#include "gi/traits/OdCmEntityColor.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbStub;
class OdGiFill;
class OdGiMapper;

// What a drawable's applyTraits receives. Sinks answer the interfaces they implement through
// the class query (OdGiSubEntityTraits, OdGiLayerTraits).
class OdGiSubEntityTraits;

class OdGiDrawableTraits : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDrawableTraits);
  // The traits as the sub-entity traits they are, or null when they are not: what a cast finds
  // in the common case, without the class query (every drawn entity asks for it).
  virtual OdGiSubEntityTraits* asSubEntityTraits() { return nullptr; }
};
using OdGiDrawableTraitsPtr = OdSmartPtr<OdGiDrawableTraits>;

enum OdGiFillType { kOdGiFillAlways = 1, kOdGiFillNever = 2 };

// The transparency word: top byte the method (0 ByLayer, 1 ByBlock, 2 by alpha), low byte the
// alpha. 0x020000FF is opaque.
namespace OdGiTransparency {
constexpr OdUInt32 kByLayer = 0x00000000;
constexpr OdUInt32 kByBlock = 0x01000000;
constexpr OdUInt32 kOpaque = 0x020000FF;
}  // namespace OdGiTransparency

// Plot style reference kinds.
enum OdGiPlotStyleNameType {
  kOdGiPsByLayer = 0,
  kOdGiPsByBlock = 1,
  kOdGiPsIsDictDefault = 2,
  kOdGiPsById = 3
};

// The line style modifier block of the symbol linetypes: a flag word and five doubles, copied
// and compared as a whole (48 bytes).
struct OdGiLineStyleModifiers {
  OdUInt32 flags = 0;
  double dashScale = 1.0;
  double gapScale = 1.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  double shift = 0.0;
  bool operator==(const OdGiLineStyleModifiers& other) const {
    return flags == other.flags && dashScale == other.dashScale && gapScale == other.gapScale &&
           startWidth == other.startWidth && endWidth == other.endWidth && shift == other.shift;
  }
};
static_assert(sizeof(OdGiLineStyleModifiers) == 48, "the block is copied as 48 bytes");

class OdGiSubEntityTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiSubEntityTraits);
  OdGiSubEntityTraits* asSubEntityTraits() override { return this; }

  // Bits of the vectorizer's changed-traits word.
  enum ChangedFlags : OdUInt32 {
    kColorChanged = 0x1,
    kLayerChanged = 0x2,
    kLineTypeChanged = 0x4,
    kFillTypeChanged = 0x8,
    kLineWeightChanged = 0x10,
    kLineTypeScaleChanged = 0x20,
    kThicknessChanged = 0x40,
    kPlotStyleChanged = 0x80,
    kMaterialChanged = 0x100,
    kMapperChanged = 0x200,
    kVisualStyleChanged = 0x400,
    kTransparencyChanged = 0x800,
    kDrawFlagsChanged = 0x1000,
    kSelectionGeomChanged = 0x2000,
    kShadowFlagsChanged = 0x4000,
    kSectionableChanged = 0x8000,
    kSelectionFlagsChanged = 0x10000,
    kSecColorChanged = 0x20000,
    kLSModifiersChanged = 0x40000,
    kFillChanged = 0x80000,
    kForceFullRecompute = 0x100000,  // raised only together with all the others
    kAllChanged = 0x1FFFFF,
  };

  // Answers of traitsModeValue: which optional traits the sink wants (applied by entities).
  enum TraitsMode { kWantsPlotStyle = 1, kWantsMaterial = 2 };

  virtual void assignColorIndex(OdUInt16 colorIndex) = 0;
  virtual void assignTrueColor(const OdCmEntityColor& color) = 0;
  virtual void assignLayer(OdDbStub* layerId) = 0;
  virtual void assignLineType(OdDbStub* linetypeId) = 0;
  virtual void assignSelectionMarker(OdInt32 marker) = 0;
  virtual void assignFillType(OdGiFillType fillType) = 0;
  virtual void assignFillPlane(const OdGeVector3d* /*normal*/) {}
  virtual void assignLineWeight(OdInt32 lineweight) = 0;
  virtual void assignLineTypeScale(double scale) = 0;
  virtual void assignThickness(double thickness) = 0;
  virtual void assignPlotStyleName(int kind, OdDbStub* plotStyleId) = 0;
  virtual void assignMaterial(OdDbStub* materialId) = 0;
  virtual void assignMapper(const OdGiMapper* mapper) = 0;
  virtual void assignVisualStyle(OdDbStub* /*visualStyleId*/) {}
  virtual void assignTransparency(OdUInt32 /*transparency*/) {}
  virtual void assignDrawFlags(OdUInt32 /*drawFlags*/) {}
  virtual void assignSelectionGeom(bool /*selectionGeom*/) {}
  virtual void assignShadowFlags(OdUInt32 /*shadowFlags*/) {}
  virtual void assignSectionable(bool /*sectionable*/) {}
  virtual void assignSelectionFlags(OdUInt8 /*selectionFlags*/) {}

  virtual OdUInt16 currentColorIndex() const = 0;
  virtual OdCmEntityColor currentTrueColor() const = 0;
  virtual OdDbStub* currentLayer() const = 0;
  virtual OdDbStub* currentLineType() const = 0;
  virtual OdGiFillType currentFillType() const = 0;
  virtual bool currentFillPlane(OdGeVector3d& /*normal*/) const { return false; }
  virtual OdInt32 currentLineWeight() const = 0;
  virtual double currentLineTypeScale() const = 0;
  virtual double currentThickness() const = 0;
  virtual int currentPlotStyleNameType() const = 0;
  virtual OdDbStub* currentPlotStyleNameId() const = 0;
  virtual OdDbStub* currentMaterial() const = 0;
  virtual const OdGiMapper* currentMapper() const = 0;
  virtual OdDbStub* currentVisualStyle() const { return nullptr; }
  virtual OdUInt32 currentTransparency() const { return OdGiTransparency::kByLayer; }
  virtual OdUInt32 currentDrawFlags() const { return 0; }
  virtual bool currentSelectionGeom() const { return false; }
  virtual OdUInt32 currentShadowFlags() const { return 0; }
  virtual bool currentSectionable() const { return false; }
  virtual OdUInt8 currentSelectionFlags() const { return 0; }

  virtual void assignSecondaryTrueColor(const OdCmEntityColor& /*color*/) {}
  virtual OdCmEntityColor currentSecondaryTrueColor() const {
    OdCmEntityColor black;
    black.assignRawColor(0xC2000000);
    return black;
  }
  virtual void assignLineStyleModifiers(const OdGiLineStyleModifiers* /*modifiers*/) {}
  virtual const OdGiLineStyleModifiers* currentLineStyleModifiers() const { return nullptr; }
  virtual void assignFill(const OdGiFill* /*fill*/) {}
  virtual const OdGiFill* currentFill() const { return nullptr; }
  virtual bool beginLineweightOverride() { return false; }
  virtual void endLineweightOverride() {}
  // Bit 1: the sink wants the plot style; bit 2: material, mapper and shadows.
  virtual int traitsModeValue() const { return kWantsPlotStyle | kWantsMaterial; }
  virtual void assignTraitsOption(int /*option*/) {}
};
using OdGiSubEntityTraitsPtr = OdSmartPtr<OdGiSubEntityTraits>;
