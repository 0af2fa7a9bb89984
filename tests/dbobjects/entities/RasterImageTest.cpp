// Image entities and their definitions: the pixel geometry and clip boundaries, the checked
// setters, the drawing (picture, frame, the file name in place of a missing picture) and the
// picture a definition holds.
#include <unistd.h>
#include <cstdio>
#include <memory>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdFileDependencyManager.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/images/OdDbRasterImage.h"
#include "db/entities/images/OdDbRasterImageDef.h"
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "gi/raster/OdRxRasterServicesModule.h"
#include "gi/materials/OdGiMaterialTextureEntry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxModule.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class RasterImageTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_context.bindDatabase(m_db.get(), false);
  }
  void TearDown() override {
    m_context.bindDatabase(nullptr, false);
    m_vars.release();
    m_def.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // A definition of `file` in the image dictionary, and an image of it 100 x 50 pixels of one
  // unit at the origin.
  OdDbRasterImagePtr image(const char16_t* file = u"plans/missing.png") {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    OdDbDictionaryPtr images =
        OdDbDictionary::cast(odImageDictionaryIdCreate(m_db.get()).openObject(OdDb::kForWrite));
    const OdDbObjectId defId = images->setAt(OdString(u"site"), def.get());
    def->setSourceFileNameValue(OdString(file));
    m_def = def;
    OdDbRasterImagePtr picture = OdDbRasterImage::createObject();
    m_db->addObjectWithOwner(picture.get(), m_db->idOfModelSpaceBlock());
    picture->imageImpl()->m_imageSize = OdGeVector2d(100, 50);
    picture->setImageDefId(defId);
    picture->imageImpl()->m_imageSize = OdGeVector2d(100, 50);
    picture->resetClipBoundary();
    return picture;
  }
  std::vector<std::string> drawn(const OdDbRasterImage* picture,
                                 const std::vector<std::string>& names) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw draw(log, traits);
    draw.setContext(&m_context);
    picture->drawInViewport(&draw);
    return log.only(names);
  }
  void setFrameSetting(OdInt16 setting) {
    if (m_vars.isNull()) {
      m_vars = OdDbRasterVariables::createObject();
      OdDbDictionaryPtr root =
          OdDbDictionary::cast(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
      root->setAt(OdString(u"ACAD_IMAGE_VARS"), m_vars.get());
    }
    static_cast<OdDbRasterVariablesImpl*>(OdDbObjectImpl::getImpl(m_vars.get()))->m_imageFrame =
        setting;
  }
  OdDbDatabasePtr m_db;
  OdDbRasterImageDefPtr m_def;
  OdDbRasterVariablesPtr m_vars;
  OdStaticRxObject<OdGiContextForDbDatabase> m_context;
};

TEST_F(RasterImageTest, PixelsMapToTheModelAndClipsMakeTheBoundary) {
  OdDbRasterImagePtr picture = image();
  const OdGeMatrix3d toModel = picture->pixelToModelTransform();
  EXPECT_TRUE((toModel * OdGePoint3d(0, 0, 0)).isEqualTo(OdGePoint3d(0.5, 49.5, 0)));
  EXPECT_TRUE((toModel * OdGePoint3d(99, 49, 0)).isEqualTo(OdGePoint3d(99.5, 0.5, 0)));

  // Unclipped: the picture's frame, from the insertion point (the outer lower-left corner).
  std::vector<OdGePoint3d> frame = picture->clipBoundaryInModel();
  ASSERT_EQ(frame.size(), 5u);
  EXPECT_TRUE(frame[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(frame[2].isEqualTo(OdGePoint3d(100, 50, 0)));

  // A rectangle clip starts and ends at its first corner; with display option 4 cleared the
  // frame comes back although the clip is kept.
  picture->setClipBoundary({OdGePoint2d(10, 10), OdGePoint2d(20, 30)});
  const std::vector<OdGePoint3d> clipped = picture->clipBoundaryInModel();
  ASSERT_EQ(clipped.size(), 5u);
  EXPECT_TRUE(clipped.front().isEqualTo(toModel * OdGePoint3d(10, 10, 0)));
  EXPECT_TRUE(clipped.back().isEqualTo(clipped.front()));
  picture->setDisplayOption(OdDbRasterImageImpl::kClip, false);
  EXPECT_TRUE(picture->clipBoundaryInModel()[0].isEqualTo(OdGePoint3d(0, 0, 0)));

  // Refused values leave what was there.
  EXPECT_THROW(picture->setClipBoundary({OdGePoint2d(1, 1)}), OdError);
  EXPECT_EQ(picture->setBrightness(101), eInvalidInput);
  EXPECT_EQ(picture->brightness(), 50);
  EXPECT_EQ(picture->setFade(30), eOk);
  EXPECT_EQ(picture->fade(), 30);
}

TEST_F(RasterImageTest, AnImageTurnsWithItsFrameAndExplodesIntoTheLinesOfItsBoundary) {
  OdDbRasterImagePtr picture = image();
  // A quarter turn about the origin and twice the size: the picture now runs up and to the left.
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis) *
                            OdGeMatrix3d::scaling(2.0);
  ASSERT_EQ(picture->transformBy(turn * OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0))), eOk);
  OdGePoint3d origin;
  OdGeVector3d u, v;
  picture->orientation(origin, u, v);
  EXPECT_TRUE(origin.isEqualTo(OdGePoint3d(0, 2, 0)));
  EXPECT_TRUE(u.isEqualTo(OdGeVector3d(0, 200, 0))) << "the translation moves no vector";
  EXPECT_TRUE(v.isEqualTo(OdGeVector3d(-100, 0, 0)));

  // Unclipped: four lines around the frame, end to end.
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(picture->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    OdDbLinePtr line = OdDbLine::cast(pieces[i].get());
    ASSERT_FALSE(line.isNull());
    OdDbLinePtr next = OdDbLine::cast(pieces[(i + 1) % 4].get());
    EXPECT_TRUE(line->endPointValue().isEqualTo(next->startPointValue())) << i;
  }
  // Clipped by a triangle: its three sides.
  picture->setClipBoundary({OdGePoint2d(0, 0), OdGePoint2d(50, 0), OdGePoint2d(0, 40),
                            OdGePoint2d(0, 0)});
  pieces.clear();
  ASSERT_EQ(picture->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 3u);
}

