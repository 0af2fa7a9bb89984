// The recording's records as values: a one-byte code, then the record's fields in a fixed order
// (points as three doubles, counts as 32-bit words ahead of their items, optional values behind
// a presence byte, object references through the stream). Code 0 ends the recording.
#include "gi/metafile/OdGiMetafileStreams.h"
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "gi/metafile/OdGiMetafileRecords.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdString.h"

namespace {

using namespace OdGiMetafileRecords;

// These numbers are the format: writeRecord puts one ahead of a record's fields and readRecord
// picks the layout by it, so changing or reusing a value makes a stored recording read as
// something else. A new kind needs a free number below OdGiForeignRecordCodec::kFirstForeignCode,
// since codes from there on are offered to the codec.
enum RecordCode : OdUInt8 {
  kEndOfRecords = 0,
  kCodeTraits = 1,
  kCodeTrait = 2,
  kCodeLine = 3,
  kCodePolylines = 4,
  kCodePolygon = 5,
  kCodeShell = 6,
  kCodeShellRun = 7,
  kCodeMesh = 8,
  kCodePolypoint = 9,
  kCodeRowOfDots = 10,
  kCodeCircle = 11,
  kCodeCircle3pt = 12,
  kCodeArc = 13,
  kCodeArc3pt = 14,
  kCodeEllipse = 15,
  kCodeTexts = 16,
};

// A record that cannot be written (it refers to memory of this process).
struct NotWritable {};

// ---- writing ----

class ValueWriter {
 public:
  explicit ValueWriter(OdGiRecordWriter& out) : m_out(out) {}
  // The parameter type fixes the width that reaches put, whatever integer type the caller holds. A
  // field written with one of these has to be read with the ValueReader method of the same name,
  // because the stream carries no type marks.
  void u8(OdUInt8 v) { m_out.put(v); }
  void u16(OdUInt16 v) { m_out.put(v); }
  void u32(OdUInt32 v) { m_out.put(v); }
  void i32(OdInt32 v) { m_out.put(v); }
  void real(double v) { m_out.put(v); }
  void point(const OdGePoint3d& p) {
    real(p.x);
    real(p.y);
    real(p.z);
  }
  void vector(const OdGeVector3d& v) {
    real(v.x);
    real(v.y);
    real(v.z);
  }
  void stub(OdDbStub* id) { m_out.putStub(id); }
  // A colour travels as its packed 32-bit word, which ValueReader::color gives back to setColor.
  void color(const OdCmEntityColor& c) { u32(c.color()); }
  // A null pointer costs one byte, 0; a vector costs 25, the byte 1 and three doubles.
  void optionalVector(const OdGeVector3d* v) {
    u8(v ? 1 : 0);
    if (v) vector(*v);
  }
  // The count is not written here, unlike in vectorOf. The reader has to work out the same count
  // from data it has already read, such as a face list or a mesh's rows and columns; a count that
  // differs by one would shift everything after it.
  template <class T, class Put>
  void items(const T* data, std::size_t count, Put put) {
    u8(data ? 1 : 0);
    if (data)
      for (std::size_t i = 0; i < count; ++i) put(data[i]);
  }
  // The count goes first, so the reader needs nothing else to find the end of the items. An empty
  // vector is just the four bytes of a zero count.
  template <class T, class Put>
  void vectorOf(const std::vector<T>& items, Put put) {
    u32(static_cast<OdUInt32>(items.size()));
    for (const T& item : items) put(item);
  }
  void points(const std::vector<OdGePoint3d>& items) {
    vectorOf(items, [this](const OdGePoint3d& p) { point(p); });
  }

