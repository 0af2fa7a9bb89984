// The evaluators of drawing fields: "AcVar" for the date, the drawing's own data and its system
// variables by name, "AcObjProp" for a property of an object of the drawing. Each reads its code
// after the evaluator's name:
// "\AcVar Date \f "M/d/yyyy"", "\AcObjProp Object(%<\_ObjIdx 0>%).Length \f "%lu2"".
#include <cmath>
#include "db/annotation/fields/OdDbFieldEvaluator.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdTimeStamp.h"

namespace {
// The status of an evaluation that failed: the code names what the evaluator does not know or
// cannot find.
constexpr OdInt32 kFieldEvaluationFailed = 16;

OdResult failFieldEvaluation(OdFdFieldResultImpl& result, const OdChar* message) {
  result.storeResultStatus(kFieldEvaluationFailed, eInvalidInput, OdString(message));
  return eInvalidInput;
}

OdResult succeedFieldEvaluation(OdFdFieldResultImpl& result, const OdValue& value) {
  result.storeResultValue(&value);
  result.storeResultStatus(OdFdFieldResult::kSuccess, 0, OdString());
  return eOk;
}

// A system variable's value in the form shown by name (its converter's, when it has one); false
// for a name no variable has or a value the field cannot hold.
bool fieldSystemVariable(OdDbDatabase* database, const OdString& name, OdValue& value) {
  OdSysVarInfoPtr info = odSysVarInfo(name);
  if (info.isNull() || !info->getter) return false;
  OdResBufPtr shown;
  try {
    shown = info->getter(database);
    if (!shown.isNull() && info->converter) info->converter(database, shown.get(), 0);
  } catch (const OdError&) {
    // A drawing whose variable names what it does not hold (a damaged id) has no value to show.
    return false;
  }
  if (shown.isNull()) return false;
  const OdResBuf::Value& held = shown->value();
  if (const auto* text = std::get_if<OdString>(&held))
    value.setString(*text);
  else if (const auto* real = std::get_if<double>(&held))
    value.setDouble(*real);
  else if (const auto* integer = std::get_if<OdInt64>(&held))
    value.setLong(OdInt32(*integer));
  else
    return false;
  return true;
}

// The words of a code after the evaluator's name: "\AcVar Date \f ..." gives "Date \f ...".
OdString fieldCodeArguments(const OdDbField* field) {
  OdString code = field->fieldCode();
  const int blank = code.find(u' ');
  if (blank < 0) return OdString();
  code = code.mid(blank + 1);
  code.trimLeft();
  return code;
}

// The first word of a text, up to a blank.
OdString fieldFirstWord(const OdString& text) {
  const int blank = text.find(u' ');
  return blank < 0 ? text : text.left(blank);
}

OdInt64 fieldUnixSeconds(const OdTimeStamp& universal) {
  return universal.toUnixMilliseconds() / 1000;
}

class OdDbVariableFieldEvaluator : public OdDbFieldEvaluator {
 public:
  OdString evaluatorId() const override { return OdString(u"AcVar"); }

  OdResult evaluateField(OdDbField* field, OdInt32, OdDbDatabase* database,
                         OdFdFieldResultImpl& result) override {
    const OdString variable = fieldFirstWord(fieldCodeArguments(field));
    OdValue value;
    if (variable.iCompare(u"Date") == 0) {
      OdTimeStamp now;
      now.getUniversalTime();
      value.setDate(fieldUnixSeconds(now));
      return succeedFieldEvaluation(result, value);
    }
    if (!database) return failFieldEvaluation(result, u"The field has no drawing");
    if (variable.iCompare(u"CreateDate") == 0) {
      value.setDate(fieldUnixSeconds(database->getTDUCREATE()));
    } else if (variable.iCompare(u"SaveDate") == 0) {
      value.setDate(fieldUnixSeconds(database->getTDUUPDATE()));
    } else if (variable.iCompare(u"Filename") == 0) {
      value.setString(OdDbDatabaseImpl::getImpl(database)->m_fileName);
    } else if (!fieldSystemVariable(database, variable, value)) {
      return failFieldEvaluation(result, u"Unknown variable");
    }
    return succeedFieldEvaluation(result, value);
  }
};

// The object of "Object(%<\_ObjIdx i>%)" (entry i of the field's object list) or of
// "Object(%<\_ObjId n>%)" (the object of handle n); null when there is none.
OdDbObjectId fieldReferredObject(const OdDbField* field, const OdString& arguments,
                                 const OdDbDatabase* database) {
  const auto numberAfter = [&](const OdChar* marker, OdUInt64& number) {
    const int at = arguments.find(OdString(marker));
    if (at < 0) return false;
    number = 0;
    bool digits = false;
    for (int i = at + OdString(marker).getLength(); i < arguments.getLength(); ++i) {
      const OdChar c = arguments[i];
      if (c < u'0' || c > u'9') break;
      if (number > (~OdUInt64(0) - 9) / 10) return false;
      number = number * 10 + OdUInt64(c - u'0');
      digits = true;
    }
    return digits;
  };
  OdUInt64 number = 0;
  if (numberAfter(u"%<\\_ObjIdx ", number)) {
    const OdDbObjectIdArray& objects = field->objectIds();
    return number < objects.size() ? objects[OdUInt32(number)] : OdDbObjectId();
  }
  if (database && numberAfter(u"%<\\_ObjId ", number)) return database->getOdDbObjectId(number);
  return OdDbObjectId();
}

// The property of "Object(...).Name" in the code, up to a blank or the end.
OdString fieldPropertyName(const OdString& arguments) {
  const int close = arguments.find(OdString(u")."));
  if (close < 0) return OdString();
  return fieldFirstWord(arguments.mid(close + 2));
}

class OdDbObjectPropertyFieldEvaluator : public OdDbFieldEvaluator {
 public:
  OdString evaluatorId() const override { return OdString(u"AcObjProp"); }

