/*
 * Keeps a named drawing variable as a piece of text in a dictionary of the database. The typed
 * getters parse that text on each call and the typed setters format into it, so text is the one
 * stored form and DWG and DXF carry it unchanged beside a schema number. odGetDictionaryVar finds
 * a variable by name or, unless opened for read, creates it together with its dictionary.
 */
#include "db/objects/OdDbDictionaryVar.h"
#include <cmath>
#include <cstdlib>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDictionaryVar, OdDbObject, OdDbDictionaryVarImpl,
                          u"AcDbDictionaryVar")

namespace {
OdDbDictionaryVarImpl* varImpl(const OdDbObject* object) {
  return static_cast<OdDbDictionaryVarImpl*>(OdDbObjectImpl::getImpl(object));
}
// The DXF subclass marker differs from the class name "AcDbDictionaryVar"; reader and writer both
// depend on this spelling.
constexpr const OdChar* kDictionaryVariablesSubclass = u"DictionaryVariables";
}  // namespace

OdUInt8 OdDbDictionaryVar::schema() const {
  assertReadEnabled();
  return varImpl(this)->m_schema;
}

OdString OdDbDictionaryVar::value() const {
  assertReadEnabled();
  return varImpl(this)->m_value;
}

// Takes the text as it is; the range limit of the real and point setters does not apply here.
void OdDbDictionaryVar::setValue(const OdString& value) {
  assertWriteEnabled();
  varImpl(this)->m_value = value;
}

// Empty text answers false and leaves the argument untouched, while "abc" answers true with 0.
bool OdDbDictionaryVar::intValue(int& value) const {
  assertReadEnabled();
  const OdString& text = varImpl(this)->m_value;
  if (text.isEmpty()) return false;
  // Whatever follows the digits is ignored; no digits at all read as 0.
  value = int(std::strtol(text.toUtf8().c_str(), nullptr, 10));
  return true;
}

// Unlike intValue, this assigns the argument even when there is no text: it becomes false. Any
// integer other than 0 counts as true, so "2" gives true.
bool OdDbDictionaryVar::boolValue(bool& value) const {
  int integer = 0;
  const bool found = intValue(integer);
  value = integer != 0;
  return found;
}

bool OdDbDictionaryVar::realValue(double& value) const {
  assertReadEnabled();
  const OdString& text = varImpl(this)->m_value;
  if (text.isEmpty()) return false;
  // What follows the number is ignored; no number at all reads as 0.
  odStrToDouble(std::u16string_view(text.c_str(), text.getLength()), value);
  return true;
}

// Works on a copy that shrinks as it is read: from "1.5;2.25" the first call takes "1.5;" and the
// second "2.25". With "1.5" alone the answer is false, though x has already been set.
bool OdDbDictionaryVar::point2dValue(OdGePoint2d& value) const {
  OdString text = this->value();
  return odTakeLeadingReal(text, value.x) && odTakeLeadingReal(text, value.y);
}

namespace {
// The limit itself is refused too, as the setters compare with >=. It also bounds the length of
// the text, which is written in fixed notation with six decimals.
constexpr double kLargestStored = 1e100;
OdString realText(double value) { return odDoubleToString(value, 'f', 6); }
}  // namespace

void OdDbDictionaryVar::setIntValue(int value) {
  assertWriteEnabled();
  varImpl(this)->m_value = OdString::fromUtf8(std::to_string(value));
}

void OdDbDictionaryVar::setBoolValue(bool value) {
  assertWriteEnabled();
  varImpl(this)->m_value = OdString(value ? u"1" : u"0");
}

// The range is checked before anything is changed, so a refused value leaves the old text in
// place.
void OdDbDictionaryVar::setRealValue(double value) {
  if (std::fabs(value) >= kLargestStored) throwInvalidValue();
  assertWriteEnabled();
  varImpl(this)->m_value = realText(value);
}

void OdDbDictionaryVar::setPoint2dValue(const OdGePoint2d& value) {
  if (std::fabs(value.x) >= kLargestStored || std::fabs(value.y) >= kLargestStored)
    throwInvalidValue();
  assertWriteEnabled();
  // The semicolon is the one separator character that odTakeLeadingReal drops between the
  // coordinates.
  varImpl(this)->m_value = realText(value.x) + u";" + realText(value.y);
}

