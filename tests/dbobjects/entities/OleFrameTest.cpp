// OLE frames: the item handler's stream, the data block through DWG and DXF (its length checked,
// its corners cleaned), and the frame's drawing without a picture (its outline by OLEFRAME).
#include <cmath>
#include <limits>
#include "db/entities/images/OdDbOle2Frame.h"
#include "db/entities/images/OdDbOleCounter.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/dbobjects/entities/EntityDrawTestSupport.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// The handler's stream: header 256, the item number, 1, 0, the view aspect, the data size and
// `data` bytes.
std::vector<OdUInt8> handlerStream(OdUInt32 aspect, std::size_t data, OdUInt32 item = 1) {
  std::vector<OdUInt8> out;
  odOleWriteUInt32(out, 256);
  odOleWriteUInt32(out, item);
  odOleWriteUInt32(out, 1);
  odOleWriteUInt16(out, 0);
  odOleWriteUInt32(out, aspect);
  odOleWriteUInt32(out, OdUInt32(data));
  for (std::size_t i = 0; i < data; ++i) out.push_back(OdUInt8(i));
  return out;
}

// A data block: the header bytes, four corners, the two values, the space flag, the handler.
std::vector<OdUInt8> oleBlock(const std::array<OdGePoint3d, 4>& corners, std::size_t data,
                              OdUInt32 item = 1) {
  std::vector<OdUInt8> out{0x80, 0x55};
  for (const OdGePoint3d& c : corners) {
    odOleWriteDouble(out, c.x);
    odOleWriteDouble(out, c.y);
    odOleWriteDouble(out, c.z);
  }
  odOleWriteUInt16(out, 0);
  odOleWriteUInt16(out, 0);
  odOleWriteUInt32(out, 1);
  const std::vector<OdUInt8> handler = handlerStream(4, data, item);
  out.insert(out.end(), handler.begin(), handler.end());
  return out;
}

// Upper left, upper right, lower right, lower left of a 4 x 2 rectangle at (1, 1).
const std::array<OdGePoint3d, 4> kStoredCorners = {OdGePoint3d(1, 3, 0), OdGePoint3d(5, 3, 0),
                                                   OdGePoint3d(5, 1, 0), OdGePoint3d(1, 1, 0)};

class OleFrameTest : public DbDrawContextTest {
 protected:
  // A frame in model space read from DXF groups: 70, 90 `announced`, then `block` as 310s.
  OdResult readFrame(const std::vector<OdUInt8>& block, OdInt32 announced,
                     OdDbOle2FramePtr& frame) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    dxf->add(100, OdString(u"AcDbOle2Frame"));
    dxf->add(70, OdInt64(2));
    dxf->add(90, OdInt64(announced));
    for (std::size_t at = 0; at < block.size(); at += 32)
      dxf->add(310, std::vector<OdUInt8>(
                        block.begin() + std::ptrdiff_t(at),
                        block.begin() + std::ptrdiff_t(std::min(at + 32, block.size()))));
    dxf->add(1, OdString(u"OLE"));
    dxf->rewind();
    frame = OdDbOle2Frame::createObject();
    m_db->addObjectWithOwner(frame.get(), m_db->idOfModelSpaceBlock());
    return frame->readDxfFields(dxf.get());
  }
};

TEST(OleItemHandler, StreamComesBackByteForByte) {
  // A new handler writes its defaults and no data: 22 bytes.
  OdSmartPtr<OdRxObjectImpl<OdOleItemSimplestHandler>> fresh(
      new OdRxObjectImpl<OdOleItemSimplestHandler>(), kOdRxObjAttach);
  std::vector<OdUInt8> out;
  fresh->writeItem(out);
  EXPECT_EQ(out, handlerStream(4, 0));

  const std::vector<OdUInt8> stream = handlerStream(1, 3);
  OdSmartPtr<OdRxObjectImpl<OdOleItemSimplestHandler>> handler(
      new OdRxObjectImpl<OdOleItemSimplestHandler>(), kOdRxObjAttach);
  OdOleBytesReader reader(stream);
  handler->readItem(reader);
  EXPECT_EQ(handler->viewAspect(), 1u);
  EXPECT_EQ(handler->data().size(), 3u);
  EXPECT_EQ(handler->itemKind(), 0);
  EXPECT_TRUE(handler->picture().isNull());
  std::vector<OdUInt8> back;
  handler->writeItem(back);
  EXPECT_EQ(back, stream);

  // A data size beyond the bytes there are is refused before anything is sized by it.
  std::vector<OdUInt8> lying = handlerStream(4, 2);
  lying[18] = 0xFF;
  lying[21] = 0x7F;
  OdOleBytesReader lyingReader(lying);
  EXPECT_THROW(handler->readItem(lyingReader), OdError);
}

