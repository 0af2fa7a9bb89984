// The per-annotation-scale records of annotative objects as drawings file them: database
// objects in the object's extension dictionary under "AcDbContextDataManager", one
// sub-dictionary per context collection (named like it), one entry per record. Every record
// starts with the same fields (record version, default flag, the scale list entry it stands for);
// each class adds the values of its kind of object. An object takes its filed records into its
// in-memory records (OdDbContextDataSet) the first time it is drawn.
#pragma once

#include <atomic>
#include <vector>
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbDxfFiler;
class OdDbDwgFiler;

class OdDbAnnotScaleObjectContextDataImpl : public OdDbObjectImpl {
 public:
  OdInt16 m_recordVersion = 3;
  bool m_isDefault = false;
  // Travels only with in-memory copies (undo, copy filers); nothing reads it.
  bool m_copyFlag = true;
  OdDbObjectId m_scaleId;
};

// The record of one annotation scale: the base of every class's record.
class OdDbAnnotScaleObjectContextData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAnnotScaleObjectContextData);

  bool fetchIsDefault() const;
  void storeIsDefault(bool isDefault);
  // The scale list entry (an OdDbScale) the record stands for.
  OdDbObjectId scaleId() const;
  void setScaleId(const OdDbObjectId& scaleId);
  OdInt16 recordVersion() const;

  // The in-memory record of the same values for the owning object, its scale and default flag
  // not yet set; null for a class whose values the object does not draw with.
  virtual OdDbObjectContextDataPtr makeMemoryRecord() const { return OdDbObjectContextDataPtr(); }

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbAnnotScaleObjectContextData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbAnnotScaleObjectContextDataImpl* baseImpl() const {
    return static_cast<OdDbAnnotScaleObjectContextDataImpl*>(OdDbObjectImpl::getImpl(this));
  }
  // The class's own fields, after the shared ones: in DWG right after the scale id, in DXF right
  // after group 340 of the "AcDbAnnotScaleObjectContextData" section (a class with sections of
  // its own opens them there). The base has none: DXF groups up to the object's end are skipped.
  virtual OdResult readContextDwgFields(OdDbDwgFiler* /*filer*/) { return eOk; }
  virtual void writeContextDwgFields(OdDbDwgFiler* /*filer*/) const {}
  virtual OdResult readContextDxfFields(OdDbDxfFiler* filer);
  virtual void writeContextDxfFields(OdDbDxfFiler* /*filer*/) const {}
};
using OdDbAnnotScaleObjectContextDataPtr = OdSmartPtr<OdDbAnnotScaleObjectContextData>;

// Whether the DXF filer stands at the end of a subclass section: the next marker, an embedded
// object, the extended data or the object's end.
bool odDbAtContextSectionEnd(OdDbDxfFiler* filer);
// Skips the groups of the current section.
void odDbSkipContextSection(OdDbDxfFiler* filer);

// The filed records of one collection of an object's "AcDbContextDataManager", in the order of
// the sub-dictionary; entries that are no records (or do not open) are passed over. Empty when
// the object has no such dictionaries or one of them is no dictionary.
std::vector<OdDbAnnotScaleObjectContextDataPtr> odDbFiledContextRecords(const OdDbObject* object,
                                                                        const OdString& collection);

// Once per object: set when its filed records were taken into memory.
struct OdDbScaleRecordsTaken {
  OdDbScaleRecordsTaken() = default;
  OdDbScaleRecordsTaken(const OdDbScaleRecordsTaken& other) : done(other.done.load()) {}
  OdDbScaleRecordsTaken& operator=(const OdDbScaleRecordsTaken& other) {
    done.store(other.done.load());
    return *this;
  }
  std::atomic<bool> done{false};
};

// Takes the object's filed annotation-scale records into its in-memory records, once (not while
// its drawing is still being read; objects are drawn by several threads at once). An object that
// already holds records in memory keeps them; damaged records leave it at its own values.
void odDbTakeFiledScaleRecords(const OdDbObject* object, OdDbScaleRecordsTaken& taken);

// The database's annotation scale that a scale list entry stands for (by its name), or null.
OdRxObjectPtr odDbAnnotationScaleOfEntry(OdDbDatabase* db, const OdDbObjectId& scaleId);

void odDbContextDataRecordInitClasses();
void odDbContextDataRecordUninitClasses();
