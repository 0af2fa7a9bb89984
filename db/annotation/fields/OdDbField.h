// OdDbField: an expression whose evaluated text stands in a text, attribute, multiline text or
// table cell. The field keeps the value it last evaluated to and the text formatted from it, so
// drawings show field values without evaluating anything. A field owns its child fields, to
// which its code refers by index.
#pragma once

#include <utility>
#include <vector>
#include "db/annotation/fields/OdValue.h"
#include "db/core/OdDbContainers.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbField;

class OdDbFieldImpl : public OdDbObjectImpl {
 public:
  // Asks the field's evaluator to compile its code: a field without one gets the status 4 ("no
  // evaluator"); a compiled code refers to the object its "ObjectPropertyId" names by index.
  static void compileField(OdDbField* field);
  static OdDbFieldImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbFieldImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdString m_evaluatorId;
  OdString m_fieldCode;
  OdDbObjectIdArray m_childIds;
  OdDbObjectIdArray m_objectIds;
  OdString m_formatString;  // files up to AC1018 only
  OdInt32 m_evaluationOptions = 0;
  OdInt32 m_filingOptions = 0;
  OdInt32 m_fieldState = 4;
  OdInt32 m_evaluationStatus = 1;
  OdInt32 m_evaluationErrorCode = 0;
  OdString m_evaluationErrorMessage;
  OdValue m_value;
  OdString m_valueKey = OdString(u"ACFD_FIELD_VALUE");
  OdString m_valueString;
  std::vector<std::pair<OdString, OdValue>> m_data;  // in insertion order
};

class OdDbField : public OdDbObject, public OdDbChildFieldList {
 public:
  ODRX_DECLARE_MEMBERS(OdDbField);

  OdString evaluatorId() const;
  void setEvaluatorId(const OdString& id);
  OdString fieldCode() const;
  void setFieldCode(const OdString& code);
  // The text the last evaluation gave: what texts display.
  OdString valueString() const;
  void setValueString(const OdString& text);
  // 4 "Not applicable" (value untouched) while the field has no typed value.
  OdResult fetchValue(OdValue& value) const;
  void setValue(const OdValue& value);
  OdInt32 evaluationOptions() const;
  // 4 "Not applicable" for 64 and above; the old value stays.
  OdResult storeEvaluationOptions(OdInt32 options);
  void storeFormat(const OdString& format);
  OdString fetchFormat() const;

  int countChildFields() const;
  OdDbObjectId childIdAt(int index) const;
  // The child opened in the mode; null for an index out of range or a null or erased id.
  OdSmartPtr<OdDbField> openChildAt(int index, OdDb::OpenMode mode) const;
  bool isTextFieldWithChildren() const;
  // Child list maintenance for the object base's field operations (write check).
  void appendChildId(const OdDbObjectId& id);
  bool removeChildId(const OdDbObjectId& id);
  void appendChildField(const OdDbObjectId& id) override { appendChildId(id); }
  bool removeChildField(const OdDbObjectId& id) override { return removeChildId(id); }
  const OdDbObjectIdArray& objectIds() const;
  void appendObjectId(const OdDbObjectId& id);

  // The value stored under the key (exact comparison), empty when there is none.
  OdValue fetchData(const OdString& key) const;
  // A typed value replaces the first entry of the key or is appended; an empty one removes it.
  OdResult storeData(const OdString& key, const OdValue& value);
  int dataCount() const;

  // The code made into text (flags: 0x02 the displayed value, 0x04 children as values, 0x08 the
  // field's own id marker, 0x10 wrapped in "%<" ">%", 0x40 without evaluator prefix and format,
  // 0x01 / 0x800 object markers by id). Children's markers are replaced by their own texts.
  OdString composeFieldCode(int flags) const;
  // Sets a new code (flags: 0x100 a text made of child fields, 0x80 keep the children). A code
  // that starts with a backslash names its evaluator before the first blank and may carry a
  // format after "\f ". The code is then compiled by its evaluator; without one the field is
  // left "no evaluator" (status 4) and shows its stored value.
  OdResult assignFieldCode(const OdString& code, int flags = 0);

  // Evaluates the field through its evaluator when `context` is 0 or shares a bit with the
  // field's evaluation options (`database` null: the field's own). Success stores the new value
  // and its text (status 2) and marks the object showing the field changed; a failure keeps the
  // value, records the evaluator's status and error and shows the engine's error text. Answers
  // the evaluator's code (0 also when there is nothing to evaluate). Each counter given counts
  // the fields met and the fields evaluated.
  OdResult evaluate(OdInt32 context, OdDbDatabase* database = nullptr, int* foundCount = nullptr,
                    int* evaluatedCount = nullptr);
  // 1 not evaluated, 2 evaluated, 4 no evaluator, other values the evaluator's failures.
  OdInt32 evaluationStatus() const;
  OdInt32 evaluationErrorCode() const;
  OdString evaluationErrorMessage() const;
  // 1 initialised, 2 compiled, 4 code assigned, 8 evaluated.
  OdInt32 fieldState() const;
  // The format the value is written with: the field's format, and for a real, point or angle
  // without a precision the drawing's (LUPREC, AUPREC for angles) appended as "%pr".
  OdString formatWithDefaultPrecision() const;
  // The value takes that format (the field's own format is unchanged).
  void applyDefaultPrecision();

  // A "_text" field with children closed after a change: its value becomes the composed text,
  // with the checksum of that text, and the object showing it is marked changed. Nothing
  // while the database is read, during undo, or for an erased field.
  void closeHook() override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbField(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbFieldPtr = OdSmartPtr<OdDbField>;

// Evaluates the fields of `fieldIds` (opened for write) in `database` with `context` (see
// OdDbField::evaluate); ids that are not fields are passed over. Answers the first failure's
// code, 0 when every field evaluated or had nothing to evaluate.
OdResult odDbEvaluateFields(OdDbDatabase* database, OdInt32 context,
                            const OdDbObjectIdArray& fieldIds, int* foundCount = nullptr,
                            int* evaluatedCount = nullptr);

// "%<" + code + ">%", unless the code (two characters or more) already starts with "%" or has
// "<" second.
OdString odWrapFieldCode(const OdString& code);
// The checksum of a field text: the sum of each character's code times its position from 1.
double odFieldTextChecksum(const OdString& text);
