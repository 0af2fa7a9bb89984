// Models cut short or with a byte changed, at every byte of small corpus models (one SAT, one
// SAB): each reads as a model or stays a placeholder that writes its bytes back unchanged, in
// the DWG fields too, and nothing crashes.
#include <gtest/gtest.h>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/Corpus.h"

namespace {

// The stored bytes of the first entity of the class in the drawing.
std::vector<OdUInt8> firstModelOf(OdDbDatabase* db, OdRxClass* cls) {
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
    if (object.isNull() || !object->isKindOf(cls)) continue;
    auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(object.get()));
    std::vector<OdUInt8> bytes;
    impl->modelerBytes(0, bytes);
    return bytes;
  }
  return {};
}

// Reads the bytes as an entity does; then whatever the modeler makes of them, a holder that
// stayed writes them back as they came.
void checkDamagedModel(const std::vector<OdUInt8>& bytes) {
  OdModelerGeometryPtr slot;
  slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  auto in = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  try {
    slot->readFromStream(in.get(), nullptr, 1);
  } catch (const OdError& e) {
    ASSERT_EQ(eDwgObjectImproperlyRead, e.code());
  }
  const auto writtenBack = [&] {
    auto out = OdMemoryStream::createNew();
    slot->writeToStream(out.get(), 0, 1);
    std::vector<OdUInt8> result(std::size_t(out->length()));
    out->rewind();
    if (!result.empty()) out->getBytes(result.data(), OdUInt32(result.size()));
    return result;
  };
  // Before any use: the bytes as they came (a read of fewer than 15 bytes keeps none).
  if (bytes.size() >= 15) {
    EXPECT_EQ(bytes, writtenBack());
  }
  slot->classifyBody();
  OdModelerGeometryPtr held = slot;
  if (dynamic_cast<OdModelerGeometryOnDemand*>(held.get()) && bytes.size() >= 15) {
    EXPECT_EQ(bytes, writtenBack());
  }
}

class DamagedModelTest : public ModelerTest {};

TEST_F(DamagedModelTest, EveryCutAndEveryChangedByteOfSmallModels) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  struct Case {
    const char* drawing;
    OdRxClass* cls;
  };
  const Case cases[] = {{"2000/TS1.dwg", OdDbRegion::desc()}, {"2018/TS1.dxf", OdDbRegion::desc()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing);
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull());
    const std::vector<OdUInt8> model = firstModelOf(db.get(), c.cls);
    ASSERT_FALSE(model.empty());
    for (std::size_t i = 0; i < model.size(); ++i) {
      SCOPED_TRACE(i);
      checkDamagedModel(std::vector<OdUInt8>(model.begin(), model.begin() + std::ptrdiff_t(i)));
      std::vector<OdUInt8> flipped = model;
      flipped[i] ^= 0xFF;
      checkDamagedModel(flipped);
      if (HasFailure()) return;
    }
  }
}

TEST_F(DamagedModelTest, ADamagedModelComesBackThroughTheDwgFields) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr db = readCorpus("2018/TS1.dxf");
  ASSERT_FALSE(db.isNull());
  std::vector<OdUInt8> model = firstModelOf(db.get(), OdDbRegion::desc());
  ASSERT_GT(model.size(), 100u);
  model.resize(model.size() / 2);  // no end marker: no modeler reads it
  OdDb3dSolidImpl damaged;
  auto in = OdFlatMemStream::createNew(model.data(), model.size());
  OdModelerGeometryPtr slot = damaged.modeler();
  EXPECT_THROW(slot->readFromStream(in.get(), nullptr, 1), OdError);
  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC24, db.get());
  damaged.writeDwgModelerFields(filer.get());
  filer->rewind();
  OdDb3dSolidImpl copy;
  copy.readDwgModelerFields(filer.get());
  std::vector<OdUInt8> back;
  copy.modelerBytes(0, back);
  EXPECT_EQ(model, back);
}

}  // namespace
