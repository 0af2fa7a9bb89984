// A conveyor geometry sink that turns every primitive into one record of a flat in-memory byte
// stream, and readers that make the same calls again on another sink. A recording is a
// hold-back buffer within one process: object references (ids, text styles, images, fills,
// curves) travel as their addresses, 8 bytes on a 64-bit build, and stay valid only while those
// objects live. It is never written to a file.
//
// Record layout: an int32 opcode, then the payload, little-endian, without padding (except 4
// bytes inside each polyline segment entry). A missing extrusion is written as a zero vector.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiPolyline;

namespace OdGiRecordOpcode {
enum : OdInt32 {
  kPassExtents = 0,
  kCircle = 1,
  kCircle3pt = 2,
  kCircularArc = 3,
  kCircularArc3pt = 4,
  kPolyline = 5,
  kPline = 6,
  kPolygon = 7,
  kMesh = 8,
  kShell = 9,
  kTextWithExtents = 10,
  kText = 11,
  kShape = 12,
  kNurbs = 13,
  kEllipArc = 14,
  kRasterImage = 15,
  kMetafile = 16,
  kXline2pt = 17,
  kRay2pt = 18,
  kColor = 19,
  kLayer = 20,
  kLineType = 21,
  kSelectionMarker = 22,
  kFillType = 23,
  kFillPlane = 24,
  kLineWeight = 26,
  kLineTypeScale = 27,
  kThickness = 28,
  kPlotStyleName = 29,
  kTraitsModified = 35,
  kPolypoint = 36,
  kRowOfDots = 37,
  kXline = 38,
  kRay = 39,
  kTtfPolygons = 40,
  kEdge = 41,
  kMaterial = 42,
  kMapper = 43,
  kVisualStyle = 44,
  kTransparency = 45,
  kDrawFlags = 46,
  kSelectionGeom = 47,
  kShadowFlags = 48,
  kSectionable = 49,
  kSelectionFlags = 50,
  kSecondaryTrueColor = 51,
  kLineStyleModifiers = 52,
  kFill = 53,
};
}  // namespace OdGiRecordOpcode

// How a trait record carries its one value after the opcode: `write` puts it through a
// field writer, `read` takes it back from a field reader, `pass` makes of what was read the
// setter's argument. The recorder writes and the player reads with the same codec, named in
// KX_GI_RECORDED_TRAITS.
template <class Wire>
struct OdGiTraitCodec {
  template <class Put, class Value>
  static void write(Put&& put, const Value& value) {
    put(static_cast<Wire>(value));
  }
  template <class Reader>
  static Wire read(Reader& reader) {
    return reader.template get<Wire>();
  }
  template <class Param>
  static std::decay_t<Param> pass(Wire wire) {
    return static_cast<std::decay_t<Param>>(wire);
  }
};
using OdGiTraitAsByte = OdGiTraitCodec<OdUInt8>;
using OdGiTraitAsInt32 = OdGiTraitCodec<OdInt32>;
using OdGiTraitAsUInt32 = OdGiTraitCodec<OdUInt32>;
using OdGiTraitAsInt64 = OdGiTraitCodec<std::int64_t>;
using OdGiTraitAsDouble = OdGiTraitCodec<double>;

// An object reference travels as its address.
struct OdGiTraitAsRef {
  template <class Put>
  static void write(Put&& put, const void* object) {
    put(reinterpret_cast<std::uint64_t>(object));
  }
  template <class Reader>
  static std::uint64_t read(Reader& reader) {
    return reader.template get<std::uint64_t>();
  }
  template <class Param>
  static Param pass(std::uint64_t address) {
    return reinterpret_cast<Param>(address);
  }
};

// A colour travels as its 32-bit value.
struct OdGiTraitAsColor {
  template <class Put>
  static void write(Put&& put, const OdCmEntityColor& color) {
    put(static_cast<OdUInt32>(color.color()));
  }
  template <class Reader>
  static OdUInt32 read(Reader& reader) {
    return reader.template get<OdUInt32>();
  }
  template <class Param>
  static OdCmEntityColor pass(OdUInt32 value) {
    OdCmEntityColor color;
    color.setColor(value);
    return color;
  }
};

