// The frame variables by name. FRAME is a value of its own, never worked out from the others:
// setting it sets every other frame variable but OLEFRAME, and setting any of those makes FRAME
// read 3 ("they differ"). The values live in the header, in the raster variables object
// (IMAGEFRAME), in the variable dictionary (OLEFRAME, absent meaning 2) and, for WIPEOUTFRAME,
// also in the wipeout variables' flag. Every store checks its own range, after the will-change
// notices of its setter.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/header/OdDbVariableRules.h"
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/objects/OdDbWipeoutVariables.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

using namespace odsysvar;

namespace {

constexpr const OdChar* kVariableDictionary = u"AcDbVariableDictionary";

int indexOf(const OdChar* name) { return odDbHeaderVarIndex(OdString(name)); }

// std::get throws when the variable holds anything but an OdInt64, so the name has to be that of
// an integer header variable.
OdInt64 headerInteger(OdDbDatabase* db, const OdChar* name) {
  return std::get<OdInt64>(odDbHeaderVarValue(db, indexOf(name)));
}

void setHeader(OdDbDatabase* db, const OdChar* name, OdInt64 value) {
  odDbSetHeaderVariable(db, indexOf(name), value);
}

// Range checks read the value unsigned: one that reads as negative is refused too.
void checkUpTo2(const OdChar* name, OdInt64 value) {
  if (value < 0 || value > 2) throw makeInvalidSysvarIntRangeError(OdString(name), 0, 2);
}

// ---- IMAGEFRAME: the raster variables' frame code ----

OdInt16 imageFrameOfCode(OdInt32 code) {
  // Several stored codes fold into one value: 1, 2 and any code not listed all read as 1. The
  // value alone therefore doesn't tell which code is stored, and setImageFrame has to look at the
  // code itself.
  switch (code) {
    case -1:
    case 0:
      return 0;
    case 3:
      return 2;
    default:
      return 1;
  }
}

// Without a drawing the answer is a null buffer; a drawing without a raster variables object reads
// as 1.
OdResBufPtr imageFrameValue(OdDbDatabase* db) {
  if (!db) return OdResBufPtr();
  OdDbRasterVariablesPtr vars = odOpenRasterVariables(db, OdDb::kForRead);
  return int16Buffer(vars.isNull() ? 1 : imageFrameOfCode(vars->imageFrame()));
}

void setImageFrame(OdDbDatabase* db, const OdResBuf* value) {
  OdDbRasterVariablesPtr vars = odOpenRasterVariables(db, OdDb::kForWrite);
  const OdInt32 current = vars->imageFrame();
  // The unsigned cast turns -1 into 65535, which falls to the default case and is refused before
  // the code or FRAME changes.
  const OdUInt16 wanted = OdUInt16(odSysVarInt16(value));
  OdInt16 code = 0;
  switch (wanted) {
    case 0:
      code = 0;
      break;
    case 1:
      // Two stored codes read as 1, so a stored 2 is kept: setting 1 over code 2 stores 2 again,
      // while over 0 or 3 it stores 1.
      code = current == 2 ? 2 : 1;
      break;
    case 2:
      // Code 3 is the one that imageFrameOfCode reads back as 2; a stored 2 would read back as 1.
      code = 3;
      break;
    default:
      throw makeInvalidSysvarIntRangeError(OdString(u"IMAGEFRAME"), 0, 2);
  }
  vars->setImageFrame(code);
  // The raster variables are let go before the header changes, so this pointer no longer holds
  // them open for write while FRAME is stored.
  vars.release();
  setHeader(db, u"FRAME", 3);
}

// ---- OLEFRAME: the dictionary variable, 2 when absent ----

// The variable dictionary opened for write; null when the drawing has none.
OdDbObjectPtr openVariableDictionaryForWrite(OdDbDatabase* db) {
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openReferencedOrThrow();
  auto* root = dynamic_cast<OdDbDictionary*>(rootObject.get());
  if (!root) throw OdError_NotThatKindOfClass();
  const OdDbObjectId id = root->getAt(OdString(kVariableDictionary));
  if (id.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
  // An entry of another class is an error, unlike a missing one, so setOleFrame can cast a
  // non-null result without testing it.
  if (!dynamic_cast<OdDbDictionary*>(object.get())) throw OdError_NotThatKindOfClass();
  return object;
}

OdInt16 oleFrameOf(OdDbDatabase* db) {
  OdDbDictionaryVarPtr variable = odGetDictionaryVar(db, OdString(u"OLEFRAME"), OdDb::kForRead);
  int value = 2;
  if (!variable.isNull()) variable->intValue(value);
  return OdInt16(value);
}

void setOleFrame(OdDbDatabase* db, const OdResBuf* value) {
  const OdUInt8 wanted = odSysVarInt8(value);
  checkUpTo2(u"OLEFRAME", wanted);
  // The test is on the value read, not on the entry: setting 2 with no entry ends here, and the
  // dictionary isn't opened for write.
  if (oleFrameOf(db) == wanted) return;
  // 2 is stored by removing the entry. Going from 0 to 2 removes it, and oleFrameOf then answers
  // its default of 2.
  if (wanted == 2) {
    OdDbObjectPtr dictionary = openVariableDictionaryForWrite(db);
    if (!dictionary.isNull())
      static_cast<OdDbDictionary*>(dictionary.get())->remove(OdString(u"OLEFRAME"));
    return;
  }
  odGetDictionaryVar(db, OdString(u"OLEFRAME"), OdDb::kForWrite)->setIntValue(int(wanted));
}

// ---- WIPEOUTFRAME: the header, then FRAME, then the wipeout variables' flag ----

void setWipeoutFrame(OdDbDatabase* db, const OdResBuf* value) {
  const OdInt16 wanted = odSysVarInt16(value);
  setHeader(db, u"WIPEOUTFRAME", wanted);
  setHeader(db, u"FRAME", 3);
  OdDbWipeoutVariablesPtr vars = odOpenWipeoutVariables(db, OdDb::kForWrite);
  // The flag has two states, so 1 and 2 both turn it on; the header value stored above keeps them
  // apart.
  if (!vars.isNull()) vars->setDisplayFrame(wanted >= 1, false);
}

// Runs the IMAGEFRAME and WIPEOUTFRAME setters whole and writes the rest straight to the header.
// Both setters leave FRAME at 3, so its own value must be stored last: for 2, FRAME becomes 3
// twice and ends as 2.
void setFrame(OdDbDatabase* db, const OdResBuf* value) {
  const OdUInt16 wanted = OdUInt16(odSysVarInt16(value));
  // Checked before the first store, so a value refused here changes no variable. 3 is refused as
  // well, although FRAME can read 3.
  checkUpTo2(u"FRAME", wanted);
  setImageFrame(db, value);
  for (const OdChar* name : {u"DWFFRAME", u"DGNFRAME", u"PDFFRAME", u"XCLIPFRAME"})
    setHeader(db, name, wanted);
  setWipeoutFrame(db, value);
  setHeader(db, u"POINTCLOUDCLIPFRAME", wanted);
  setHeader(db, u"FRAME", wanted);
}

// The getter keeps only the pointer to the name, so the text must outlive it; the callers pass
// string literals. Code 280 cuts the value to an unsigned byte, and any other code goes through
// int16Buffer.
Getter headerGetter(const OdChar* name, int code) {
  return [name, code](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    const OdInt64 value = headerInteger(db, name);
    return code == 280 ? OdResBuf::newRb(280, OdInt64(OdUInt8(value))) : int16Buffer(value);
  };
}

}  // namespace

// Registers the getter and setter of one frame variable and answers true; a name outside the
// family registers nothing and answers false.
bool odRegisterFrameSysVar(const OdString& name) {
  static const OdChar* const kSixteenBit[] = {u"PDFFRAME", u"XCLIPFRAME", u"POINTCLOUDCLIPFRAME"};
  static const OdChar* const kEightBit[] = {u"DWFFRAME", u"DGNFRAME"};
  if (name == u"FRAME") {
    const Getter getter = headerGetter(u"FRAME", 5003);
    odSysVarPut(name, getter, int16Setter(u"FRAME", getter, setFrame));
    return true;
  }
  if (name == u"IMAGEFRAME") {
    odSysVarPut(name, imageFrameValue, int16Setter(u"IMAGEFRAME", imageFrameValue, setImageFrame));
    return true;
  }
  if (name == u"WIPEOUTFRAME") {
    const Getter getter = headerGetter(u"WIPEOUTFRAME", 5003);
    odSysVarPut(name, getter, int16Setter(u"WIPEOUTFRAME", getter, setWipeoutFrame));
    return true;
  }
  if (name == u"OLEFRAME") {
    const Getter getter = [](OdDbDatabase* db) -> OdResBufPtr {
      if (!db) return OdResBufPtr();
      return OdResBuf::newRb(280, OdInt64(OdUInt8(oleFrameOf(db))));
    };
    odSysVarPut(name, getter,
                shaped<OdUInt8>(u"OLEFRAME", getter, int8Of, same<OdUInt8>, {}, setOleFrame));
    return true;
  }
  for (const OdChar* variable : kSixteenBit) {
    if (name != variable) continue;
    const Getter getter = headerGetter(variable, 5003);
    odSysVarPut(name, getter,
                int16Setter(variable, getter, [variable](OdDbDatabase* db, const OdResBuf* v) {
                  const OdUInt16 wanted = OdUInt16(odSysVarInt16(v));
                  checkUpTo2(variable, wanted);
                  setHeader(db, variable, wanted);
                  // setFrame writes these variables to the header directly and doesn't come
                  // through here, so this 3 marks a change made to one variable alone.
                  setHeader(db, u"FRAME", 3);
                }));
    return true;
  }
  for (const OdChar* variable : kEightBit) {
    if (name != variable) continue;
    const Getter getter = headerGetter(variable, 280);
    odSysVarPut(name, getter,
                shaped<OdUInt8>(variable, getter, int8Of, same<OdUInt8>, {},
                                [variable](OdDbDatabase* db, const OdResBuf* v) {
                                  // As an unsigned byte, -1 becomes 255, which the check refuses
                                  // before either header value is stored.
                                  const OdUInt8 wanted = odSysVarInt8(v);
                                  checkUpTo2(variable, wanted);
                                  setHeader(db, variable, wanted);
                                  setHeader(db, u"FRAME", 3);
                                }));
    return true;
  }
  return false;
}