 private:
  OdGiRecordWriter& m_out;
};

// Four 32-bit words and then the matrix row by row. readMapper depends on this order, and
// readShellAttributes on the fixed size it gives.
void writeMapper(ValueWriter& w, const OdGiMapper& m) {
  w.i32(static_cast<OdInt32>(m.projection()));
  w.i32(static_cast<OdInt32>(m.uTiling()));
  w.i32(static_cast<OdInt32>(m.vTiling()));
  w.i32(static_cast<OdInt32>(m.autoTransform()));
  for (const auto& row : m.transform().entry)
    for (double v : row) w.real(v);
}

// The field order here is the layout that readTraitsData follows, with no tags between fields, so
// both must be changed together. Whole trait records and single-trait records share it.
void writeTraitsData(ValueWriter& w, const OdGiSubEntityTraitsData& t) {
  // A fill (a hatch's pattern object) is held by pointer and no file can name it.
  if (!t.fill.isNull()) throw NotWritable{};
  w.u16(t.flags);
  w.u16(t.selectionWord);
  w.color(t.color);
  w.stub(t.layer);
  w.stub(t.lineType);
  w.i32(static_cast<OdInt32>(t.fillType));
  w.i32(t.lineWeight);
  w.real(t.lineTypeScale);
  w.real(t.thickness);
  w.i32(t.plotStyleNameType);
  w.stub(t.plotStyleNameId);
  w.stub(t.material);
  w.stub(t.visualStyle);
  w.u32(t.transparency);
  w.u32(t.drawFlags);
  w.u32(t.shadowFlags);
  w.color(t.secondaryColor);
  w.u8(t.mapper ? 1 : 0);
  if (t.mapper) writeMapper(w, *t.mapper);
  // The presence byte is taken from the member and the values from lineStyleModifiersPtr, so the
  // two have to agree on whether modifiers are set, or the reader's place in the stream is lost.
  w.u8(t.lineStyleModifiers ? 1 : 0);
  if (const OdGiLineStyleModifiers* m = t.lineStyleModifiersPtr()) {
    w.u32(m->flags);
    for (double v : {m->dashScale, m->gapScale, m->startWidth, m->endWidth, m->shift}) w.real(v);
  }
}

// The attributes edges and faces both have, in the order a recording keeps them: an edge's
// linetypes come after its layers.
template <class EdgeOrFaceData>
void writeEdgeOrFaceAttributes(ValueWriter& w, const EdgeOrFaceData& d, std::size_t n) {
  // The arrays go out with a presence byte but no length; n has to be the number of edges or faces
  // that the reader will work out for itself.
  const auto stub = [&w](OdDbStub* id) { w.stub(id); };
  w.items(d.colors(), n, [&w](OdUInt16 c) { w.u16(c); });
  w.items(d.trueColors(), n, [&w](const OdCmEntityColor& c) { w.color(c); });
  w.items(d.layerIds(), n, stub);
  // For faces this step writes nothing at all, not even a presence byte. readEdgeOrFaceAttributes
  // makes the same compile-time choice, and the two conditions have to stay alike.
  if constexpr (std::is_same_v<EdgeOrFaceData, OdGiEdgeData>) w.items(d.linetypeIds(), n, stub);
  w.items(d.selectionMarkers(), n, [&w](OdInt32 m) { w.i32(m); });
  w.items(d.visibility(), n, [&w](OdUInt8 b) { w.u8(b); });
}

// Three blocks, for edges, faces and vertices, each behind its own presence byte. The three counts
// are not in the stream, so they must equal what readRecord derives for the same record; the shell
// and mesh branches of writeRecord supply them.
void writeShellAttributes(ValueWriter& w, const OdGiShellDataCopy& a, std::size_t edges,
                          std::size_t faces, std::size_t vertices) {
  const auto normal = [&w](const OdGeVector3d& v) { w.vector(v); };
  const OdGiEdgeData* e = a.edges();
  w.u8(e ? 1 : 0);
  if (e) writeEdgeOrFaceAttributes(w, *e, edges);
  const OdGiFaceData* f = a.faces();
  w.u8(f ? 1 : 0);
  if (f) {
    writeEdgeOrFaceAttributes(w, *f, faces);
    w.items(f->normals(), faces, normal);
    w.items(f->materials(), faces, [&w](OdDbStub* id) { w.stub(id); });
    w.items(f->mappers(), faces, [&w](const OdGiMapper& m) { writeMapper(w, m); });
    w.items(f->transparency(), faces, [&w](OdUInt32 t) { w.u32(t); });
    w.items(f->fillOrigins(), faces, [&w](const OdGePoint2d& p) {
      w.real(p.x);
      w.real(p.y);
    });
    w.items(f->fillDirections(), faces, [&w](const OdGeVector2d& v) {
      w.real(v.x);
      w.real(v.y);
    });
  }
  const OdGiVertexData* v = a.vertices();
  w.u8(v ? 1 : 0);
  if (v) {
    w.i32(v->orientationFlag());
    w.items(v->normals(), vertices, normal);
    w.items(v->trueColors(), vertices, [&w](const OdCmEntityColor& c) { w.color(c); });
    w.items(v->mappingCoords(), vertices, [&w](const OdGePoint3d& p) { w.point(p); });
  }
}

// In the records that have an extrusion this comes straight after the code byte, because
// withExtrusion reads it before any other field.
void writeExtrusion(ValueWriter& w, const RecExtruded& r) { w.optionalVector(r.extrusion()); }

// The count is of 16-bit units, not of characters, so a surrogate pair counts as two, and no
// terminating zero is written. The text "ab" takes eight bytes: four of count and two units of
// two.
void writeString(ValueWriter& w, const std::u16string& text) {
  w.u32(static_cast<OdUInt32>(text.size()));
  for (char16_t c : text) w.u16(static_cast<OdUInt16>(c));
}
// The length comes from the string and not from a search for a zero, so a zero inside the text is
// kept.
std::u16string asText(const OdString& text) {
  return std::u16string(text.c_str(), static_cast<std::size_t>(text.getLength()));
}

// What a text style is made of, its loaded fonts apart: a style read back is made from these
// unloaded, and the drawing context's font services load it when it is drawn.
struct TextStyleFields {
  std::u16string font, bigFont, typeface, styleName, fontPath, bigFontPath;
  OdUInt32 descriptor = 0;
  double size = 0, xScale = 0, oblique = 0, tracking = 0, pitch = 0;
  OdUInt16 flags = 0;
  OdInt32 codePage = 0;
  // Doubles are compared exactly, with no tolerance. A NaN is unequal even to itself, so a style
  // that holds one fails the test in writeTextStyle and is not written.
  bool operator==(const TextStyleFields&) const = default;
};
// The flags a style read back takes from its fonts being loaded again.
constexpr OdUInt16 kStyleLoadFlags = OdGiTextStyle::kLoaded | OdGiTextStyle::kShapeLoaded;

// Reads a style into plain values that can be compared and written. styleOf goes the other way,
// and a field added to one of them has to be added to the other and to writeTextStyle and
// readTextStyle.
TextStyleFields fieldsOf(const OdGiTextStyle& style) {
  TextStyleFields f;
  f.font = asText(style.fontFileName());
  f.bigFont = asText(style.bigFontFileName());
  f.typeface = asText(style.typeface());
  f.styleName = asText(style.styleName());
  f.fontPath = asText(style.resolvedFontPath());
  f.bigFontPath = asText(style.resolvedBigFontPath());
  f.descriptor = style.typefaceDescriptor();
  f.size = style.textSize();
  f.xScale = style.xScale();
  f.oblique = style.obliquingAngle();
  f.tracking = style.trackingPercent();
  f.pitch = style.fixedPitch();
  // Without the mask a loaded style would differ from the unloaded one that styleOf makes, and
  // writeTextStyle would turn it away. The cast is needed because the & works in int.
  f.flags = static_cast<OdUInt16>(style.flags() & ~kStyleLoadFlags);
  f.codePage = style.codePage();
  return f;
}

// Used on both sides: readTextStyle returns its result, and writeTextStyle runs it as a trial to
// see whether the fields survive.
OdGiTextStyle styleOf(const TextStyleFields& f) {
  OdGiTextStyle style;
  // A style takes one of two routes: by typeface when it names one or is not flagged as SHX,
  // otherwise by font file names. The fields of the other route are not handed on, and a style
  // whose fields then come back different is caught by the comparison in writeTextStyle.
  if (!f.typeface.empty() || !(f.flags & OdGiTextStyle::kShxFont)) {
    // The descriptor is taken apart into two single bits and two bytes. For example 0x02000122
    // gives true, false, 1 and 34 (0x22). Its remaining bits are not passed on.
    style.assignTypeface(OdString(f.typeface), (f.descriptor & 0x2000000u) != 0,
                         (f.descriptor & 0x1000000u) != 0, int((f.descriptor >> 8) & 0xFF),
                         int(f.descriptor & 0xFF));
  } else {
    style.assignFontFileName(OdString(f.font));
    style.assignBigFontFileName(OdString(f.bigFont));
  }
  style.setTextSize(f.size);
  style.assignXScale(f.xScale);
  style.assignObliqueAngle(f.oblique);
  style.assignTrackingPercent(f.tracking);
  // Without the kFixedPitch flag a pitch of 0.0 is passed whatever f.pitch holds, so the flag and
  // the value are not independent.
  style.assignFixedPitch((f.flags & OdGiTextStyle::kFixedPitch) ? f.pitch : 0.0,
                         (f.flags & OdGiTextStyle::kPitchReplacesAdvance) != 0);
  // The flags are passed when clear as well as when set, so a clear flag is stated outright and
  // not left to what the style had before.
  style.markBackward(f.flags & OdGiTextStyle::kBackward);
  style.markUpsideDown(f.flags & OdGiTextStyle::kUpsideDown);
  style.markVertical(f.flags & OdGiTextStyle::kVertical);
  style.markUnderline(f.flags & OdGiTextStyle::kUnderlined);
  style.markOverline(f.flags & OdGiTextStyle::kOverlined);
  style.markStrikeThrough(f.flags & OdGiTextStyle::kStriked);
  style.markShapeFile(f.flags & OdGiTextStyle::kShapeFile);
  style.markShxFont(f.flags & OdGiTextStyle::kShxFont);
  style.setResolvedPaths(OdString(f.fontPath), OdString(f.bigFontPath));
  style.setCodePage(f.codePage);
  style.setStyleName(OdString(f.styleName));
  return style;
}

void writeTextStyle(ValueWriter& w, const OdGiTextStyle& style) {
  // The trial comes before the first string is written, so a style that fails it adds nothing of
  // its own to the stream. It builds a whole second style for each style written.
  const TextStyleFields f = fieldsOf(style);
  // Only a style that is made again from its fields exactly is written.
  if (!(fieldsOf(styleOf(f)) == f)) throw NotWritable{};
  for (const std::u16string* text :
       {&f.font, &f.bigFont, &f.typeface, &f.styleName, &f.fontPath, &f.bigFontPath})
    writeString(w, *text);
  w.u32(f.descriptor);
  for (double v : {f.size, f.xScale, f.oblique, f.tracking, f.pitch}) w.real(v);
  w.u16(f.flags);
  w.i32(f.codePage);
}

// The record's code and values; NotWritable for a record of another layer's that the codec
// does not take either.
void writeRecord(ValueWriter& w, const Record& record, OdGiRecordWriter& out,
                 OdGiForeignRecordCodec* codec) {
  // The first cast that succeeds decides the layout. A record class derived from one tested here
  // would be written as its base, without its own fields, unless its test is placed earlier in the
  // chain.
  if (const auto* r = dynamic_cast<const RecTraits*>(&record)) {
    if (r->traits.isNull()) throw NotWritable{};
    // The shared traits are written out in full for each record that refers to them. Records that
    // shared one object therefore have separate, equal objects after reading.
    w.u8(kCodeTraits);
    writeTraitsData(w, r->traits->data);
  } else if (const auto* r = dynamic_cast<const RecTrait*>(&record)) {
    w.u8(kCodeTrait);
    w.u8(static_cast<OdUInt8>(r->kind));
    w.u8(r->notify ? 1 : 0);
    // The whole set of traits is written whatever the kind, so the layout does not depend on
    // r->kind.
    writeTraitsData(w, r->value);
    w.optionalVector(r->fillPlane ? &*r->fillPlane : nullptr);
  } else if (const auto* r = dynamic_cast<const RecLine*>(&record)) {
    w.u8(kCodeLine);
    w.i32(r->marker);
    w.point(r->points[0]);
    w.point(r->points[1]);
  } else if (const auto* r = dynamic_cast<const RecPolylineArray*>(&record)) {
    w.u8(kCodePolylines);
    writeExtrusion(w, *r);
    // Two optional vectors stand one after the other, extrusion and then normal, and only their
    // order tells them apart.
    w.optionalVector(r->normal ? &*r->normal : nullptr);
    w.i32(r->baseMarker);
    w.points(r->points);
    w.vectorOf(r->counts, [&w](OdInt32 c) { w.i32(c); });
  } else if (const auto* r = dynamic_cast<const RecPolygon*>(&record)) {
    w.u8(kCodePolygon);
    writeExtrusion(w, *r);
    w.optionalVector(r->normal ? &*r->normal : nullptr);
    w.points(r->points);
  } else if (const auto* r = dynamic_cast<const RecShell*>(&record)) {
    w.u8(kCodeShell);
    w.points(r->vertices);
    w.vectorOf(r->faceList, [&w](OdInt32 c) { w.i32(c); });
    // A negative count is taken as zero, since the cast to std::size_t would turn -1 into a huge
    // number of items. The counts themselves are not written: the reader counts edges and faces
    // again from the face list, so the record's own counts must agree with that list.
    writeShellAttributes(w, r->attributes, std::size_t(std::max(r->edges, 0)),
                         std::size_t(std::max(r->faces, 0)), r->vertices.size());
  } else if (const auto* r = dynamic_cast<const RecShellArray*>(&record)) {
    w.u8(kCodeShellRun);
    // The entries go ahead of the arrays they divide up: an entry holds just its four counts, and
    // its share of the arrays follows from the sums of the entries before it.
    w.vectorOf(r->entries, [&w](const RecShellArray::Entry& e) {
      w.i32(e.vertexCount);
      w.i32(e.faceListSize);
      w.i32(e.normalCount);
      w.i32(e.flagCount);
    });
    w.points(r->vertices);
    w.vectorOf(r->normals, [&w](const OdGeVector3d& v) { w.vector(v); });
    w.vectorOf(r->faceLists, [&w](OdInt32 c) { w.i32(c); });
    w.vectorOf(r->flags, [&w](OdUInt8 b) { w.u8(b); });
    w.point(r->extentsMin);
    w.point(r->extentsMax);
    w.i32(r->extentsMode);
  } else if (const auto* r = dynamic_cast<const RecMesh*>(&record)) {
    w.u8(kCodeMesh);
    w.i32(r->rows);
    w.i32(r->columns);
    w.points(r->vertices);
    const std::size_t rows = std::size_t(std::max(r->rows, 0));
    const std::size_t columns = std::size_t(std::max(r->columns, 0));
    // A grid has an edge between neighbours along each row and down each column. For 3 rows and 4
    // columns that is 3 * 3 + 4 * 2 = 17 edges and 2 * 3 = 6 faces. The tests for zero keep 0 - 1
    // from wrapping round. readRecord repeats both formulas, which have to stay the same.
    const std::size_t edges = rows * (columns ? columns - 1 : 0) + columns * (rows ? rows - 1 : 0);
    const std::size_t faces = (rows ? rows - 1 : 0) * (columns ? columns - 1 : 0);
    writeShellAttributes(w, r->attributes, edges, faces, r->vertices.size());
  } else if (const auto* r = dynamic_cast<const RecPolypoint*>(&record)) {
    w.u8(kCodePolypoint);
    w.i32(r->pointSize);
    w.points(r->points);
    // These arrays carry their own counts, so one that is not used is written as a zero count and
    // not as a presence byte.
    w.vectorOf(r->colors, [&w](const OdCmEntityColor& c) { w.color(c); });
    w.vectorOf(r->transparency, [&w](OdUInt32 t) { w.u32(t); });
    w.vectorOf(r->normals, [&w](const OdGeVector3d& v) { w.vector(v); });
    w.vectorOf(r->extrusions, [&w](const OdGeVector3d& v) { w.vector(v); });
    w.vectorOf(r->markers, [&w](OdInt32 m) { w.i32(m); });
  } else if (const auto* r = dynamic_cast<const RecRowOfDots*>(&record)) {
    w.u8(kCodeRowOfDots);
    w.i32(r->count);
    w.point(r->start);
    w.vector(r->step);
  } else if (const auto* r = dynamic_cast<const RecCircle*>(&record)) {
    w.u8(kCodeCircle);
    writeExtrusion(w, *r);
    w.point(r->center);
    w.real(r->radius);
    w.vector(r->normal);
  } else if (const auto* r = dynamic_cast<const RecCircle3pt*>(&record)) {
    w.u8(kCodeCircle3pt);
    writeExtrusion(w, *r);
    for (const OdGePoint3d& p : r->points) w.point(p);
  } else if (const auto* r = dynamic_cast<const RecCircularArc*>(&record)) {
    w.u8(kCodeArc);
    writeExtrusion(w, *r);
    w.point(r->center);
    w.real(r->radius);
    w.vector(r->normal);
    w.vector(r->startVector);
    w.real(r->sweep);
    w.i32(static_cast<OdInt32>(r->arcType));
  } else if (const auto* r = dynamic_cast<const RecCircularArc3pt*>(&record)) {
    w.u8(kCodeArc3pt);
    writeExtrusion(w, *r);
    for (const OdGePoint3d& p : r->points) w.point(p);
    w.i32(static_cast<OdInt32>(r->arcType));
  } else if (const auto* r = dynamic_cast<const RecEllipArc*>(&record)) {
    w.u8(kCodeEllipse);
    writeExtrusion(w, *r);
    // The seven values are in the order in which readRecord takes them to call arc.set, so the arc
    // is built again from its parts and not copied as memory.
    w.point(r->arc.center());
    w.vector(r->arc.majorAxis());
    w.vector(r->arc.minorAxis());
    w.real(r->arc.majorRadius());
    w.real(r->arc.minorRadius());
    w.real(r->arc.startAng());
    w.real(r->arc.endAng());
    w.u8(r->hasEnds ? 1 : 0);
    if (r->hasEnds) {
      w.point(r->ends[0]);
      w.point(r->ends[1]);
    }
    w.i32(static_cast<OdInt32>(r->arcType));
  } else if (const auto* r = dynamic_cast<const RecTexts*>(&record)) {
    w.u8(kCodeTexts);
    writeExtrusion(w, *r);
    w.u8(static_cast<OdUInt8>(r->kind));
    w.vector(r->u);
    w.vector(r->v);
    w.u8(r->raw ? 1 : 0);
    w.u8(r->style ? 1 : 0);
    if (r->style) writeTextStyle(w, *r->style);
    w.vectorOf(r->texts, [&w](const RecTexts::Text& t) {
      w.point(t.position);
      writeString(w, t.chars);
      // The length is written besides the string's own count because the two can differ: a
      // negative one means that the text ends at its first zero.
      w.i32(t.length);
      w.u8(t.hasBox ? 1 : 0);
      if (t.hasBox) {
        w.point(t.box[0]);
        w.point(t.box[1]);
      }
    });
  } else if (!codec || !codec->writeRecord(record, out)) {
    // Texts and shapes (their style holds a loaded font), pictures, embedded metafiles,
    // lightweight polylines and curve sets (held by pointer), or a device record unknown.
    throw NotWritable{};
  }
}

// ---- reading ----

class ValueReader {
 public:
  explicit ValueReader(OdGiRecordReader& in) : m_in(in) {}
  OdUInt8 u8() { return m_in.get<OdUInt8>(); }
  // The strict test does more than guard the value: when reading has slipped out of step with the
  // writer, a byte above 1 is likely to show it here, before it is taken as a choice of layout.
  bool flag() {
    const OdUInt8 v = u8();
    if (v > 1) m_in.refuse("a recording's flag is neither 0 nor 1");
    return v != 0;
  }
  OdUInt16 u16() { return m_in.get<OdUInt16>(); }
  OdUInt32 u32() { return m_in.get<OdUInt32>(); }
  OdInt32 i32() { return m_in.get<OdInt32>(); }
  double real() { return m_in.getFinite(); }
  OdGePoint3d point() {
    // The order in which function arguments are evaluated is unspecified, so x and y are read in a
    // statement of their own and just z inside the call. With three reads as arguments the
    // coordinates could come out swapped.
    const double x = real(), y = real();
    return OdGePoint3d(x, y, real());
  }
  OdGeVector3d vector() {
    const double x = real(), y = real();
    return OdGeVector3d(x, y, real());
  }
  OdDbStub* stub() { return m_in.getStub(); }
  OdCmEntityColor color() {
    OdCmEntityColor c;
    c.setColor(u32());
    return c;
  }
  std::optional<OdGeVector3d> optionalVector() {
    if (!flag()) return std::nullopt;
    return vector();
  }
  OdUInt32 count(std::size_t itemBytes) { return m_in.getCount(itemBytes); }
  // `count` items of at least `itemBytes` bytes, or none when the presence byte says so.
  template <class T, class Get>
  const T* items(std::vector<T>& into, std::size_t count, std::size_t itemBytes, Get get) {
    // The caller supplies the count, as the stream has none here. An absent array gives null,
    // which the attribute setters receive as it is; otherwise the pointer leads into the caller's
    // vector and holds until that vector changes or ends.
    if (!flag()) return nullptr;
    // The test comes before reserve, so a damaged file cannot ask for memory out of proportion to
    // its size. With 1000 faces and 24 bytes a normal, 24000 bytes must still be left.
    if (count * itemBytes > m_in.bytesLeft())
      m_in.refuse("a recording's attributes cannot fit in the rest of the file");
    into.clear();
    into.reserve(count);
    for (std::size_t i = 0; i < count; ++i) into.push_back(get());
    return into.data();
  }
  template <class T, class Get>
  void vectorOf(std::vector<T>& into, std::size_t itemBytes, Get get) {
    // itemBytes is the least an item takes in the stream, not its size in memory. Stated too high,
    // it would refuse good recordings; stated too low, it merely loosens the limit on reserve.
    const OdUInt32 n = count(itemBytes);
    into.clear();
    into.reserve(n);
    for (OdUInt32 i = 0; i < n; ++i) into.push_back(get());
  }
  void points(std::vector<OdGePoint3d>& into) {
    // A point is three doubles, 24 bytes.
    vectorOf(into, 24, [this] { return point(); });
  }
  void ints(std::vector<OdInt32>& into) {
    vectorOf(into, 4, [this] { return i32(); });
  }
  [[noreturn]] void refuse(const char* reason) { m_in.refuse(reason); }
  OdGiRecordReader& stream() { return m_in; }

