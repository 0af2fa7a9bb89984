// Every R13–2018 DWG drawing of the corpus opens through the whole read path (the loader, then
// the steps after it: anonymous names, block data of older versions, long names), normally or
// in recover mode. The loader alone may succeed where a later step fails the drawing.
#include <gtest/gtest.h>
#include "DbDump.h"
#include "DwgReadSupport.h"
#include "tests/support/Corpus.h"

TEST(DwgReadPathCorpus, EveryDrawingOpensThroughTheReadPath) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  const auto files = dwgCorpusR13AndLater();
  ASSERT_EQ(files.size(), 122u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    kxdump::ReadResult r = kxdump::readFile(kernel, kxtest::corpusDrawing(name).string());
    EXPECT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
    // Recover mode is for damaged files; none of these is.
    EXPECT_FALSE(r.recovered) << r.normalError;
  }
}