// A vector that may be missing: a byte that says whether it is given, then the vector.
struct OdGiTraitAsOptionalVector {
  template <class Put>
  static void write(Put&& put, const OdGeVector3d* vector) {
    put(static_cast<OdUInt8>(vector != nullptr));
    if (vector) put(*vector);
  }
  template <class Reader>
  static std::optional<OdGeVector3d> read(Reader& reader) {
    if (reader.template get<OdUInt8>() == 0) return std::nullopt;
    return reader.template get<OdGeVector3d>();
  }
  template <class Param>
  static const OdGeVector3d* pass(const std::optional<OdGeVector3d>& vector) {
    return vector ? &*vector : nullptr;
  }
};

// The traits records of one value, one row each: the setter's name after "assign" (and the
// opcode's after "k"), its parameter, the codec of its payload, the changed-flag the recorder
// raises (0 for none) and how the recorder keeps the value (`value`) for its getters. The
// recorder's setters and the player's cases are both made from these rows, so a record is
// always read as it was written. Colours (index or true colour under one opcode), plot style
// names (two values) and the traits-modified mark are written out by hand on both sides.
#define KX_GI_RECORDED_TRAITS(X)                                                                  \
  X(Layer, OdDbStub*, OdGiTraitAsRef, CF::kLayerChanged, m_set.layer = value)                     \
  X(LineType, OdDbStub*, OdGiTraitAsRef, CF::kLineTypeChanged, m_set.lineType = value)            \
  X(SelectionMarker, OdInt32, OdGiTraitAsInt64, 0, (void)value)                                   \
  X(FillType, OdGiFillType, OdGiTraitAsInt32, CF::kFillTypeChanged, m_set.fillType = value)       \
  X(FillPlane, const OdGeVector3d*, OdGiTraitAsOptionalVector, 0,                                 \
    if (m_wrappedTraits) m_wrappedTraits->assignFillPlane(value))                                 \
  X(LineWeight, OdInt32, OdGiTraitAsInt32, CF::kLineWeightChanged, m_set.lineWeight = value)      \
  X(LineTypeScale, double, OdGiTraitAsDouble, CF::kLineTypeScaleChanged,                          \
    m_set.lineTypeScale = value)                                                                  \
  X(Thickness, double, OdGiTraitAsDouble, CF::kThicknessChanged, m_set.thickness = value)         \
  X(Material, OdDbStub*, OdGiTraitAsRef, CF::kMaterialChanged, m_set.material = value)            \
  X(Mapper, const OdGiMapper*, OdGiTraitAsRef, CF::kMapperChanged, keepCopy(m_set.mapper, value)) \
  X(VisualStyle, OdDbStub*, OdGiTraitAsRef, CF::kVisualStyleChanged, m_set.visualStyle = value)   \
  X(Transparency, OdUInt32, OdGiTraitAsUInt32, CF::kTransparencyChanged,                          \
    m_set.transparency = value)                                                                   \
  X(DrawFlags, OdUInt32, OdGiTraitAsUInt32, CF::kDrawFlagsChanged, m_set.drawFlags = value)       \
  X(SelectionGeom, bool, OdGiTraitAsByte, CF::kSelectionGeomChanged,                              \
    setSelectionBit(OdGiSubEntityTraitsData::kSelectionGeom, value))                              \
  X(ShadowFlags, OdUInt32, OdGiTraitAsUInt32, CF::kShadowFlagsChanged, m_set.shadowFlags = value) \
  X(Sectionable, bool, OdGiTraitAsByte, CF::kSectionableChanged,                                  \
    setSelectionBit(OdGiSubEntityTraitsData::kSectionable, value))                                \
  X(SelectionFlags, OdUInt8, OdGiTraitAsUInt32, CF::kSelectionFlagsChanged,                       \
    m_set.selectionWord = OdUInt16((m_set.selectionWord & 0xFF00) | value))                       \
  X(SecondaryTrueColor, const OdCmEntityColor&, OdGiTraitAsColor, CF::kSecColorChanged,           \
    m_set.secondaryColor = value)                                                                 \
  X(LineStyleModifiers, const OdGiLineStyleModifiers*, OdGiTraitAsRef, CF::kLSModifiersChanged,   \
    keepCopy(m_set.lineStyleModifiers, value))                                                    \
  X(Fill, const OdGiFill*, OdGiTraitAsRef, CF::kFillChanged, m_set.fill = value)

class OdGiGeometryRecorder : public OdGiConveyorGeometry {
 public:
  OdGiGeometryRecorder() : m_stream(4096) {}

