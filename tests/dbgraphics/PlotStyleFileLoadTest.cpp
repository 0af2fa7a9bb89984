// The drawing context reads a layout's plot style file through the real "PlotStyleServices"
// module: the corpus CTB reaches the pipeline's records, and a refused file leaves the default
// styles in place.
#include <fstream>
#include <iterator>
#include "DbGraphicsTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/plot/OdPsPlotStyleServicesImpl.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/Corpus.h"

namespace {

// Loads plot style tables from in-memory streams into a drawing context and checks the style that
// comes out for a colour index. SetUp registers the module by name and binds the context to a
// fresh database; the tests then call loadPlotStyleTable and read back through
// plotStyleForColorIndex. TearDown undoes the setup in reverse order.
class PlotStyleFileLoadTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    static const OdStaticModuleEntry modules[] = {
        ODRX_STATIC_MODULE_ENTRY("PlotStyleServices", OdPsPlotStyleServicesImpl),
        ODRX_END_STATIC_MODULE_MAP(),
    };
    odrxInitStaticModuleMap(modules);
    db = newDatabase();
    context.bindDatabase(db.get(), true);
  }
  void TearDown() override {
    // The context was given a bare pointer to the database, so it is unbound before the database
    // reference is dropped.
    context.bindDatabase(nullptr, false);
    db.release();
    odrxUnloadModule(u"PlotStyleServices");
    DbGraphicsTest::TearDown();
  }
  static OdStreamBufPtr streamOf(const std::string& bytes) {
    OdMemoryStreamPtr stream = odCreateMemoryStream();
    stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    // Writing moves the position to the end; without the rewind the loader would start behind the
    // data.
    stream->rewind();
    return stream;
  }

  OdDbDatabasePtr db;
  OdStaticRxObject<OdGiContextForDbDatabase> context;
};

TEST_F(PlotStyleFileLoadTest, CorpusColourTableReachesThePipeline) {
  KX_SKIP_WITHOUT_CORPUS();
  std::ifstream in(kxtest::corpusFile("plotstyles/ctbtest.ctb"), std::ios::binary);
  ASSERT_TRUE(in);
  context.loadPlotStyleTable(
      streamOf(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
          .get());
  ASSERT_NE(context.plotStyleTable(), nullptr);

  OdPsPlotStyleData first;
  context.plotStyleForColorIndex(1, first);
  EXPECT_EQ(first.flags, 0u);
  EXPECT_EQ(first.color, 0xC2EB8714u);  // "mode_color" wins over "color"
  EXPECT_EQ(first.colorPolicy, 3);
  EXPECT_EQ(first.screening, 95);
  EXPECT_EQ(first.linetype, 1);
  EXPECT_EQ(first.fillStyle, 64);
  EXPECT_EQ(first.lineweight, 0.7);  // position 18 of the table's lineweights

  OdPsPlotStyleData second;
  context.plotStyleForColorIndex(2, second);
  EXPECT_EQ(second.color, 0xC2FFFFFFu);
  EXPECT_EQ(second.lineweight, -1.0);  // position 0: the object's own
}

TEST_F(PlotStyleFileLoadTest, RefusedFileKeepsTheDefaultStyles) {
  std::vector<OdString> printed;
  // The callback captures a local vector by reference, so the previous function is put back before
  // the assertions, where a fatal one would leave the test early.
  OdPrintConsoleFunc previous =
      odSetPrintConsoleFunc([&](const OdString& text) { printed.push_back(text); });
  std::string truncated(48, 'P');
  // The explicit length 12 keeps the embedded zero bytes, at which a plain literal would end. The
  // stream is 61 bytes: 48 of filler, the little-endian integers 0, 16 and 255, and one last byte.
  truncated += std::string("\0\0\0\0\x10\0\0\0\xFF\0\0\0", 12) + "x";
  context.loadPlotStyleTable(streamOf(truncated).get());
  odSetPrintConsoleFunc(previous);
  EXPECT_EQ(context.plotStyleTable(), nullptr);
  OdPsPlotStyleData data;
  context.plotStyleForColorIndex(1, data);
  EXPECT_EQ(data.flags, 1u);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_NE(printed[0].toUtf8().find("longer than the file"), std::string::npos)
      << printed[0].toUtf8();
}

}  // namespace
