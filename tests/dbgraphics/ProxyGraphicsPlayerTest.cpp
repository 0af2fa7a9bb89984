// The proxy-graphics player against the writer: what one writes the other plays back record for
// record, and damaged streams (short, oversized, looping, with absurd counts) never crash, never
// read outside the stream, and make a proxy entity draw nothing rather than part of itself.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdGrDataDrawer.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
// Checks playback of proxy graphics by recording again what the player draws. There are two paths:
// replayed stores a stream in a proxy entity and saves that entity, while playedStream runs the
// player directly and returns the opcodes drawn with the damage flag. Input comes from a scripted
// entity saved by the writer or from KxStream, which can misstate a record's size. The direct path
// may draw records ahead of the damage; the entity path must give a bare header.
const OdStaticModuleEntry kPlayerModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

class ProxyGraphicsPlayerTest : public ::testing::Test {
 protected:
  // The kernel starts first, then the module is registered and loaded, since creating entities
  // needs both. The kernel gets the address of m_services, which is therefore a member that
  // outlives odUninitialize.
  void SetUp() override {
    odInitialize(&m_services);
    odrxInitStaticModuleMap(kPlayerModules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
  }
  void TearDown() override {
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

class KxPlayerScriptedEntity : public OdDbEntity {
 public:
  KxPlayerScriptedEntity() : OdDbEntity(new OdDbEntityImpl) {}
  std::function<void(OdGiWorldDraw*)> script;
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    if (script) script(draw);
    return true;
  }
};

std::vector<OdUInt8> savedGraphics(const OdDbEntity* entity) {
  std::vector<OdUInt8> bytes;
  odSaveProxyGraphics(entity, bytes, OdDb::vAC32);
  return bytes;
}

std::vector<OdUInt8> scriptedGraphics(std::function<void(OdGiWorldDraw*)> script) {
  // kOdRxObjAttach lets the smart pointer take over the new object's first reference instead of
  // adding one that would keep it alive. The script runs before this function returns, so callers
  // may capture locals by reference.
  OdSmartPtr<KxPlayerScriptedEntity> entity(new KxPlayerScriptedEntity(), kOdRxObjAttach);
  entity->script = std::move(script);
  return savedGraphics(entity.get());
}

// What a proxy entity keeping `graphics` draws, written again by the writer.
std::vector<OdUInt8> replayed(const std::vector<OdUInt8>& graphics) {
  OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
  // The bytes go straight into the proxy's stored graphics. Saving the proxy makes it draw them
  // through the player into a fresh writer.
  OdDbEntityImpl::getImpl(proxy.get())->entityRareForWrite().m_graphicsData = graphics;
  return savedGraphics(proxy.get());
}

// A stream built by hand: header then records, the sizes filled in.
class KxStream {
 public:
  // Closes the record before it and opens a new one with a size of 0, which finish() patches once
  // the fields are in.
  KxStream& record(OdInt32 opcode) {
    finish();
    m_start = m_bytes.size();
    int32(0), int32(opcode);
    ++m_count;
    return *this;
  }
  // Emits little-endian bytes whatever the host order; -3 becomes FD FF FF FF.
  KxStream& int32(OdInt32 v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(OdUInt8(OdUInt32(v) >> (8 * i)));
    return *this;
  }
  KxStream& real(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    for (int i = 0; i < 8; ++i) m_bytes.push_back(OdUInt8(bits >> (8 * i)));
    return *this;
  }
  KxStream& point(double x, double y, double z) { return real(x).real(y).real(z); }
  // The record's size field as given instead of measured.
  KxStream& sizeOverride(OdInt32 size) {
    // Applies to the record open now and is cleared by finish(), so it must be called before the
    // next record() or bytes().
    m_override = size;
    return *this;
  }
  // Closes the last record, then puts the 8-byte header in front: total length including the
  // header, then the record count. The total is measured even when a record's own size is
  // overridden.
  std::vector<OdUInt8> bytes() {
    finish();
    std::vector<OdUInt8> out;
    for (OdUInt32 v : {OdUInt32(m_bytes.size() + 8), OdUInt32(m_count)})
      for (int i = 0; i < 4; ++i) out.push_back(OdUInt8(v >> (8 * i)));
    out.insert(out.end(), m_bytes.begin(), m_bytes.end());
    return out;
  }

 private:
  void finish() {
    // No record is open at the first record() call or once bytes() has closed the last one, so
    // there is nothing to patch.
    if (m_start == npos) return;
    // The measured size includes the size and opcode fields: a circle with centre, radius and
    // normal gives 8 + 24 + 8 + 24 = 64. The override is optional so that a given size of 0
    // differs from none given.
    const OdUInt32 size = m_override ? OdUInt32(*m_override) : OdUInt32(m_bytes.size() - m_start);
    for (int i = 0; i < 4; ++i) m_bytes[m_start + i] = OdUInt8(size >> (8 * i));
    m_start = npos;
    m_override.reset();
  }
  static constexpr std::size_t npos = std::size_t(-1);
  std::vector<OdUInt8> m_bytes;
  std::size_t m_start = npos;
  int m_count = 0;
  std::optional<OdInt32> m_override;
};

// The opcodes of what the player drew from `stream`, as the writer records them (colour records
// of the writer's start left out), and whether the player found damage.
struct KxPlayed {
  std::vector<OdInt32> opcodes;
  bool damaged = false;
};
KxPlayed playedStream(const std::vector<OdUInt8>& stream) {
  OdGrDataSaver recorder;
  OdDbSinkWorldDraw draw(recorder, kOdGiSaveWorldDrawForProxy);
  recorder.prepareForEntity(nullptr, OdDb::vAC32);
  OdGrDataDrawer player(stream.data(), stream.size(), nullptr);
  // play() must return true for damaged input too; the damage shows in damaged() instead.
  EXPECT_TRUE(player.play(&draw));
  KxPlayed played;
  played.damaged = player.damaged();
  const std::vector<OdUInt8> blob = recorder.blob();
  for (std::size_t at = 8; at + 8 <= blob.size();) {
    OdUInt32 size = 0, type = 0;
    for (int i = 3; i >= 0; --i)
      size = (size << 8) | blob[at + i], type = (type << 8) | blob[at + 4 + i];
    if (type != 14 && type != 22) played.opcodes.push_back(OdInt32(type));
    at += size;
  }
  return played;
}
}  // namespace

TEST_F(ProxyGraphicsPlayerTest, WhatTheWriterWritesPlaysBackRecordForRecord) {
  const OdGePoint3d square[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const OdGeVector3d up(0, 0, 1);
  const OdInt32 faces[] = {4, 0, 1, 2, 3};
  const std::vector<OdUInt8> graphics = scriptedGraphics([&](OdGiWorldDraw* draw) {
    OdGiWorldGeometry& g = draw->worldGeometry();
    g.drawCircle(OdGePoint3d(1, 2, 0), 3.0, up);
    g.drawCircularArc(OdGePoint3d(), 2.0, up, OdGeVector3d::kXAxis, 1.5, kOdGiArcChord);
    g.drawCircularArc3pt(square[0], square[1], square[2], kOdGiArcSimple);
    g.drawPolyline(4, square, &up);
    g.drawPolyline(2, square);
    draw->entityTraits().assignColorIndex(5);
    draw->entityTraits().assignLineWeight(35);
    g.drawPolygon(4, square);
    g.drawShell(4, square, 5, faces);
    g.drawMesh(2, 2, square);
    OdGeMatrix3d move;
    move.setToTranslation(OdGeVector3d(10, 0, 0));
    g.beginModelTransform(move);
    g.drawXline(square[0], square[1]);
    g.drawRay(square[1], square[2]);
    g.endModelTransform();
    g.drawSimpleText(OdGePoint3d(1, 1, 0), up, OdGeVector3d::kXAxis, 2.5, 0.8, 0.1, u"Wall 12");
    OdGiTextStyle style;
    style.assignFontFileName(u"simplex.shx");
    style.setTextSize(1.25);
    style.markUnderline(true);
    g.drawText(OdGePoint3d(5, 5, 0), up, OdGeVector3d::kYAxis, u"Stair", -1, false, &style);
  });
  // A blob of just the header would equal its own replay and prove nothing.
  ASSERT_GT(graphics.size(), 8u);
  OdGrDataDrawer checker(graphics.data(), graphics.size(), nullptr);
  EXPECT_TRUE(checker.check());
  EXPECT_EQ(replayed(graphics), graphics);
}

TEST_F(ProxyGraphicsPlayerTest, StreamsThatDrawNothing) {
  struct Case {
    const char* what;
    std::vector<OdUInt8> stream;
    // False for streams that are well formed but have nothing to show, such as a circle whose
    // normal has no direction.
    bool damaged;
  };
  // A size of 0 would repeat the same record and -16 would step back, so both count as damage.
  // 0x10000 * 0x10000 is 2^32 and 0x40000 * 0x40000 is 2^36, and both wrap to 0 in 32 bits, which
  // would pass a careless length check. The shell has one vertex while its face refers to index 7,
  // and 0x41414141 is four letters A with no zero byte after them.
  const Case cases[] = {
      {"empty buffer", {}, false},
      {"header only", KxStream().bytes(), false},
      {"records of opcode 0", KxStream().record(0).record(0).record(0).bytes(), false},
      {"circle with a zero normal",
       KxStream().record(2).point(0, 0, 0).real(1).point(0, 0, 0).bytes(), false},
      {"size 0 stops playing", KxStream().record(0).sizeOverride(0).record(6).int32(0).bytes(),
       true},
      {"size beyond the stream", KxStream().record(0).sizeOverride(1 << 30).bytes(), true},
      {"negative size", KxStream().record(0).sizeOverride(-16).bytes(), true},
      {"point count beyond the stream",
       KxStream().record(6).int32(0x7FFFFFFF).point(0, 0, 0).bytes(), true},
      {"negative point count", KxStream().record(7).int32(-3).bytes(), true},
      {"shell index past its vertices",
       KxStream()
           .record(9)
           .int32(1)
           .point(0, 0, 0)
           .int32(4)
           .int32(3)
           .int32(0)
           .int32(0)
           .int32(7)
           .bytes(),
       true},
      {"mesh rows times columns overflow",
       KxStream().record(8).int32(0x10000).int32(0x10000).bytes(), true},
      {"image pixels beyond the stream",
       KxStream().record(42).int32(0x40000).int32(0x40000).bytes(), true},
      {"text without its terminator",
       KxStream()
           .record(10)
           .point(0, 0, 0)
           .point(0, 0, 1)
           .point(1, 0, 0)
           .real(1)
           .real(1)
           .real(0)
           .int32(0x41414141)
           .bytes(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KxPlayed played = playedStream(c.stream);
    EXPECT_TRUE(played.opcodes.empty());
    EXPECT_EQ(played.damaged, c.damaged);
  }
}

TEST_F(ProxyGraphicsPlayerTest, DamageSkipsTheRecordOrStopsAndPopsWhatWasPushed) {
  // An unknown opcode and a record longer than its fields are stepped over to their end.
  KxPlayed skipped = playedStream(KxStream()
                                      .record(60)
                                      .int32(1)
                                      .int32(2)
                                      .record(13)
                                      .point(0, 0, 0)
                                      .point(1, 0, 0)
                                      .int32(99)
                                      .record(12)
                                      .point(0, 0, 0)
                                      .point(0, 1, 0)
                                      .bytes());
  // Record 13 is 60 bytes long while its two points end at byte 56. Record 12 is still found
  // because the player goes on from the recorded size, not from the last field read.
  EXPECT_EQ(skipped.opcodes, (std::vector<OdInt32>{13, 12}));

  // Two transforms pushed, then a record whose fields overrun its size: it is drawn (its fields
  // lie in the stream), but nothing after it can be trusted: playing stops and both transforms
  // are popped again.
  KxPlayed stopped = playedStream(KxStream()
                                      .record(39)
                                      .int32(0)
                                      .real(5)
                                      .real(5)
                                      .record(46)
                                      .int32(0)
                                      .real(1)
                                      .real(2)
                                      .real(3)
                                      .record(6)
                                      .int32(2)
                                      .point(0, 0, 0)
                                      .point(1, 1, 0)
                                      .sizeOverride(20)
                                      .record(12)
                                      .point(0, 0, 0)
                                      .point(0, 1, 0)
                                      .bytes());
  EXPECT_TRUE(stopped.damaged);
  // The polyline needs 8 + 4 + 48 = 60 bytes but claims 20. Both transforms are recorded again as
  // type 29, and the two 31s come from the player, since the stream holds no pop. Record 12 is
  // absent because playing stopped before it.
  EXPECT_EQ(stopped.opcodes, (std::vector<OdInt32>{29, 29, 6, 31, 31}));

  // A NaN radius draws a circle of radius 0.
  KxPlayed circle =
      playedStream(KxStream().record(2).point(1, 1, 0).real(std::nan("")).point(0, 0, 1).bytes());
  EXPECT_EQ(circle.opcodes, std::vector<OdInt32>{2});
}

TEST_F(ProxyGraphicsPlayerTest, DamagedGraphicsDrawNothingOfTheEntity) {
  const std::vector<OdUInt8> good = scriptedGraphics([](OdGiWorldDraw* draw) {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    draw->worldGeometry().drawPolyline(2, line);
  });
  // A two-point polyline without a normal ends in a 4-byte count and 48 bytes of coordinates, so
  // the count starts 52 bytes from the end. Setting its lowest and highest bytes turns 02 00 00 00
  // into FF 00 00 7F, that is 0x7F0000FF points.
  std::vector<OdUInt8> bad = good;
  // The last record's point count made absurd.
  bad[bad.size() - 52] = 0xFF, bad[bad.size() - 49] = 0x7F;
  // Shows that the intact stream does draw, so the bare header below results from the damage.
  EXPECT_GT(replayed(good).size(), 8u);
  EXPECT_EQ(replayed(bad), (std::vector<OdUInt8>{8, 0, 0, 0, 0, 0, 0, 0}));
}