 private:
  OdGiRecordReader& m_in;
};

OdGiMapper readMapper(ValueReader& r) {
  OdGiMapper m;
  const OdInt32 projection = r.i32();
  const OdInt32 u = r.i32(), v = r.i32();
  const OdInt32 automatic = r.i32();
  // The range tests come before the casts, so the setters receive just values that lie between the
  // named enumerators. They rest on the enumerators being consecutive: one added outside these
  // ends is refused until the limits here are moved.
  if (projection < OdGiMapper::kPlanar || projection > OdGiMapper::kSphere ||
      u < OdGiMapper::kInheritTiling || u > OdGiMapper::kMirror || v < OdGiMapper::kInheritTiling ||
      v > OdGiMapper::kMirror || automatic < 0 || automatic > 7)
    r.refuse("a recorded mapper has a projection, tiling or transform mode that is unknown");
  m.setProjection(static_cast<OdGiMapper::Projection>(projection));
  m.setUTiling(static_cast<OdGiMapper::Tiling>(u));
  m.setVTiling(static_cast<OdGiMapper::Tiling>(v));
  m.setAutoTransform(static_cast<OdGiMapper::AutoTransform>(automatic));
  OdGeMatrix3d transform;
  for (auto& row : transform.entry)
    for (double& value : row) value = r.real();
  m.setTransform(transform);
  return m;
}

// Takes the fields in the order of writeTraitsData. The fill member keeps its default, since a set
// of traits with a fill is not written at all.
OdGiSubEntityTraitsData readTraitsData(ValueReader& r) {
  OdGiSubEntityTraitsData t;
  t.flags = r.u16();
  t.selectionWord = r.u16();
  t.color = r.color();
  t.layer = r.stub();
  t.lineType = r.stub();
  const OdInt32 fill = r.i32();
  // Checked while it is still a plain integer, so that no unknown fill type gets into the traits.
  if (fill < kOdGiFillAlways || fill > kOdGiFillNever)
    r.refuse("a recording's fill type is unknown");
  t.fillType = static_cast<OdGiFillType>(fill);
  t.lineWeight = r.i32();
  t.lineTypeScale = r.real();
  t.thickness = r.real();
  t.plotStyleNameType = r.i32();
  t.plotStyleNameId = r.stub();
  t.material = r.stub();
  t.visualStyle = r.stub();
  t.transparency = r.u32();
  t.drawFlags = r.u32();
  t.shadowFlags = r.u32();
  t.secondaryColor = r.color();
  if (r.flag()) t.mapper = readMapper(r);
  if (r.flag()) {
    OdGiLineStyleModifiers m;
    m.flags = r.u32();
    for (double* v : {&m.dashScale, &m.gapScale, &m.startWidth, &m.endWidth, &m.shift})
      *v = r.real();
    // Set just when the presence byte was 1; otherwise the member stays as the default
    // construction left it.
    t.lineStyleModifiers = m;
  }
  return t;
}

// The attribute arrays read, kept until the shell data has copied them.
struct ShellAttributeArrays {
  std::vector<OdUInt16> colors;
  std::vector<OdCmEntityColor> trueColors;
  std::vector<OdDbStub*> layers, linetypes, materials;
  std::vector<OdInt32> markers;
  std::vector<OdUInt8> visibility;
  std::vector<OdGeVector3d> normals;
  std::vector<OdUInt32> transparency;
  std::vector<OdGiMapper> mappers;
  std::vector<OdGePoint2d> origins;
  std::vector<OdGeVector2d> directions;
  std::vector<OdGePoint3d> mapping;
};

// As writeEdgeOrFaceAttributes wrote them. A stub is at least one byte in any stream.
template <class EdgeOrFaceData>
void readEdgeOrFaceAttributes(ValueReader& r, EdgeOrFaceData& d, ShellAttributeArrays& a,
                              std::size_t n) {
  const auto stub = [&r] { return r.stub(); };
  // An absent array passes null to the setter. The numbers are the least bytes per item: 2 for a
  // 16-bit colour index, 4 for a packed colour or a marker, 1 for a visibility byte.
  d.setColors(r.items(a.colors, n, 2, [&r] { return r.u16(); }));
  d.setTrueColors(r.items(a.trueColors, n, 4, [&r] { return r.color(); }));
  d.setLayers(r.items(a.layers, n, 1, stub));
  if constexpr (std::is_same_v<EdgeOrFaceData, OdGiEdgeData>)
    d.setLinetypes(r.items(a.linetypes, n, 1, stub));
  d.setSelectionMarkers(r.items(a.markers, n, 4, [&r] { return r.i32(); }));
  d.setVisibility(r.items(a.visibility, n, 1, [&r] { return r.u8(); }));
}

void readShellAttributes(ValueReader& r, OdGiShellDataCopy& into, std::size_t edges,
                         std::size_t faces, std::size_t vertices) {
  const auto color = [&r] { return r.color(); };
  const auto stub = [&r] { return r.stub(); };
  const auto vector = [&r] { return r.vector(); };
  const auto point2 = [&r] {
    // The first value is read in its own statement for the same reason as in ValueReader::point;
    // vector2 below does likewise.
    const double x = r.real();
    return OdGePoint2d(x, r.real());
  };
  const auto vector2 = [&r] {
    const double x = r.real();
    return OdGeVector2d(x, r.real());
  };
  if (r.flag()) {
    // The setters of e are given pointers into a, so a has to live until copyEdges is done. The
    // face and vertex blocks take arrays of their own, as they fill some of the same vectors.
    ShellAttributeArrays a;
    OdGiEdgeData e;
    readEdgeOrFaceAttributes(r, e, a, edges);
    into.copyEdges(OdInt32(edges), &e);
  }
  if (r.flag()) {
    ShellAttributeArrays a;
    OdGiFaceData f;
    readEdgeOrFaceAttributes(r, f, a, faces);
    f.setNormals(r.items(a.normals, faces, 24, vector));
    f.setMaterials(r.items(a.materials, faces, 1, stub));
    // A mapper is four 32-bit words and sixteen doubles: 16 + 128 = 144 bytes.
    f.setMappers(r.items(a.mappers, faces, 144, [&r] { return readMapper(r); }));
    f.setTransparency(r.items(a.transparency, faces, 4, [&r] { return r.u32(); }));
    f.setFillOrigins(r.items(a.origins, faces, 16, point2));
    f.setFillDirections(r.items(a.directions, faces, 16, vector2));
    into.copyFaces(OdInt32(faces), &f);
  }
  if (r.flag()) {
    ShellAttributeArrays a;
    OdGiVertexData v;
    v.setOrientationFlag(r.i32());
    v.setNormals(r.items(a.normals, vertices, 24, vector));
    v.setTrueColors(r.items(a.trueColors, vertices, 4, color));
    v.setMappingCoords(r.items(a.mapping, vertices, 24, [&r] { return r.point(); }));
    into.copyVertices(OdInt32(vertices), &v);
  }
}

// A face list that a shell can walk: every loop's size within the list, the vertex indices of
// its loops inside the vertices.
void checkFaceList(ValueReader& r, const std::vector<OdInt32>& list, std::size_t vertices) {
  // Each step lands on a loop's size, and the vertex indices follow it. For {4, 0, 1, 2, 3, -3, 0,
  // 1, 2} the walk stops at 0, where 4 indices follow, at 5, where 3 follow, and ends at 9. A size
  // of zero moves on by one.
  for (std::size_t at = 0; at < list.size();) {
    // The wider type lets the sign be dropped even from the smallest 32-bit value, whose positive
    // counterpart does not fit in 32 bits.
    const long long s = list[at];
    const long long n = s < 0 ? -s : s;
    // What is left after the size itself is list.size() - at - 1, which cannot wrap because at is
    // below the size here. This has to pass before the indices are read.
    if (n > static_cast<long long>(list.size() - at - 1))
      r.refuse("a recorded shell's loop runs past its face list");
    for (long long i = 1; i <= n; ++i) {
      const OdInt32 index = list[at + std::size_t(i)];
      // The negative case is tested first, because the cast would turn it into a large positive
      // number.
      if (index < 0 || std::size_t(index) >= vertices)
        r.refuse("a recorded shell names a vertex it does not have");
    }
    at += 1 + std::size_t(n);
  }
}

std::u16string readString(ValueReader& r) {
  // A unit is two bytes, and the count is held against the rest of the file before the text
  // reserves room.
  const OdUInt32 n = r.count(2);
  std::u16string text;
  text.reserve(n);
  for (OdUInt32 i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(r.u16()));
  return text;
}

OdGiTextStyle readTextStyle(ValueReader& r) {
  TextStyleFields f;
  // The same six strings in the same order as in writeTextStyle. All of them are strings with
  // counts, so a swap would go unnoticed by the reader and put the names in the wrong places.
  for (std::u16string* text :
       {&f.font, &f.bigFont, &f.typeface, &f.styleName, &f.fontPath, &f.bigFontPath})
    *text = readString(r);
  f.descriptor = r.u32();
  for (double* v : {&f.size, &f.xScale, &f.oblique, &f.tracking, &f.pitch}) *v = r.real();
  f.flags = r.u16();
  f.codePage = r.i32();
  return styleOf(f);
}

template <class R>
std::unique_ptr<R> withExtrusion(ValueReader& r) {
  // Makes the record and reads its optional extrusion, leaving the stream at the field that
  // writeRecord put after it.
  auto record = std::make_unique<R>();
  const std::optional<OdGeVector3d> extrusion = r.optionalVector();
  record->setExtrusion(extrusion ? &*extrusion : nullptr);
  return record;
}

OdGiArcType arcType(ValueReader& r) {
  const OdInt32 type = r.i32();
  if (type < kOdGiArcSimple || type > kOdGiArcChord) r.refuse("a recorded arc's type is unknown");
  return static_cast<OdGiArcType>(type);
}

// The code byte has already been taken by the caller. Each case reads the fields in the order of
// its branch in writeRecord and checks them as it goes; the record is held by a unique_ptr, so a
// refusal halfway through frees it.
std::unique_ptr<Record> readRecord(ValueReader& r, OdUInt8 code, OdGiForeignRecordCodec* codec) {
  switch (code) {
    case kCodeTraits: {
      auto record = std::make_unique<RecTraits>();
      record->traits =
          OdGiSharedTraitsPtr(OdRxObjectImpl<OdGiSharedTraits>::createObject(readTraitsData(r)));
      return record;
    }
    case kCodeTrait: {
      auto record = std::make_unique<RecTrait>();
      const OdUInt8 kind = r.u8();
      // kFillPlane is taken as the last kind, so a kind added after it needs this limit moved.
      if (kind > static_cast<OdUInt8>(TraitKind::kFillPlane))
        r.refuse("a recorded trait is of an unknown kind");
      record->kind = static_cast<TraitKind>(kind);
      record->notify = r.flag();
      record->value = readTraitsData(r);
      record->fillPlane = r.optionalVector();
      return record;
    }
    case kCodeLine: {
      auto record = std::make_unique<RecLine>();
      record->marker = r.i32();
      record->points[0] = r.point();
      record->points[1] = r.point();
      return record;
    }
    case kCodePolylines: {
      auto record = withExtrusion<RecPolylineArray>(r);
      record->normal = r.optionalVector();
      record->baseMarker = r.i32();
      r.points(record->points);
      r.ints(record->counts);
      std::size_t total = 0;
      // Counts of 3 and 2 need exactly 5 points. A negative count is refused before it is added,
      // since it would wrap as std::size_t and could make the sum come out right. A record with no
      // counts at all is accepted whatever points it has.
      for (OdInt32 c : record->counts) {
        if (c < 0) r.refuse("a recorded polyline has a negative point count");
        total += std::size_t(c);
      }
      if (!record->counts.empty() && total != record->points.size())
        r.refuse("a recorded polyline run's counts do not add up to its points");
      return record;
    }
    case kCodePolygon: {
      auto record = withExtrusion<RecPolygon>(r);
      record->normal = r.optionalVector();
      r.points(record->points);
      return record;
    }
    case kCodeShell: {
      auto record = std::make_unique<RecShell>();
      r.points(record->vertices);
      r.ints(record->faceList);
      // This has to come before the counting below, which walks the same list and takes its loop
      // sizes from it. The edge and face counts found there then give the lengths of the attribute
      // arrays that follow in the stream.
      checkFaceList(r, record->faceList, record->vertices.size());
      odGiFaceListCounts(OdInt32(record->faceList.size()), record->faceList.data(), record->edges,
                         record->faces);
      readShellAttributes(r, record->attributes, std::size_t(record->edges),
                          std::size_t(record->faces), record->vertices.size());
      return record;
    }
    case kCodeShellRun: {
      auto record = std::make_unique<RecShellArray>();
      // An entry is four 32-bit words, 16 bytes. Negative counts are refused here because the loop
      // below adds them up as unsigned sizes.
      r.vectorOf(record->entries, 16, [&r] {
        RecShellArray::Entry e;
        e.vertexCount = r.i32();
        e.faceListSize = r.i32();
        e.normalCount = r.i32();
        e.flagCount = r.i32();
        if (e.vertexCount < 0 || e.faceListSize < 0 || e.normalCount < 0 || e.flagCount < 0)
          r.refuse("a recorded shell run has a negative count");
        return e;
      });
      r.points(record->vertices);
      r.vectorOf(record->normals, 24, [&r] { return r.vector(); });
      r.ints(record->faceLists);
      r.vectorOf(record->flags, 1, [&r] { return r.u8(); });
      // Each entry's share of the arrays, and each face list within its own vertices.
      std::size_t vertex = 0, normal = 0, face = 0, flag = 0;
      for (const RecShellArray::Entry& e : record->entries) {
        // After the additions each sum is the end of this entry's share of its array. With face
        // lists of 5 and 4 numbers, the second entry's list runs from 5 up to 9. The sums are
        // tested before the slice is taken, as the iterators would otherwise pass the end.
        vertex += std::size_t(e.vertexCount);
        normal += std::size_t(e.normalCount);
        face += std::size_t(e.faceListSize);
        flag += std::size_t(e.flagCount);
        if (vertex > record->vertices.size() || normal > record->normals.size() ||
            face > record->faceLists.size() || flag > record->flags.size())
          r.refuse("a recorded shell run's entries ask for more than it holds");
        const std::vector<OdInt32> list(record->faceLists.begin() + long(face - e.faceListSize),
                                        record->faceLists.begin() + long(face));
        // Vertex indices count from the entry's own first vertex, so the limit is the entry's
        // vertex count and not that of the whole run.
        checkFaceList(r, list, std::size_t(e.vertexCount));
        OdInt32 edges = 0, faces = 0;
        odGiFaceListCounts(e.faceListSize, list.data(), edges, faces);
        // The player reads a normal for every face and an outline flag for every vertex.
        if ((e.normalCount != 0 && e.normalCount != faces) ||
            (e.flagCount != 0 && e.flagCount != e.vertexCount))
          r.refuse("a recorded shell run's normals or flags do not match its faces");
      }
      record->extentsMin = r.point();
      record->extentsMax = r.point();
      record->extentsMode = r.i32();
      return record;
    }
    case kCodeMesh: {
      auto record = std::make_unique<RecMesh>();
      record->rows = r.i32();
      record->columns = r.i32();
      r.points(record->vertices);
      // The product is formed in 64 bits: in 32 bits, 65536 rows of 65536 columns would wrap to 0
      // and pass for a mesh without vertices. The signs are tested first, so the conversions to
      // unsigned keep the values.
      if (record->rows < 0 || record->columns < 0 ||
          OdUInt64(record->rows) * OdUInt64(record->columns) != record->vertices.size())
        r.refuse("a recorded mesh's rows and columns do not match its vertices");
      const std::size_t rows = std::size_t(record->rows), columns = std::size_t(record->columns);
      // The same formulas as in writeRecord. They set the lengths of the attribute arrays, which
      // the stream does not state.
      const std::size_t edges =
          rows * (columns ? columns - 1 : 0) + columns * (rows ? rows - 1 : 0);
      const std::size_t faces = (rows ? rows - 1 : 0) * (columns ? columns - 1 : 0);
      readShellAttributes(r, record->attributes, edges, faces, record->vertices.size());
      return record;
    }
    case kCodePolypoint: {
      auto record = std::make_unique<RecPolypoint>();
      record->pointSize = r.i32();
      r.points(record->points);
      r.vectorOf(record->colors, 4, [&r] { return r.color(); });
      r.vectorOf(record->transparency, 4, [&r] { return r.u32(); });
      r.vectorOf(record->normals, 24, [&r] { return r.vector(); });
      r.vectorOf(record->extrusions, 24, [&r] { return r.vector(); });
      r.ints(record->markers);
      // The player reads each array for every point or not at all.
      const std::size_t n = record->points.size();
      // With 5 points, an array of 0 or 5 items passes and one of 4 is refused.
      for (std::size_t size :
           {record->colors.size(), record->transparency.size(), record->normals.size(),
            record->extrusions.size(), record->markers.size()})
        if (size != 0 && size != n) r.refuse("a recorded point set's attributes miss points");
      return record;
    }
    case kCodeRowOfDots: {
      auto record = std::make_unique<RecRowOfDots>();
      record->count = r.i32();
      if (record->count < 0) r.refuse("a recorded row of dots has a negative count");
      record->start = r.point();
      record->step = r.vector();
      return record;
    }
    case kCodeCircle: {
      auto record = withExtrusion<RecCircle>(r);
      record->center = r.point();
      record->radius = r.real();
      record->normal = r.vector();
      return record;
    }
    case kCodeCircle3pt: {
      auto record = withExtrusion<RecCircle3pt>(r);
      for (OdGePoint3d& p : record->points) p = r.point();
      return record;
    }
    case kCodeArc: {
      auto record = withExtrusion<RecCircularArc>(r);
      record->center = r.point();
      record->radius = r.real();
      record->normal = r.vector();
      record->startVector = r.vector();
      record->sweep = r.real();
      record->arcType = arcType(r);
      return record;
    }
    case kCodeArc3pt: {
      auto record = withExtrusion<RecCircularArc3pt>(r);
      for (OdGePoint3d& p : record->points) p = r.point();
      record->arcType = arcType(r);
      return record;
    }
    case kCodeEllipse: {
      auto record = withExtrusion<RecEllipArc>(r);
      const OdGePoint3d center = r.point();
      const OdGeVector3d major = r.vector(), minor = r.vector();
      const double majorRadius = r.real(), minorRadius = r.real();
      const double start = r.real(), end = r.real();
      // The try covers just the call to set. The reads above also refuse by throwing OdError, and
      // inside the try their own reason would be replaced by this one. The rethrow through refuse
      // gives the error the reader's context.
      try {
        record->arc.set(center, major, minor, majorRadius, minorRadius, start, end);
      } catch (const OdError&) {
        r.refuse("a recorded ellipse has axes that make no ellipse");
      }
      record->hasEnds = r.flag();
      if (record->hasEnds) {
        record->ends[0] = r.point();
        record->ends[1] = r.point();
      }
      record->arcType = arcType(r);
      return record;
    }
    case kCodeTexts: {
      auto record = withExtrusion<RecTexts>(r);
      const OdUInt8 kind = r.u8();
      if (kind > RecTexts::kMeasuredRun) r.refuse("a recorded text is of an unknown kind");
      record->kind = static_cast<RecTexts::Kind>(kind);
      record->u = r.vector();
      record->v = r.vector();
      record->raw = r.flag();
      if (r.flag()) record->style = readTextStyle(r);
      // A position, a string's count, its length and the box flag at least.
      r.vectorOf(record->texts, 33, [&r] {
        RecTexts::Text t;
        t.position = r.point();
        t.chars = readString(r);
        t.length = r.i32();
        // The player hands the string with its length: one that ends at its first zero
        // (negative) finds the zero the string keeps, a longer one is refused.
        if (t.length > static_cast<OdInt32>(t.chars.size()))
          r.refuse("a recorded text is longer than its characters");
        t.hasBox = r.flag();
        if (t.hasBox) {
          t.box[0] = r.point();
          t.box[1] = r.point();
        }
        return t;
      });
      return record;
    }
    default:
      break;
  }
  // An unknown code below kFirstForeignCode is refused without asking the codec. The pointer the
  // codec returns is owned here from then on, so it must be a record that can be deleted; null
  // means that the codec does not know the code, and leads to the refusal below.
  if (code >= OdGiForeignRecordCodec::kFirstForeignCode && codec)
    if (Record* own = codec->readRecord(code, r.stream())) return std::unique_ptr<Record>(own);
  r.refuse("a recording holds a record of an unknown kind");
}

}  // namespace