// Leaves by an exception on every path. With a database, it looks up the name under which this
// object is filed so that the error can tell it; if a dictionary is not found, the name stays
// empty.
void OdDbDictionaryVar::throwInvalidValue() const {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eInvalidInput);
  OdString name;
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  if (const auto* root = dynamic_cast<const OdDbDictionary*>(rootObject.get())) {
    OdDbObjectPtr variables = root->openEntryByName(OdString(u"AcDbVariableDictionary"));
    if (const auto* dictionary = dynamic_cast<const OdDbDictionary*>(variables.get()))
      name = dictionary->nameAt(selfId());
  }
  throw makeInvalidSysvarValueError(name);
}

OdResult OdDbDictionaryVar::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDictionaryVarImpl* impl = varImpl(this);
  impl->m_schema = filer->rdUInt8();
  impl->m_value = filer->rdString();
  return eOk;
}

void OdDbDictionaryVar::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDictionaryVarImpl* impl = varImpl(this);
  filer->wrUInt8(impl->m_schema);
  filer->wrString(impl->m_value);
}

OdResult OdDbDictionaryVar::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // No subclass data is not an error here: schema and value keep what they had.
  if (!filer->atSubclassData(kDictionaryVariablesSubclass)) return eOk;
  OdDbDictionaryVarImpl* impl = varImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // The code is only peeked at, so the group that ends the data stays in place for whoever reads
    // next.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    // Groups 1 and 280 may come in either order; other codes are passed over.
    if (code == 1)
      impl->m_value = filer->rdString();
    else if (code == 280)
      impl->m_schema = OdUInt8(filer->rdInt16() & 0xFF);
  }
  return eOk;
}

void OdDbDictionaryVar::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kDictionaryVariablesSubclass);
  const OdDbDictionaryVarImpl* impl = varImpl(this);
  // The cast can turn the number negative: schema 200 goes out as -56, and the & 0xFF in
  // readDxfFields makes it 200 again.
  filer->wrInt8(280, OdInt8(impl->m_schema));
  filer->wrString(1, impl->m_value);
}

// Cuts the number and one following character off the text: "1.5;2" uses 3 characters, so the rest
// starts at 4 and is "2". With no number it answers false and leaves the text alone.
bool odTakeLeadingReal(OdString& text, double& value) {
  const std::size_t used =
      odStrToDouble(std::u16string_view(text.c_str(), text.getLength()), value);
  if (used == 0) return false;
  // The separator after the number goes with it, whatever it is.
  const int next = int(used) + 1;
  text = next >= text.getLength() ? OdString() : text.mid(next);
  return true;
}

// Opening for read changes nothing and answers null when the variable is absent. Other modes
// create what is missing.
OdDbDictionaryVarPtr odGetDictionaryVar(OdDbDatabase* db, const OdString& name,
                                        OdDb::OpenMode mode) {
  if (!db) throw OdError(eNoDatabase);
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openReferencedOrThrow();
  auto* root = dynamic_cast<OdDbDictionary*>(rootObject.get());
  if (!root) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr variablesObject = root->openEntryByName(OdString(u"AcDbVariableDictionary"));
  // An entry of another class under this name throws, so it is not replaced by a new dictionary.
  if (!variablesObject.isNull() && !dynamic_cast<OdDbDictionary*>(variablesObject.get()))
    throw OdError_NotThatKindOfClass();
  if (!variablesObject.isNull()) {
    OdDbObjectPtr entry =
        static_cast<OdDbDictionary*>(variablesObject.get())->openEntryByName(name, mode);
    if (!entry.isNull()) {
      OdDbDictionaryVarPtr variable = OdDbDictionaryVar::cast(entry.get());
      if (variable.isNull()) throw OdError_NotThatKindOfClass();
      return variable;
    }
  }
  if (mode == OdDb::kForRead) return OdDbDictionaryVarPtr();
  if (variablesObject.isNull()) {
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    // The root is raised to write only when the variables dictionary has to be added.
    root->upgradeToWrite();
    root->setAt(OdString(u"AcDbVariableDictionary"), made.get());
    variablesObject = made;
  } else {
    variablesObject->upgradeToWrite();
  }
  // The new variable is filed under its name without a value being set; that is left to the
  // caller.
  OdDbDictionaryVarPtr variable = OdDbDictionaryVar::createObject();
  static_cast<OdDbDictionary*>(variablesObject.get())->setAt(name, variable.get());
  return variable;
}
