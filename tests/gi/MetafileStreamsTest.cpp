// A recording written out as values and read back: every kind of record the writer takes plays
// as it did (packed or not), a record that refers to memory of the process stops the write, and
// a damaged or cut recording is refused with the reason, never read as something else.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "gi/OdGiFill.h"
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiMetafileRecords.h"
#include "gi/metafile/OdGiMetafileStreams.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/gi/MetafilerFixture.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Values into bytes; an object reference as its address (the test's objects outlive it).
class BytesWriter final : public OdGiRecordWriter {
 public:
  std::vector<OdUInt8> bytes;
  void putBytes(const void* data, std::size_t count) override {
    const auto* from = static_cast<const OdUInt8*>(data);
    bytes.insert(bytes.end(), from, from + count);
  }
  void putStub(OdDbStub* id) override { put(reinterpret_cast<std::uintptr_t>(id)); }
};

class BytesReader final : public OdGiRecordReader {
 public:
  explicit BytesReader(const std::vector<OdUInt8>& bytes) : m_bytes(bytes) {}
  void getBytes(void* data, std::size_t count) override {
    if (count > bytesLeft()) refuse("past the end");
    std::memcpy(data, m_bytes.data() + m_at, count);
    m_at += count;
  }
  OdDbStub* getStub() override { return reinterpret_cast<OdDbStub*>(get<std::uintptr_t>()); }
  OdUInt64 bytesLeft() const override { return m_bytes.size() - m_at; }

 private:
  const std::vector<OdUInt8>& m_bytes;
  std::size_t m_at = 0;
};

struct MetafileStreams : KxMetafilerFixture {
  OdDbStub* const layer = reinterpret_cast<OdDbStub*>(std::uintptr_t(0x1234));

  // Each primitive with the traits in force, so that a traits record read wrongly shows.
  std::vector<std::string> played(const OdGiGeometryMetafile& m) {
    KxDrawLog log;
    KxLoggingGeometrySink sink(log, &context);
    m.playAll(sink, context);
    return log.lines;
  }
  std::vector<OdUInt8> written(const OdGiGeometryMetafile& m) {
    BytesWriter out;
    EXPECT_TRUE(odGiWriteMetafileRecords(m, out, nullptr));
    return out.bytes;
  }
  // A recording of every kind of record the writer takes, finished and packed.
  OdGiGeometryMetafilePtr everyKind() {
    OdGiSubEntityTraitsData traits;
    traits.color.setColorIndex(3);
    traits.layer = layer;
    traits.lineWeight = 35;
    traits.lineTypeScale = 2.5;
    OdGiMapper mapper;
    mapper.setProjection(OdGiMapper::kCylinder);
    mapper.setTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3)));
    traits.mapper = mapper;
    traits.lineStyleModifiers = OdGiLineStyleModifiers{1, 2.0, 0.5, 0.1, 0.2, 0.0};
    metafiler.noteTraits(traits);
    metafiler.drawPolyline(2, square, nullptr, nullptr, 7);  // a segment with its marker
    metafiler.drawPolyline(3, square);                       // a run of polylines
    metafiler.drawPolyline(4, square);
    const OdGeVector3d normal(0, 0, 1);
    metafiler.drawPolyline(3, square, &normal);  // a run with a normal
    traits.color.setColorIndex(5);
    traits.fillType = kOdGiFillAlways;
    metafiler.noteTraits(traits);  // a change of two traits
    metafiler.drawPolygon(4, square, &normal);
    metafiler.drawShell(4, square, 5, quad);  // a run of plain shells
    const OdUInt8 outline[4] = {6, 6, 6, 7};
    metafiler.drawTtfPolygons(4, square, 5, quad, outline, nullptr);
    OdCmEntityColor colours[1];
    colours[0].setColorIndex(2);
    const OdGeVector3d normals[1] = {normal};
    const OdUInt8 visible[4] = {1, 0, 1, 1};
    OdGiFaceData faces;
    faces.setTrueColors(colours);
    faces.setNormals(normals);
    faces.setMappers(&mapper);
    OdGiEdgeData edges;
    edges.setVisibility(visible);
    metafiler.drawShell(4, square, 5, quad, &edges, &faces);  // a shell with attributes
    const OdGePoint3d grid[6] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 0}};
    metafiler.drawMesh(2, 3, grid);
    OdCmEntityColor pointColours[2];
    pointColours[0].setColorIndex(1);
    pointColours[1].setColorIndex(4);
    metafiler.drawPolypoint(2, square, pointColours, nullptr, nullptr, nullptr, nullptr, 3);
    metafiler.drawRowOfDots(4, OdGePoint3d(1, 1, 0), OdGeVector3d(0.5, 0, 0));
    metafiler.drawCircle(OdGePoint3d(1, 2, 3), 1.5, normal);
    metafiler.drawCircle3pt(square[0], square[1], square[2]);
    metafiler.drawCircularArc(OdGePoint3d(), 2.0, normal, OdGeVector3d::kXAxis, 1.0, kOdGiArcChord);
    metafiler.drawCircularArc3pt(square[0], square[1], square[2], kOdGiArcSector);
    metafiler.drawEllipArc(OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                          3.0, 1.0, 0.25, 2.5));
    metafiler.flushBuffers(true);
    metafiler.startMetafile(nullptr);
    return OdGiGeometryMetafile::pack(*metafile);
  }
};

