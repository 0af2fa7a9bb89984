// The values a symbol linetype is made of: parallel components, each a pattern of strokes that
// may carry widths, caps and symbols, and the line style modifiers an entity applies on top.
// A line-style provider fills them through OdGiDgLinetypeTraits; the symbol linetyper reads
// them. Nothing here draws.
#pragma once

#include <map>
#include <memory>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;

struct DgLinetypeStroke {
  enum Flags : OdUInt32 {
    kDash = 0x01,      // drawn; clear: a gap
    kRigid = 0x02,     // measured as a straight chord and drawn straight
    kScalable = 0x04,  // takes the dash or gap scale and the fit's stretch
    kWidthGrows = 0x20,
    kWidthShrinks = 0x40,
    kDashLike = 0x80,  // chooses the dash scale although it is a gap
  };
  enum SymbolFlags : OdUInt32 {
    kAtOrigin = 0x001,
    kAtEnd = 0x002,
    kAtVertices = 0x004,
    kUpright = 0x008,
    kAbsoluteDirection = 0x010,
    kNotStretched = 0x020,
    kNeverClipped = 0x040,
    kOwnColour = 0x200,
    kOwnWeight = 0x400,
  };
  enum Placement : OdUInt32 { kNoPlacement = 0, kAtStart = 1, kAtStrokeEnd = 2, kAtMiddle = 3 };
  enum WidthMode : OdUInt32 { kNoWidth = 0, kLeft = 1, kRight = 2, kBoth = 3 };

  OdUInt32 flags = 0;
  double length = 0.0;
  double startWidth = 0.0;
  double endWidth = 0.0;
  OdUInt32 widthMode = kNoWidth;
  // 0 butt, 1 open sides, 2 square, 3/4/5 arcs of 16/8/10 points, 30 arcs by deviation.
  OdUInt32 capMode = 0;
  OdUInt32 symbolFlags = 0;
  // The drawable forming the symbol; null for none.
  OdDbStub* symbolId = nullptr;
  OdUInt32 symbolPlacement = kNoPlacement;
  double xOffset = 0.0;
  double yOffset = 0.0;
  double rotation = 0.0;
  double scaleDivisor = 1.0;

  bool isDash() const { return (flags & kDash) != 0; }
  bool isRigid() const { return (flags & kRigid) != 0; }
  bool isScalable() const { return (flags & kScalable) != 0; }
  bool choosesDashScale() const { return (flags & (kDash | kDashLike)) != 0; }
  bool isStrokeSymbol() const { return symbolPlacement != kNoPlacement && symbolId; }
  bool isPointSymbol() const { return (symbolFlags & (kAtOrigin | kAtEnd | kAtVertices)) != 0; }
};

struct DgLinetypeComponent {
  enum Flags : OdUInt32 {
    kIterationFit = 0x01,
    kFixedRepetitions = 0x02,
    kBySegments = 0x04,  // segment by segment, with vertex symbols
    kCentred = 0x08,
    kIgnoresModifiers = 0x10,  // and may take a view-dependent scale
    kViewScaleArgument = 0x20,
  };
  OdUInt32 flags = 0;
  // 0: one stroke over the whole curve unless some stroke names a symbol.
  double nominalLength = 0.0;
  double phase = 0.0;
  OdUInt32 iterationLimit = 0;
  double offset = 0.0;
  std::vector<DgLinetypeStroke> strokes;

  bool namesSymbol() const;
};

using DgLinetypeComponents = std::vector<DgLinetypeComponent>;
using DgLinetypeComponentsPtr = std::shared_ptr<const DgLinetypeComponents>;

struct DgLinetypeData {
  enum Flags : OdUInt32 {
    kNoComponents = 0x1,
    kSeveralComponents = 0x4,
    kSymbolsRecorded = 0x8,
  };
  OdUInt32 flags = kNoComponents;
  // Shared between copies; a provider replaces the whole array, never edits it.
  DgLinetypeComponentsPtr components = std::make_shared<const DgLinetypeComponents>();
  // When not 0 it is every component's pattern length and the per-stroke survey is skipped.
  double patternLength = 0.0;
  std::map<OdDbStub*, OdGiDrawablePtr> symbols;
  double scaleRatio = 1.0;
  OdUInt32 nodeFlags = 0;
};

// The node's decoded copy of the entity's line style modifiers.
struct DgModifierState {
  enum State : OdUInt16 { kLoaded = 0x1, kPresent = 0x2 };
  enum WidthMode { kNoWidth = 0, kConstantWidth = 1, kTaperedWidth = 2 };
  OdUInt16 state = 0;
  OdGiLineStyleModifiers value;
  int widthMode = kNoWidth;
  int shiftMode = 0;  // 1 distance, 2 fraction, 3 centred
  int cornerMode = 0;
  double curveLength = 0.0;

  bool present() const { return (state & kPresent) != 0; }
  bool dashScaleApplies() const { return present() && (value.flags & 0x1); }
  bool gapScaleApplies() const { return present() && (value.flags & 0x2); }
  bool trueWidth() const { return (value.flags & 0x80) != 0; }
  // Takes the entity's modifiers (null or flags 0: none).
  void load(const OdGiLineStyleModifiers* modifiers);
};