  // The recording; its position is the end of what was recorded.
  OdMemoryStream& stream() { return m_stream; }
  // Later records overwrite the old ones; the pages are kept.
  void restart() { m_stream.rewind(); }
  OdUInt64 recordedSize() { return m_stream.tell(); }

  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                 OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  void drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void drawRay2pt(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override;
  // `passedOn` is the extents box (two points) or null.
  void drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                           const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                           const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                           const void* passedOn) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                 int shapeNumber, const OdGiTextStyle* style,
                 const OdGeVector3d* extrusion = nullptr) override;
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency = false, double brightness = 50.0,
                       double contrast = 50.0, double fade = 0.0) override;
  void drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* metafile, bool dcAligned = true,
                    bool allowClipping = false) override;
  void drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override;
  void passExtents(const OdGePoint3d* extents, bool valid) override;
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  // `passedOn` is one byte per vertex.
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform = nullptr) override;

 protected:
  template <class T>
  void put(const T& value) {
    m_stream.putBytes(&value, sizeof(T));
  }
  void putBlock(const void* data, std::size_t bytes);
  void putRef(const void* object) { put(reinterpret_cast<std::uint64_t>(object)); }
  void putPoints(OdInt32 count, const OdGePoint3d* points) {
    putBlock(points, sizeof(OdGePoint3d) * std::size_t(count));
  }
  void putExtrusion(const OdGeVector3d* extrusion) { put(extrusion ? *extrusion : OdGeVector3d()); }
  void putMarker(OdInt32 marker) { put(static_cast<std::int64_t>(marker)); }
  void putEdgeBlock(OdInt32 count, const OdGiEdgeData* data);
  void putFaceBlock(OdInt32 count, const OdGiFaceData* data);
  void putVertexBlock(OdInt32 count, const OdGiVertexData* data);
  void putText(const OdChar* msg, OdInt32 length);

  OdStaticRxObject<OdBlob> m_stream;
};

// Reads a recording and makes its calls on a destination. Traits records are understood only
// when the reader is given a traits sink (and a context for the traits-modified record) or is
// an OdGiGeometryPlayerTraits; a plain reader rejects them like any unknown opcode, with
// OdError 5.
class OdGiGeometryPlayer {
 public:
  OdGiGeometryPlayer(OdStreamBuf& stream, OdGiConveyorGeometry& destination,
                     OdGiSubEntityTraits* traits = nullptr, OdGiConveyorContext* context = nullptr)
      : m_stream(stream),
        m_mixed(traits != nullptr),
        m_destination(destination),
        m_traits(traits),
        m_context(context) {}
  // Plays records from the current position while it is below `end`; answers the position
  // reached.
  OdUInt64 playGeometry(OdUInt64 end);
  void play(OdUInt64 end) { playGeometry(end); }

 protected:
  OdStreamBuf& m_stream;
  // Trait records are played too (into the sink, when there is one); else they are errors.
  bool m_mixed = false;

 private:
  void playRecord(OdInt32 opcode);
  bool playTraits(OdInt32 opcode);

  OdGiConveyorGeometry& m_destination;
  OdGiSubEntityTraits* m_traits;
  OdGiConveyorContext* m_context;
  OdUInt64 m_end = 0;
};

// Plays a stream that mixes trait records with geometry: traits go to the sink (the context's
// own when none is given; none at all consumes them without effect), geometry to the
// destination.
class OdGiGeometryPlayerTraits : public OdGiGeometryPlayer {
 public:
  OdGiGeometryPlayerTraits(OdStreamBuf& stream, OdGiConveyorGeometry& destination,
                           OdGiConveyorContext* context, OdGiSubEntityTraits* traits = nullptr);
  // From the start of the stream while the position is below `end`.
  OdUInt64 playWithTraits(OdUInt64 end);
  OdUInt64 playAllWithTraits();
};

// The recorder with its replay, behind the small interface that the clipping nodes use.
class OdGiGeometryRecorderPlayer : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGeometryRecorderPlayer);
  virtual OdGiConveyorGeometry& recordingGeometry() = 0;
  // Plays everything recorded so far; later drawing appends to it.
  virtual void replay(OdGiConveyorGeometry& destination) = 0;
  virtual void restartRecording() = 0;
};
using OdGiGeometryRecorderPlayerPtr = OdSmartPtr<OdGiGeometryRecorderPlayer>;

class OdGiGeometryRecorderPlayerImpl : public OdGiGeometryRecorderPlayer {
 public:
  static OdGiGeometryRecorderPlayerPtr createObject();
  OdGiConveyorGeometry& recordingGeometry() override { return m_recorder; }
  void replay(OdGiConveyorGeometry& destination) override;
  void restartRecording() override { m_recorder.restart(); }