TEST_F(MetafileStreams, EveryKindOfRecordComesBackAndPlaysAsItDid) {
  OdGiGeometryMetafilePtr packed = everyKind();
  const std::vector<std::string> expected = played(*packed);
  ASSERT_EQ(expected.size(), 16u) << "a primitive of each kind";
  const std::vector<OdUInt8> bytes = written(*packed);
  BytesReader in(bytes);
  OdGiGeometryMetafilePtr read = odGiReadMetafileRecords(in, nullptr);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(in.bytesLeft(), 0u) << "the recording ends where its records do";
  EXPECT_EQ(played(*read), expected);
  EXPECT_EQ(written(*read), bytes) << "every value came back";
}

// Texts kept as they came come back with their strings, boxes and style (its fonts unloaded,
// for the drawing's font services to load when they are drawn); a shape, whose style this
// layer does not write, stops the write.
TEST_F(MetafileStreams, TextsComeBackWithTheirStyles) {
  metafiler.setRecordsAsGiven(true);
  OdGiTextStyle shx;
  shx.assignFontFileName(u"romans.shx");
  shx.assignBigFontFileName(u"bigfont.shx");
  shx.setTextSize(2.5);
  shx.assignXScale(0.8);
  shx.assignObliqueAngle(0.2);
  shx.markUnderline(true);
  shx.setStyleName(u"Notes");
  shx.setLoadedFlag(true);
  OdGiTextStyle trueType;
  trueType.assignTypeface(u"Arial", true, false, 0, 34);
  trueType.assignFixedPitch(1.5, true);
  trueType.markBackward(true);
  const OdGeVector3d u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  metafiler.drawText(OdGePoint3d(1, 2, 0), u, v, u"ab", -1, false, &shx);
  const OdGePoint3d box[2] = {{0, 0, 0}, {3, 1, 0}};
  const OdGiTextWithExtents texts[2] = {{OdGePoint3d(0, 5, 0), u"cde", 2, box},
                                        {OdGePoint3d(0, 7, 0), u"f", 1, nullptr}};
  metafiler.drawTextsWithExtents(u, v, true, &trueType, nullptr, texts, 2);
  metafiler.flushBuffers(true);
  const std::vector<std::string> expected = played(*metafile);
  ASSERT_EQ(expected.size(), 3u);
  const std::vector<OdUInt8> bytes = written(*metafile);
  BytesReader in(bytes);
  OdGiGeometryMetafilePtr read = odGiReadMetafileRecords(in, nullptr);
  EXPECT_EQ(played(*read), expected);
  EXPECT_EQ(written(*read), bytes);
  const OdGiMetafileRecords::RecTexts* first = nullptr;
  read->forEachRecord([&first](const OdGiGeometryMetafile::Record& record) {
    if (!first) first = dynamic_cast<const OdGiMetafileRecords::RecTexts*>(&record);
  });
  ASSERT_TRUE(first && first->style);
  EXPECT_EQ(first->style->fontFileName(), OdString(u"romans.shx"));
  EXPECT_EQ(first->style->bigFontFileName(), OdString(u"bigfont.shx"));
  EXPECT_EQ(first->style->textSize(), 2.5);
  EXPECT_TRUE(first->style->isUnderlined() && first->style->isShxFont());
  EXPECT_FALSE(first->style->isLoaded()) << "the fonts are loaded again where it is drawn";

  metafiler.drawShape(OdGePoint3d(4, 4, 0), u, v, 65, &shx);
  metafiler.flushBuffers(true);
  BytesWriter out;
  EXPECT_FALSE(odGiWriteMetafileRecords(*metafile, out, nullptr));
}

