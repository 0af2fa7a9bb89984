// The object context protocol: how an annotative object gains, loses and chooses its
// per-annotation-scale records. Each class of annotative object has an extension attached to
// its class that makes a record of its own kind from the object's current values; the records
// themselves are the object's in-memory records (OdDbContextDataSet), one list per context
// collection. A context is an annotation scale (OdDbAnnotationScale) of the database's
// collections; its collection name names the list.
#pragma once

#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/kernel/OdRxObject.h"

class OdDbObject;

// What every object answers (through the extension attached to OdDbObject: nothing carried,
// adding and removing "not applicable").
class OdDbObjectContextInterface : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbObjectContextInterface);

 public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  // Whether the object keeps a list for that collection (an empty one counts).
  virtual bool hasCollectionData(const OdDbObject* object, const OdString& collection) const;
  // Whether the list of the context's collection holds a record of the context.
  virtual bool carriesContext(const OdDbObject* object, const OdRxObject* context) const;
  // 0 also when the context is carried already; 3 without records; 4 for objects of no kind.
  virtual OdResult addContextRecord(OdDbObject* object, OdRxObject* context) const;
  // 26 for a context not carried; 3 without records or without that list.
  virtual OdResult removeContextRecord(OdDbObject* object, const OdRxObject* context) const;
};

// The full protocol of the annotative classes. Each class makes its own records.
class OdDbObjectContextPE : public OdDbObjectContextInterface {
  ODRX_DECLARE_MEMBERS(OdDbObjectContextPE);

 public:
  bool hasCollectionData(const OdDbObject* object, const OdString& collection) const override;
  bool carriesContext(const OdDbObject* object, const OdRxObject* context) const override;
  OdResult addContextRecord(OdDbObject* object, OdRxObject* context) const override;
  OdResult removeContextRecord(OdDbObject* object, const OdRxObject* context) const override;
  // Marks the context's record default and every other one not; 3 without records.
  virtual OdResult setDefaultRecord(OdDbObject* object, const OdRxObject* context) const;
  // The default record of the list, else its first; null for an empty or missing list.
  OdDbObjectContextData* fetchDefaultRecord(const OdDbObject* object,
                                            const OdString& collection) const;
  // The record of the context, or null.
  OdDbObjectContextData* fetchRecord(const OdDbObject* object, const OdRxObject* context) const;
  // A new record for `context` from the object's current values, not yet added; its lengths
  // rescaled from `reference` (the default record's scale) to the context's. Null when the
  // class makes none for that context.
  virtual OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                                const OdRxObject* reference) const = 0;
};

// The ratio by which a length kept for `reference` becomes one for `context`: the reference's
// scale factor divided by the context's; 1 when either has none.
double odDbContextLengthRatio(const OdRxObject* context, const OdRxObject* reference);
// The collection a context belongs to (its list's name): "ACDB_ANNOTATIONSCALES" for an
// annotation scale, empty for anything else.
OdString odDbContextCollectionName(const OdRxObject* context);
// The extension of the object's class (the default one for objects of no annotative kind).
OdDbObjectContextInterface* odDbObjectContextInterface(const OdDbObject* object);

void odDbObjectContextInitClasses();
void odDbObjectContextUninitClasses();