TEST_F(OleFrameTest, BlockGoesOutAsThirtyTwoByteChunksAndComesBackThroughDxfAndDwg) {
  // 106 bytes before the handler, 22 of its header: 172 data bytes make a block of 300.
  OdDbOle2FramePtr frame;
  ASSERT_EQ(readFrame(oleBlock(kStoredCorners, 172), 300, frame), eOk);
  const auto position = frame->positionValue();  // UL, UR, LL, LR
  EXPECT_EQ(position[0], OdGePoint3d(1, 3, 0));
  EXPECT_EQ(position[2], OdGePoint3d(1, 1, 0));
  EXPECT_EQ(position[3], OdGePoint3d(5, 1, 0));

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  frame->writeDxfFields(dxf.get());
  std::vector<std::size_t> chunks;
  for (const OdDbDxfGroup& g : dxf->groups()) {
    if (g.code == 90) {
      EXPECT_EQ(std::get<OdInt64>(g.value), 300);
    }
    if (g.code == 310) chunks.push_back(std::get<std::vector<OdUInt8>>(g.value).size());
  }
  EXPECT_EQ(chunks, std::vector<std::size_t>({32, 32, 32, 32, 32, 32, 32, 32, 32, 12}));
  EXPECT_EQ(dxf->groups().back().code, 1);

  for (const int version : {int(OdDb::vAC32), int(OdDb::vAC14)}) {
    SCOPED_TRACE(version);
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    frame->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbOle2FramePtr back = OdDbOle2Frame::createObject();
    m_db->addObjectWithOwner(back.get(), m_db->idOfModelSpaceBlock());
    ASSERT_EQ(back->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(back->positionValue(), frame->positionValue());
    std::vector<OdUInt8> a, b;
    frame->itemHandler()->writeItem(a);
    back->itemHandler()->writeItem(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(back->outputQuality(), 1);  // none kept by R14 files: read as 1
  }
}

TEST_F(OleFrameTest, DamagedBlocksLeaveTheFrameOutAndBadCornersReadAsZero) {
  OdDbOle2FramePtr frame;
  // 150 bytes where 200 are announced; a handler whose data runs past the block.
  std::vector<OdUInt8> block = oleBlock(kStoredCorners, 0);
  block.resize(150, 0);
  EXPECT_EQ(readFrame(block, 200, frame), eExtendedError);
  std::vector<OdUInt8> overlong = oleBlock(kStoredCorners, 10);
  overlong[126] = 0xFF;  // the data size's third byte: far beyond the block
  EXPECT_EQ(readFrame(overlong, OdInt32(overlong.size()), frame), eExtendedError);
  EXPECT_EQ(readFrame({}, -5, frame), eExtendedError);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  ASSERT_EQ(readFrame(oleBlock({OdGePoint3d(nan, 3, 0), OdGePoint3d(5, inf, 0),
                                OdGePoint3d(5, 1, tiny), OdGePoint3d(1, 1, 0)},
                               0),
                      128, frame),
            eOk);
  const auto position = frame->positionValue();
  EXPECT_EQ(position[0], OdGePoint3d(0, 3, 0));
  EXPECT_EQ(position[1], OdGePoint3d(5, 0, 0));
  EXPECT_EQ(position[3], OdGePoint3d(5, 1, 0));
}

TEST_F(OleFrameTest, WithoutAPictureTheFrameDrawsItsOutlineUnlessPlotted) {
  OdDbOle2FramePtr frame;
  ASSERT_EQ(readFrame(oleBlock(kStoredCorners, 4), 132, frame), eOk);
  const auto drawn = [&](bool plotting) {
    m_context.plotting = plotting;
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingWorldDraw world(log, traits);
    world.setContext(&m_context);
    KxRecordingViewportDraw draw(log, traits);
    draw.setContext(&m_context);
    EXPECT_FALSE(frame->drawInWorld(&world));
    frame->drawInViewport(&draw);
    return log.only({"drawPolyline", "drawRasterImageDc"});
  };
  // OLEFRAME is missing: 2, shown but not plotted.
  const std::vector<std::string> shown = drawn(false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 40), "drawPolyline 5 (1,1,0) (1,3,0) (5,3,0) (");
  EXPECT_TRUE(drawn(true).empty());
}

// The database's counter as its "ACAD" extended data holds it; -1 without the entry.
OdInt64 storedOleCounter(const OdDbDatabase* db) {
  const OdResBufPtr chain = db->xdataForApplication(u"ACAD");
  for (const OdResBuf* item = chain.isNull() ? nullptr : chain.get(); item; item = item->next())
    if (item->restype() == 1000 && item->getString() == u"OLE COUNTER" && item->next())
      return item->next()->getInt64();
  return -1;
}

TEST_F(OleFrameTest, TheOleCounterFollowsTheFramesReadAndNumbersTheFramesMade) {
  EXPECT_EQ(storedOleCounter(m_db.get()), -1);
  // Read from a file: raised to each item number, never lowered. (Held open: a frame first
  // closed outside a drawing's load is one made here.)
  std::vector<OdDbOle2FramePtr> read(3);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const std::vector<OdUInt8> block = oleBlock(kStoredCorners, 0, std::array{3u, 7u, 5u}[i]);
    ASSERT_EQ(readFrame(block, OdInt32(block.size()), read[i]), eOk);
  }
  EXPECT_EQ(storedOleCounter(m_db.get()), 7);
  // A frame made here takes the next number when it is first closed, and keeps it.
  const auto made = [&] {
    OdDbOle2FramePtr fresh = OdDbOle2Frame::createObject();
    const OdDbObjectId id = m_db->addObjectWithOwner(fresh.get(), m_db->idOfModelSpaceBlock());
    fresh.release();
    return OdDbOle2FramePtr(id.openObject(OdDb::kForWrite))->itemHandler()->itemNumber();
  };
  EXPECT_EQ(made(), 8u);
  EXPECT_EQ(made(), 9u);
  EXPECT_EQ(storedOleCounter(m_db.get()), 9);
  // Other "ACAD" data is kept, the counter appended to it.
  OdDbDatabasePtr other = newDatabase();
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  chain->setNext(OdResBuf::newRb(1000, OdString(u"KEPT")).get());
  other->setXData(chain.get());
  EXPECT_EQ(odNextOleCounter(other.get()), 1);
  const OdResBufPtr back = other->xdataForApplication(u"ACAD");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back->next()->getString(), u"KEPT");
  EXPECT_EQ(storedOleCounter(other.get()), 1);
}