TEST_F(MetafileStreams, ListAndPackedFormsWriteTheSameRecords) {
  metafiler.drawPolyline(2, square, nullptr, nullptr, 7);
  metafiler.drawPolyline(2, square);
  metafiler.drawPolyline(3, square);
  metafiler.drawPolyline(4, square);
  metafiler.flushBuffers(true);
  metafiler.startMetafile(nullptr);
  const std::vector<OdUInt8> list = written(*metafile);
  EXPECT_EQ(written(*OdGiGeometryMetafile::pack(*metafile)), list);
}

// What the process holds by pointer, and a record no codec takes, stop the write.
TEST_F(MetafileStreams, RecordsThatReferToTheProcessCannotBeWritten) {
  OdGiSubEntityTraitsData traits;
  traits.fill = OdRxObjectImpl<OdGiFill>::createObject();
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, square);
  metafiler.flushBuffers(true);
  BytesWriter out;
  EXPECT_FALSE(odGiWriteMetafileRecords(*metafile, out, nullptr)) << "a fill pattern object";

  struct OwnRecord : OdGiGeometryMetafile::Record {
    void playInto(OdGiConveyorGeometry&, OdGiConveyorContext&) const override {}
  };
  OdGiGeometryMetafilePtr own = OdGiGeometryMetafile::createObject();
  own->setFirstRecord(new OwnRecord);
  EXPECT_FALSE(odGiWriteMetafileRecords(*own, out, nullptr)) << "a record of a device's own";
}

// Cut anywhere, or with any single byte set to a value that cannot stand, a recording is
// either refused with "Invalid input" or read as a recording that ends where its bytes do:
// never a crash, never a read past the end.
TEST_F(MetafileStreams, ACutOrDamagedRecordingIsRefused) {
  const std::vector<OdUInt8> bytes = written(*everyKind());
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<OdUInt8> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    BytesReader in(part);
    try {
      odGiReadMetafileRecords(in, nullptr);
      ADD_FAILURE() << "a recording cut at " << cut << " was read";
    } catch (const OdError& error) {
      ASSERT_EQ(error.code(), eInvalidInput) << "cut at " << cut;
    }
  }
  const struct {
    const char* what;
    std::size_t at;
    OdUInt8 value;
    const char* reason;
  } cases[] = {
      {"an unknown record", 0, 0x7F, "unknown kind"},
      {"a device record without its codec", 0, 0x80, "unknown kind"},
      {"a flag neither on nor off", 93, 2, "neither 0 nor 1"},
  };
  for (const auto& c : cases) {
    std::vector<OdUInt8> damaged = bytes;
    damaged[c.at] = c.value;
    BytesReader in(damaged);
    try {
      odGiReadMetafileRecords(in, nullptr);
      ADD_FAILURE() << c.what << " was read";
    } catch (const OdError& error) {
      EXPECT_EQ(error.code(), eInvalidInput) << c.what;
      EXPECT_NE(error.description().toUtf8().find(c.reason), std::string::npos)
          << c.what << ": " << error.description().toUtf8();
    }
  }
  // Over a byte at a time, every other value: refused or read, never more than was given.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<OdUInt8> damaged = bytes;
    damaged[at] = static_cast<OdUInt8>(damaged[at] ^ 0xFF);
    BytesReader in(damaged);
    try {
      odGiReadMetafileRecords(in, nullptr);
    } catch (const OdError& error) {
      ASSERT_EQ(error.code(), eInvalidInput) << "byte " << at;
    }
  }
}

// A count that claims more than the stream holds is refused before anything is made for it, and
// a recording of more records than allowed is refused.
TEST_F(MetafileStreams, CountsAreHeldAgainstTheStreamAndRecordsAreBounded) {
  BytesWriter out;
  out.put(OdUInt8(4));          // a polyline run
  out.put(OdUInt8(0));          // no extrusion
  out.put(OdUInt8(0));          // no normal
  out.put(OdInt32(-1));         // its marker
  out.put(OdUInt32(1u << 30));  // points, far more than follow
  BytesReader in(out.bytes);
  EXPECT_THROW(odGiReadMetafileRecords(in, nullptr), OdError);

  BytesWriter lines;
  for (int i = 0; i < 5; ++i) {
    lines.put(OdUInt8(3));
    lines.put(OdInt32(-1));
    for (int k = 0; k < 6; ++k) lines.put(0.0);
  }
  lines.put(OdUInt8(0));
  BytesReader five(lines.bytes);
  EXPECT_NO_THROW(odGiReadMetafileRecords(five, nullptr, 5));
  BytesReader tooMany(lines.bytes);
  EXPECT_THROW(odGiReadMetafileRecords(tooMany, nullptr, 4), OdError);
}

}  // namespace