  OdResult evaluateField(OdDbField* field, OdInt32, OdDbDatabase* database,
                         OdFdFieldResultImpl& result) override {
    const OdString arguments = fieldCodeArguments(field);
    const OdDbObjectId id = fieldReferredObject(field, arguments, database);
    OdDbObjectPtr object;
    if (id.isNull() || id.isErased() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk)
      return failFieldEvaluation(result, u"The object is not in the drawing");
    OdValue value;
    if (!propertyOf(object.get(), fieldPropertyName(arguments), value))
      return failFieldEvaluation(result, u"The object has no such property");
    return succeedFieldEvaluation(result, value);
  }

 private:
  static bool propertyOf(const OdDbObject* object, const OdString& name, OdValue& value) {
    double radius = -1.0;
    if (const OdDbCircle* circle = OdDbCircle::cast(object).get()) radius = circle->radiusValue();
    if (const OdDbArc* arc = OdDbArc::cast(object).get()) radius = arc->radiusValue();
    const OdDbCurve* curve = OdDbCurve::cast(object).get();
    if (name.iCompare(u"Radius") == 0 && radius >= 0.0) {
      value.setDouble(radius);
    } else if (name.iCompare(u"Diameter") == 0 && radius >= 0.0) {
      value.setDouble(2.0 * radius);
    } else if (name.iCompare(u"Circumference") == 0 && radius >= 0.0) {
      value.setDouble(2.0 * M_PI * radius);
    } else if (name.iCompare(u"Length") == 0 && curve) {
      double end = 0.0, length = 0.0;
      if (curve->endParameter(end) != eOk || curve->distanceAtParameter(end, length) != eOk)
        return false;
      value.setDouble(length);
    } else if (name.iCompare(u"Area") == 0 && curve) {
      double area = 0.0;
      if (curve->enclosedArea(area) != eOk) return false;
      value.setDouble(area);
    } else if (name.iCompare(u"Layer") == 0 && OdDbEntity::cast(object)) {
      value.setString(OdDbEntity::cast(object)->layerName());
    } else if ((name.iCompare(u"TextString") == 0 || name.iCompare(u"Contents") == 0) &&
               OdDbText::cast(object)) {
      value.setString(OdDbText::cast(object)->fetchTextString());
    } else if ((name.iCompare(u"TextString") == 0 || name.iCompare(u"Contents") == 0) &&
               OdDbMText::cast(object)) {
      value.setString(OdDbMText::cast(object)->contents());
    } else if (name.iCompare(u"Name") == 0 && OdDbSymbolTableRecord::cast(object)) {
      value.setString(OdDbSymbolTableRecord::cast(object)->getName());
    } else {
      return false;
    }
    return true;
  }
};

const OdChar* const kDrawingFieldEvaluatorIds[] = {u"AcVar", u"AcObjProp"};
}  // namespace

void odDbRegisterFieldEvaluators() {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  if (engine.isNull()) return;
  engine->registerEvaluator(OdRxObjectImpl<OdDbVariableFieldEvaluator>::createObject().get());
  engine->registerEvaluator(OdRxObjectImpl<OdDbObjectPropertyFieldEvaluator>::createObject().get());
}

void odDbUnregisterFieldEvaluators() {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  if (engine.isNull()) return;
  for (const OdChar* id : kDrawingFieldEvaluatorIds) engine->unregisterEvaluator(OdString(id));
}
