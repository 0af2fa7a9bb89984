/*
 * Starts the kernel for each modeler test, registers a static table of modules and loads the
 * database module from it by name. The helpers then supply models: a drawing read through memory,
 * a solid with an empty model, or SAT bytes written from a model built on the spot. emptySolid
 * relies on the modeler module's creator class, so it belongs between SetUp and TearDown.
 */
#include "ModelerTestSupport.h"
#include <fstream>
#include <iterator>
#include "db/core/database/OdDbDatabaseModule.h"
#include "modeler/entities/ModelerModule.h"
#include "modeler/entities/OdModelerDatabaseModule.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxModule.h"
#include "tests/support/Corpus.h"

namespace {
const OdStaticModuleEntry kModelerTestModules[] = {
    {kOdDbModuleName, &odModelerCreateDatabaseModule},
    KX_MODELER_GEOMETRY_MODULE_ENTRY(),
    ODRX_END_STATIC_MODULE_MAP(),
};
}  // namespace

void ModelerTest::SetUp() {
  odInitialize(&m_services);
  // The table must be registered before the load below, which looks the module up by name.
  odrxInitStaticModuleMap(kModelerTestModules);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}

// Undoes SetUp backwards: the modeler module goes before the database module, and the kernel last.
void ModelerTest::TearDown() {
  odrxUnloadModule(u"ModelerGeometry");
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

OdDbDatabasePtr ModelerTest::readCorpus(const std::string& relative) {
  if (!kxtest::haveCorpus()) return OdDbDatabasePtr();
  std::ifstream in(kxtest::corpusDrawing(relative), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  auto stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  return m_host.readDrawingStream(stream.get());
}

OdDb3dSolidPtr ModelerTest::emptySolid() {
  OdRxObjectPtr made = odModelerCreatorClass()->create();
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(made.get());
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setModelerObject(creator->createModelerObject());
  return solid;
}

std::vector<OdUInt8> modelerTestBytes(const std::string& text) {
  return std::vector<OdUInt8>(text.begin(), text.end());
}

std::vector<OdUInt8> modelerTestSatOf(ACIS::File& model) {
  OdMemoryStreamPtr out = OdMemoryStream::createNew();
  // The format and the version 700 travel in one combined value.
  EXPECT_TRUE(model.writeStream(*out, ACIS::kTypeWordSat | 700, true));
  std::vector<OdUInt8> bytes(std::size_t(out->length()));
  out->rewind();
  out->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

std::vector<OdUInt8> modelerTestBoxSat() {
  ACIS::File box;
  box.buildBox(2, 3, 4);
  return modelerTestSatOf(box);
}