TEST(OleItemHandler, CompoundDocumentIsSetFromAStreamAndWrittenBack) {
  OdSmartPtr<OdRxObjectImpl<OdOleItemSimplestHandler>> handler(
      new OdRxObjectImpl<OdOleItemSimplestHandler>(), kOdRxObjAttach);
  const std::vector<OdUInt8> bytes = {1, 2, 3, 4, 5};
  OdSmartPtr<OdMemoryStream> in = OdMemoryStream::createNew();
  in->putBytes(bytes.data(), OdUInt32(bytes.size()));
  in->rewind();
  handler->setCompoundDocument(5, *in);
  EXPECT_EQ(handler->compoundDocumentSize(), 5u);
  OdSmartPtr<OdMemoryStream> out = OdMemoryStream::createNew();
  handler->writeCompoundDocument(*out);
  EXPECT_EQ(out->length(), 5u);
  // More than the stream holds: refused, the document kept.
  in->rewind();
  EXPECT_THROW(handler->setCompoundDocument(6, *in), OdError);
  EXPECT_EQ(handler->compoundDocumentSize(), 5u);
  // None: nothing kept, nothing written.
  handler->setCompoundDocument(0, *in);
  EXPECT_EQ(handler->compoundDocumentSize(), 0u);
  OdSmartPtr<OdMemoryStream> empty = OdMemoryStream::createNew();
  handler->writeCompoundDocument(*empty);
  EXPECT_EQ(empty->length(), 0u);
}

}  // namespace