 private:
  OdGiGeometryRecorder m_recorder;
};

// A recorder that also records trait changes: it stands in front of a conveyor context and its
// traits sink, writes every setter call as a traits record, and answers trait queries with the
// values set during the recording (the wrapped traits answer the others). The wrapped traits
// keep their values while a recording is made.
class OdGiGeometryRecorderTraits : public OdGiGeometryRecorder,
                                   public OdStaticRxObject<OdGiSubEntityTraits>,
                                   public OdGiConveyorContext {
 public:
  explicit OdGiGeometryRecorderTraits(OdGiConveyorContext* context = nullptr) {
    setConveyorContext(context);
  }
  // Wraps another context (a null one keeps the wrapped traits); forgets which traits were set.
  void setConveyorContext(OdGiConveyorContext* context);
  OdUInt32 changedMask() const { return m_changed; }

  // Traits setters: recorded.
  void assignColorIndex(OdUInt16 colorIndex) override;
  void assignTrueColor(const OdCmEntityColor& color) override;
  void assignPlotStyleName(int kind, OdDbStub* plotStyleId) override;
#define KX_GI_DECLARE_RECORDED_TRAIT(Name, Param, Codec, changedBit, keep) \
  void assign##Name(Param value) override;
  KX_GI_RECORDED_TRAITS(KX_GI_DECLARE_RECORDED_TRAIT)
#undef KX_GI_DECLARE_RECORDED_TRAIT

  // Traits getters: the set value when set, else the wrapped traits' answer.
  OdUInt16 currentColorIndex() const override;
  OdCmEntityColor currentTrueColor() const override;
  OdDbStub* currentLayer() const override;
  OdDbStub* currentLineType() const override;
  OdGiFillType currentFillType() const override;
  bool currentFillPlane(OdGeVector3d& normal) const override;
  OdInt32 currentLineWeight() const override;
  double currentLineTypeScale() const override;
  double currentThickness() const override;
  int currentPlotStyleNameType() const override;
  OdDbStub* currentPlotStyleNameId() const override;
  OdDbStub* currentMaterial() const override;
  const OdGiMapper* currentMapper() const override;
  OdDbStub* currentVisualStyle() const override;
  OdUInt32 currentTransparency() const override;
  OdUInt32 currentDrawFlags() const override;
  bool currentSelectionGeom() const override;
  OdUInt32 currentShadowFlags() const override;
  bool currentSectionable() const override;
  OdUInt8 currentSelectionFlags() const override;
  OdCmEntityColor currentSecondaryTrueColor() const override;
  const OdGiLineStyleModifiers* currentLineStyleModifiers() const override;
  const OdGiFill* currentFill() const override;

  // The context: traits changes go to this recorder; the rest is the wrapped context's.
  OdGiContext& giContext() const override;
  OdGiSubEntityTraits& subEntityTraits() const override;
  const OdGiSubEntityTraitsData& effectiveTraits() const override;
  const OdGiSubEntityTraitsData& setEffectiveTraits(
      const OdGiSubEntityTraitsData& traits, const OdGeVector3d* fillNormal = nullptr) override;
  bool effectivelyVisible() const override;
  const OdGiDrawableDesc* currentDrawableDesc() const override;
  const OdGiDrawable* currentDrawable() const override;
  OdGiViewport& giViewport() const override;
  const OdGsView* gsView() const override;
  void onTraitsModified() override;
  bool regenAborted() const override;
  const OdGiDrawableDesc* currentDrawablePath() const override;
  const OdGiDeviation& worldDeviation() const override;
  const OdGiDeviation& modelDeviation() const override;
  const OdGiDeviation& eyeDeviation() const override;
  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  OdUInt32 drawContextFlags() const override;
  double contextScale() const override;

 private:
  OdGiConveyorContext& context() const;
  bool isSet(OdUInt32 bit) const { return (m_changed & bit) != 0; }
  void setSelectionBit(OdUInt16 bit, bool on) {
    m_set.selectionWord = OdUInt16(on ? m_set.selectionWord | bit : m_set.selectionWord & ~bit);
  }
  template <class T>
  static void keepCopy(std::optional<T>& kept, const T* value) {
    if (value)
      kept = *value;
    else
      kept.reset();
  }

  OdGiSubEntityTraits* m_wrappedTraits = nullptr;
  OdGiConveyorContext* m_wrappedContext = nullptr;
  OdGiSubEntityTraitsData m_set;
  OdUInt32 m_changed = 0;
};