TEST_F(RasterImageTest, AnInvertedClipJoinsTheBoundaryToTheFrameAtItsNearestPoint) {
  OdDbRasterImagePtr picture = image();
  OdDbRasterImageEntityImpl* impl = picture->imageImpl();
  impl->m_imageSize = OdGeVector2d(10, 10);
  impl->m_clipBoundary = {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}};
  impl->buildInvertedClipPolygon();
  // (8, 2) is nearest to the edge C-D at x 9.5 (before (8, 8), equally near).
  const std::vector<OdGePoint2d> expected = {{2, 2},     {8, 2},     {9.5, 2},   {9.5, 9.5},
                                             {-0.5, 9.5}, {-0.5, -0.5}, {9.5, -0.5}, {9.5, 2},
                                             {8, 2},     {8, 8},     {2, 8},     {2, 2}};
  ASSERT_EQ(impl->m_invertedClip.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(impl->m_invertedClip[i].isEqualTo(expected[i])) << i;
}

TEST_F(RasterImageTest, AMissingPictureShowsItsFileNameInsideItsFrame) {
  OdDbRasterImagePtr picture = image();
  const auto lines = drawn(picture.get(), {"drawRasterImageDc", "drawText", "drawPolyline"});
  ASSERT_EQ(lines.size(), 2u);
  // One unit of text height per character over the picture's width of 100.
  EXPECT_EQ(lines[0].rfind("drawText", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("\"plans/missing.png\" cooked 5.88235"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("drawPolyline 5", 0), 0u) << lines[1];
  // A failed load is not tried again, and the definition says it was not found.
  EXPECT_TRUE(m_def->imageObject(true).isNull());
  EXPECT_TRUE(m_def->loadFailure().isEmpty());
}

TEST_F(RasterImageTest, APictureIsDrawnWithItsClipAndTheFrameByTheFrameSetting) {
  OdDbRasterImagePtr picture = image();
  OdExGiRasterImagePtr pixels = OdExGiRasterImage::create(100, 50, 24);
  pixels->setResolution(3, 3780, 3780);
  m_def->setImageObject(pixels.get());
  picture->setClipBoundary({OdGePoint2d(10, 10), OdGePoint2d(20, 30)});
  picture->setBrightness(70);
  const std::vector<std::string> names = {"drawRasterImageDc", "drawText", "drawPolyline"};
  auto lines = drawn(picture.get(), names);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "drawRasterImageDc (0,0,0) clip (10,10) (20,30) brightness 70");
  EXPECT_EQ(lines[1].rfind("drawPolyline 5", 0), 0u);
  // A picture at 3780 pixels a metre: one pixel is 1000 / 3780 millimetres, unit 3.
  EXPECT_EQ(m_def->resolutionUnitValue(), 3);
  EXPECT_NEAR(m_def->pixelSizeValue().x, 1000.0 / 3780, 1e-12);

  // Inverted: the part outside the clip, as one polygon.
  picture->setClipInverted(true);
  lines = drawn(picture.get(), {"drawRasterImageDc"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(-0.5,-0.5)"), std::string::npos) << lines[0];

  // Frame setting 2 draws the frame first, 0 not at all.
  picture->setClipInverted(false);
  setFrameSetting(2);
  lines = drawn(picture.get(), names);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("drawPolyline", 0), 0u);
  setFrameSetting(0);
  EXPECT_EQ(drawn(picture.get(), names).size(), 1u);
}

// A picture decoded with fewer pixels than its file has (reduced to the budget of the picture
// being made) is placed as the file's picture: the definition keeps the file's size and the
// pixel size of the file's pixels, and the image stretches the reduced pixels over its own,
// with its clip boundary said in them.
TEST_F(RasterImageTest, APictureReducedToTheBudgetIsPlacedAsItsFilesPicture) {
  OdDbRasterImagePtr picture = image();
  OdExGiRasterImagePtr pixels = OdExGiRasterImage::create(50, 25, 24);
  pixels->setResolution(3, 1890, 1890);  // half the file's 3780 pixels a metre
  pixels->setFileSize(100, 50);
  m_def->setImageObject(pixels.get());
  EXPECT_TRUE(m_def->imageSizeValue().isEqualTo(OdGeVector2d(100, 50)));
  EXPECT_NEAR(m_def->pixelSizeValue().x, 1000.0 / 3780, 1e-12);
  picture->setClipBoundary({OdGePoint2d(9.5, 9.5), OdGePoint2d(19.5, 29.5)});
  KxDrawLog log;
  KxRecordingTraits traits(log);
  KxRecordingViewportDraw draw(log, traits);
  draw.setContext(&m_context);
  static_cast<KxRecordingViewportGeometry&>(draw.viewportGeometry()).logsPixelVectors = true;
  picture->drawInViewport(&draw);
  const auto lines = log.only({"drawRasterImageDc"});
  ASSERT_EQ(lines.size(), 1u);
  // Pixel centres (9.5, 9.5) and (19.5, 29.5) of the file's are (4.5, 4.5) and (9.5, 14.5) of
  // the reduced picture's: both at (10, 40) and (20, 20) in the model, where the frame is.
  EXPECT_EQ(
      lines[0],
      "drawRasterImageDc (0,0,0) u (2,0,0) v (0,2,0) clip (4.5,4.5) (9.5,14.5) brightness 50");
  EXPECT_EQ(log.only({"drawPolyline"}),
            std::vector<std::string>{
                "drawPolyline 5 (10,40,0) (10,20,0) (20,20,0) (20,40,0) (10,40,0) n- m-1"});
}

const OdStaticModuleEntry kRasterImageTestModules[] = {
    ODRX_STATIC_MODULE_ENTRY("RxRasterServices", ExRasterModule),
    ODRX_END_STATIC_MODULE_MAP(),
};

// A 24-bit BMP file of `side` x `side` black pixels in a folder of its own; its path.
std::string writeBlackBmp(const std::string& folder, int side) {
  const int row = (side * 3 + 3) / 4 * 4;
  const int size = 54 + row * side;
  std::vector<unsigned char> bytes(std::size_t(size), 0);
  const auto put = [&bytes](int at, int value, int count) {
    for (int i = 0; i < count; ++i) bytes[std::size_t(at + i)] = (unsigned char)(value >> (8 * i));
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, side, 4), put(22, side, 4);
  put(26, 1, 2), put(28, 24, 2), put(34, row * side, 4);
  const std::string path = folder + "/black.bmp";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

// Definitions that name one picture file share its one decoded copy, which counts against the
// conversion's memory budget: past the budget none is loaded, and each says why.
TEST_F(RasterImageTest, DefinitionsOfOneFileShareOneDecodedPictureWithinTheBudget) {
  odrxInitStaticModuleMap(kRasterImageTestModules);
  char folder[] = "/tmp/kx_shared_pictureXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  // A database made in memory has no folder of its own to name files from.
  m_db->appServices()->allowNamedFileFolder(folder);
  const OdString path = OdString::fromUtf8(writeBlackBmp(folder, 64));
  const auto definition = [&](OdDbDatabase* db, const OdString& name) {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    OdDbDictionaryPtr images =
        OdDbDictionary::cast(odImageDictionaryIdCreate(db).openObject(OdDb::kForWrite));
    images->setAt(name, def.get());
    def->setSourceFileNameValue(path);
    return def;
  };
  OdDbRasterImageDefPtr first = definition(m_db.get(), u"first");
  OdDbRasterImageDefPtr second = definition(m_db.get(), u"second");
  auto budget = std::make_shared<OdMemoryBudget>(1 << 20);
  {
    const OdMemoryBudgetScope scope(budget);
    EXPECT_EQ(first->loadImage(), eOk);
    EXPECT_EQ(second->loadImage(), eOk);
    EXPECT_EQ(budget->taken(), 64u * 64u * 4u);
  }
  ASSERT_FALSE(first->imageObject(false).isNull());
  EXPECT_EQ(first->imageObject(false).get(), second->imageObject(false).get());

  // Another drawing under a budget too small for the picture.
  OdDbDatabasePtr other = newDatabase();
  {
    const OdMemoryBudgetScope scope(std::make_shared<OdMemoryBudget>(1000));
    OdDbRasterImageDefPtr refused = definition(other.get(), u"site");
    EXPECT_NE(refused->loadImage(), eOk);
    EXPECT_TRUE(refused->imageObject(false).isNull());
    EXPECT_NE(refused->loadFailure().toUtf8().find("memory"), std::string::npos)
        << refused->loadFailure().toUtf8();
    OdDbRasterImageDefPtr again = definition(other.get(), u"again");
    EXPECT_NE(again->loadImage(), eOk);
    EXPECT_EQ(again->loadFailure(), refused->loadFailure());
  }
  first.release(), second.release(), other.release();
  odrxUnloadModule(u"RxRasterServices");
  std::remove((std::string(folder) + "/black.bmp").c_str());
  ::rmdir(folder);
}

TEST_F(RasterImageTest, TexturePicturesAreFoundByTheDrawingsFileRule) {
  odrxInitStaticModuleMap(kRasterImageTestModules);
  char allowed[] = "/tmp/kx_texture_allowedXXXXXX", other[] = "/tmp/kx_texture_otherXXXXXX";
  ASSERT_NE(::mkdtemp(allowed), nullptr);
  ASSERT_NE(::mkdtemp(other), nullptr);
  m_db->appServices()->allowNamedFileFolder(allowed);
  const OdString named = OdString::fromUtf8(writeBlackBmp(allowed, 8));
  const OdString outside = OdString::fromUtf8(writeBlackBmp(other, 8));
  // The database module attaches the loader that texture entries find through the drawing.
  OdGiRasterImageLoaderPEPtr loader = OdGiRasterImageLoaderPE::cast(m_db.get());
  ASSERT_FALSE(loader.isNull());
  OdString failure;
  OdGiRasterImagePtr picture = loader->loadRasterImage(named, m_db.get(), &failure);
  ASSERT_FALSE(picture.isNull()) << failure.toUtf8();
  EXPECT_EQ(picture->widthInPixels(), 8u);
  // A folder the drawing may not name files from is not read.
  EXPECT_TRUE(loader->loadRasterImage(outside, m_db.get(), &failure).isNull());
  EXPECT_FALSE(failure.isEmpty());
  picture.release();
  odrxUnloadModule(u"RxRasterServices");
  for (const char* folder : {allowed, other}) {
    std::remove((std::string(folder) + "/black.bmp").c_str());
    ::rmdir(folder);
  }
}

TEST_F(RasterImageTest, DefinitionsTakeThePicturesSizeAndResolution) {
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  OdExGiRasterImagePtr plain = OdExGiRasterImage::create(400, 10, 8);
  def->setImageObject(plain.get());
  EXPECT_TRUE(def->imageSizeValue().isEqualTo(OdGeVector2d(400, 10)));
  EXPECT_EQ(def->resolutionUnitValue(), 0);
  EXPECT_NEAR(def->pixelSizeValue().x, 0.0025, 1e-15);
  // Unloading releases it; a name the host cannot find is stored and reported.
  def->unloadImage();
  EXPECT_FALSE(def->isImageLoaded());
  EXPECT_TRUE(def->imageObject(false).isNull());
  EXPECT_DOUBLE_EQ(odMillimetresPerImageUnit(5), 25.4);
  EXPECT_THROW(odMillimetresPerImageUnit(0), OdError);
}

}  // namespace

// The image file in the drawing's file dependency list: named while resident, moved by a new
// name, out with an erase.
TEST_F(RasterImageTest, TheImageFileIsListedWhileTheDefinitionIsInTheDrawing) {
  const auto count = [&](const char16_t* file) {
    return m_db->fileDependencyManager().referenceCount(u"Acad:Image", file);
  };
  OdDbObjectId id;
  {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    OdDbDictionaryPtr images =
        OdDbDictionary::cast(odImageDictionaryIdCreate(m_db.get()).openObject(OdDb::kForWrite));
    id = images->setAt(OdString(u"plan"), def.get());
    def->setSourceFileNameValue(u"plan.png");
  }
  EXPECT_EQ(count(u"plan.png"), 1);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbRasterImageDef::cast(object.get())->setSourceFileNameValue(u"site.png");
  }
  EXPECT_EQ(count(u"plan.png"), 0);
  EXPECT_EQ(count(u"site.png"), 1);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(object->setErasedState(true), eOk);
  }
  EXPECT_EQ(count(u"site.png"), 0);
}