// The checks in this file count on this not returning: arcType, for one, goes straight on to cast
// the value it has just tested. The context comes first in the message, then the reason.
void OdGiRecordReader::refuse(const char* reason) {
  throw OdError(eInvalidInput, OdString(refusalContext()) + OdString(reason));
}

OdUInt32 OdGiRecordReader::getCount(std::size_t itemBytes) {
  const OdUInt32 count = get<OdUInt32>();
  // The product is taken in 64 bits, because in 32 bits a count of 536870912 with 24 bytes an item
  // would wrap to 0 and pass. bytesLeft is asked after the count has been read, so the count's own
  // four bytes are not included.
  if (OdUInt64(count) * OdUInt64(itemBytes) > bytesLeft())
    refuse("a recording's count of items cannot fit in the rest of the file");
  return count;
}

double OdGiRecordReader::getFinite() {
  const double value = get<double>();
  // Refuses NaN and both infinities, so the geometry read through ValueReader::real is made of
  // finite numbers.
  if (!std::isfinite(value)) refuse("a recorded value that must be finite is not");
  return value;
}

// Writes the records in the order forEachRecord gives them. On false, the records before the one
// that could not be written, and perhaps the start of that one, are already in out, so the caller
// has to discard what was written. Exceptions other than NotWritable pass through.
bool odGiWriteMetafileRecords(const OdGiGeometryMetafile& metafile, OdGiRecordWriter& out,
                              OdGiForeignRecordCodec* codec) {
  ValueWriter w(out);
  try {
    metafile.forEachRecord([&](const Record& record) { writeRecord(w, record, out, codec); });
  } catch (const NotWritable&) {
    return false;
  }
  // The end code is written after the last record has succeeded. An empty metafile is therefore
  // this single byte, and odGiReadMetafileRecords needs it to know where to stop.
  w.u8(kEndOfRecords);
  return true;
}

