// A real drawing's materials hand their texture maps to the drawing traits: the image files of
// the diffuse and bump channels, as the file names them.
#include <gtest/gtest.h>
#include <string>
#include "DbDump.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/Corpus.h"

namespace {

// Compares UTF-8 bytes. The size test must come first: with a text of 5 bytes and a tail of 8, the
// unsigned subtraction would wrap round and compare would throw out_of_range.
bool endsWith(const OdString& text, const std::string& tail) {
  const std::string utf8 = text.toUtf8();
  return utf8.size() >= tail.size() &&
         utf8.compare(utf8.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(MaterialMapsCorpus, DiffuseAndBumpFileNamesReachTheTraits) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2004/material.dwg", "2004/material.dxf"}) {
    SCOPED_TRACE(drawing);
    kxdump::Kernel kernel;
    kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(drawing).string());
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
    OdDbObjectPtr dictionaryObject = read.db->idOfMaterialDictionary(false).openObject();
    // A bare pointer: the smart pointer that cast returns is gone after this statement, so
    // dictionaryObject has to stay in scope for as long as dictionary is used.
    const OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
    ASSERT_NE(dictionary, nullptr);
    OdDbMaterialPtr material =
        OdDbMaterial::cast(dictionary->getAt(u"1.5in Square - Brown").openObject());
    ASSERT_FALSE(material.isNull());
    // Lives on the stack and collects what the material hands over, so applyTraits has to run
    // before the maps are checked.
    OdStaticRxObject<OdGiMaterialTraitsTaker> taker;
    material->applyTraits(&taker);
    const OdGiMaterialTraitsMaps& maps = taker.maps();
    EXPECT_EQ(maps.diffuse.source, OdGiMaterialMapRecord::kFile);
    // The leading slash makes the whole file name count while the folder before it stays open. A
    // bump file in this channel would fail, since "Brown.bump.png" does not end in "Brown.png".
    EXPECT_TRUE(endsWith(maps.diffuse.fileName, "/Finishes.Flooring.Tile.Square.Brown.png"))
        << maps.diffuse.fileName.toUtf8();
    EXPECT_EQ(maps.bump.source, OdGiMaterialMapRecord::kFile);
    EXPECT_TRUE(endsWith(maps.bump.fileName, "/Finishes.Flooring.Tile.Square.Brown.bump.png"))
        << maps.bump.fileName.toUtf8();
    // The channels the drawing gives no file keep none.
    EXPECT_TRUE(maps.reflection.fileName.isEmpty());
    EXPECT_EQ(maps.specular.source, OdGiMaterialMapRecord::kScene);
  }
}

}  // namespace
