// A database with multiline texts in model space, and the looks into a text's saved form that
// the round-trip tests share.
#pragma once

#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"

class MTextDbTest : public AnnotationDrawingTest {
 protected:
  // A text of model space holding `contents`; a height of 0 keeps the default one.
  OdDbMTextPtr add(const OdString& contents, double height = 0.0) {
    OdDbMTextPtr text = OdDbMText::createObject();
    if (height > 0.0) text->setTextHeight(height);
    text->setContents(contents);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    model->appendOdDbEntity(text.get());
    return text;
  }
  static OdDbMTextImpl* impl(OdDbMText* text) {
    return static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  }
  // The save conversion to DWG of `version`.
  static void save(OdDbMText* text, int version) {
    impl(text)->convertForSaveVersion(text, 0, version, true);
  }
  // The items of the record `name` in the text's extension dictionary; null without one.
  static OdResBufPtr record(const OdDbMText* text, const OdChar* name) {
    if (text->xdictionaryId().isNullOrErased()) return OdResBufPtr();
    OdDbObjectPtr dictionary = text->xdictionaryId().openObject();
    const OdDbObjectId id = OdDbDictionary::cast(dictionary.get())->getAt(name);
    if (id.isNullOrErased()) return OdResBufPtr();
    OdDbObjectPtr xrecord = id.openObject();
    return OdDbXrecord::cast(xrecord.get())->rbChain();
  }
  // The "ACAD" extended data as "code value" lines, the 1001 item left out.
  static std::vector<std::string> acad(const OdDbMText* text) {
    std::vector<std::string> out;
    OdResBufPtr chain = text->xdataForApplication(u"ACAD");
    for (const OdResBuf* item = chain.get() ? chain->next() : nullptr; item; item = item->next()) {
      const int code = item->restype();
      std::string value;
      if (code == 1000)
        value = item->getString().toUtf8().c_str();
      else if (code == 1005)
        value = "handle";
      else if (code == 1040)
        value = std::to_string(item->getDouble());
      else
        value = std::to_string(item->getInt64());
      out.push_back(std::to_string(code) + " " + value);
    }
    return out;
  }
};