// Reads up to and including the end code and leaves the stream just after it. A refusal leaves as
// an OdError, so no part of a recording is returned.
OdGiGeometryMetafilePtr odGiReadMetafileRecords(OdGiRecordReader& in, OdGiForeignRecordCodec* codec,
                                                OdUInt32 maxRecords) {
  ValueReader r(in);
  // The records are linked as they come and handed to the metafile at the end; until then a
  // failure deletes what was read.
  OdGiGeometryMetafilePtr list = OdRxObjectImpl<OdGiRecordListMetafile>::createObject();
  Record* tail = nullptr;
  OdUInt32 count = 0;
  for (OdUInt8 code = r.u8(); code != kEndOfRecords; code = r.u8()) {
    // The count goes up before the comparison, so exactly maxRecords records are accepted. With a
    // limit of 2, a third code other than 0 is refused before its fields are read.
    if (++count > maxRecords) in.refuse("a recording holds more records than a recording may");
    std::unique_ptr<Record> record = readRecord(r, code, codec);
    // Ownership passes from the unique_ptr to the chain here, so the record has to be linked in
    // straight away.
    Record* const added = record.release();
    // Keeping the tail lets a record be appended without walking the chain, and keeps the records
    // in the order of the stream. The first one has no predecessor and becomes the head of the
    // list.
    if (tail)
      tail->setNext(added);
    else
      list->setFirstRecord(added);
    tail = added;
  }
  return OdGiGeometryMetafile::pack(*list);
}
