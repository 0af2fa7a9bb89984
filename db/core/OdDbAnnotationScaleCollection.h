// Annotation scales and the collections that hold them. A database keeps an object context
// manager with two collections, "ACDB_ANNOTATIONSCALES" and
// "ACDB_ANNOTATIONSCALE_VIEW_COLLECTION". They stand with the database because the records below
// the annotation classes (linetypes) scale by the current annotation scale too.
#pragma once

#include <map>
#include <vector>
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

class OdDbAnnotationScale : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScale);
  OdString name() const { return m_name; }
  double paperUnits() const { return m_paperUnits; }
  double drawingUnits() const { return m_drawingUnits; }
  bool isUnitScale() const { return m_isUnitScale; }
  // paper units / drawing units (0 without drawing units)
  double scaleFactor() const { return m_drawingUnits != 0.0 ? m_paperUnits / m_drawingUnits : 0.0; }
  // drawing units / paper units
  double scale() const { return m_paperUnits != 0.0 ? m_drawingUnits / m_paperUnits : 0.0; }
  void set(const OdString& name, double paperUnits, double drawingUnits, bool isUnitScale) {
    m_name = name;
    m_paperUnits = paperUnits;
    m_drawingUnits = drawingUnits;
    m_isUnitScale = isUnitScale;
  }

 private:
  OdString m_name;
  double m_paperUnits = 1.0;
  double m_drawingUnits = 1.0;
  bool m_isUnitScale = false;
};
using OdDbAnnotationScalePtr = OdSmartPtr<OdDbAnnotationScale>;

class OdDbAnnotationScaleCollection;

// Walks the scales of a collection in name order (UTF-16 code unit by code unit). It holds the
// collection's scales as they were when it was made.
class OdDbAnnotationScaleCollectionIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScaleCollectionIterator);
  void start(const OdDbAnnotationScaleCollection& collection);
  // Back to the smallest name; 0.
  OdResult rewind() {
    m_position = 0;
    return eOk;
  }
  // False when already past the last scale; else moves on and answers true.
  bool advance() {
    if (atEnd()) return false;
    ++m_position;
    return true;
  }
  bool atEnd() const { return m_position >= m_scales.size(); }
  // Null at the end.
  OdSmartPtr<OdDbAnnotationScale> contextHere() const {
    return atEnd() ? OdSmartPtr<OdDbAnnotationScale>() : m_scales[m_position];
  }

 private:
  std::vector<OdSmartPtr<OdDbAnnotationScale>> m_scales;
  std::size_t m_position = 0;
};
using OdDbAnnotationScaleCollectionIteratorPtr = OdSmartPtr<OdDbAnnotationScaleCollectionIterator>;

class OdDbAnnotationScaleCollection : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScaleCollection);
  // A new iterator standing on the smallest name.
  OdDbAnnotationScaleCollectionIteratorPtr makeContextIterator() const;
  // The scale of that name (caseless), or null.
  OdDbAnnotationScalePtr getScale(const OdString& name) const;
  // Adds a scale (replacing one of the same name).
  void addScale(OdDbAnnotationScale* scale);
  // Adds a scale the caller knows to have a name no scale of the collection has (caseless):
  // the default list into an empty collection, without comparing each name with the others.
  void appendScaleOfNewName(OdDbAnnotationScale* scale) {
    if (scale) m_scales.push_back(OdDbAnnotationScalePtr(scale));
  }
  std::size_t size() const { return m_scales.size(); }
  OdDbAnnotationScalePtr scaleAt(std::size_t index) const { return m_scales.at(index); }
  OdDbAnnotationScalePtr currentScale() const { return m_current; }
  void setCurrentScale(OdDbAnnotationScale* scale) { m_current = scale; }

 private:
  std::vector<OdDbAnnotationScalePtr> m_scales;  // in the order added
  OdDbAnnotationScalePtr m_current;
};
using OdDbAnnotationScaleCollectionPtr = OdSmartPtr<OdDbAnnotationScaleCollection>;

// The collection of the annotation scales of views ("ACDB_ANNOTATIONSCALE_VIEW_COLLECTION").
class OdDbAnnotationScaleViewCollection : public OdDbAnnotationScaleCollection {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAnnotationScaleViewCollection);
};

class OdDbObjectContextManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObjectContextManager);
  // 5 ("Invalid input") for an empty name or a null collection; 0 otherwise. A name registered
  // already keeps its first collection.
  OdResult registerContextCollection(const OdString& name, OdRxObject* collection);
  // The collection registered under the name, or null.
  OdRxObjectPtr contextCollection(const OdString& name) const;

 private:
  std::map<OdString, OdRxObjectPtr> m_collections;
};
using OdDbObjectContextManagerPtr = OdSmartPtr<OdDbObjectContextManager>;

// The object context manager of a new database with its two empty collections.
OdRxObjectPtr odCreateObjectContextManager(OdDbDatabase* db);
// The collection the database's object context manager holds under `name`, or null.
OdDbAnnotationScaleCollectionPtr odDbAnnotationScaleCollection(OdDbDatabase* db,
                                                               const OdChar* name);
// The "ACDB_ANNOTATIONSCALES" collection of a database, or null.
OdDbAnnotationScaleCollectionPtr odDbAnnotationScales(OdDbDatabase* db);

// The scale factor of the current scale of "ACDB_ANNOTATIONSCALES" (a loaded drawing without
// one settles on the database's model annotation scale); false when there is none or it has no
// drawing units.
bool odDbCurrentAnnotationScaleFactor(OdDbDatabase* db, double& factor);

void odDbRegisterAnnotationScaleClasses();
void odDbUnregisterAnnotationScaleClasses();

class OdDbObjectId;
// The annotation scale a paper-space viewport shows its view at (its scale information
// xrecord), or null.
OdRxObjectPtr odDbViewportAnnotationScale(OdDbDatabase* db, const OdDbObjectId& viewportId);
