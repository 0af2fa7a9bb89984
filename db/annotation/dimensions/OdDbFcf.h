// OdDbFcf: a feature control frame (geometric tolerance): rows of boxed compartments holding a
// characteristic symbol, tolerance values and datum references, written as formatted text in
// which "%%v" ends a compartment and a line break ends a row. Text style, height, gap and
// colours come from its dimension style and its own overrides of the dimension variables.
#pragma once

#include <vector>

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/OdDimensionInfo.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiCommonDraw;
class OdGiContext;
class OdGiGeometry;
class OdGiWorldDraw;

// Where a frame stands and how large it is drawn: its own values, or those of one annotation
// scale's record.
struct OdDbFcfPlacement {
  OdGePoint3d location;
  OdGeVector3d direction;
  // Drawing units per paper unit of the annotation scale drawn (50 at 1:50); 1 without one, and
  // at 1:1, where the frame's DIMSCALE sizes it instead.
  double drawingScale = 1.0;
};

class OdDbFcfImpl : public OdDbEntityImpl {
 public:
  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbFcfImpl() {}
  bool keepsContextData() const override { return true; }
  static OdDbFcfImpl* getImpl(const OdDbObject* frame) {
    return static_cast<OdDbFcfImpl*>(OdDbObjectImpl::getImpl(frame));
  }

  OdDbObjectId m_dimStyleId;
  // The left end of the first row's middle line.
  OdGePoint3d m_location;
  OdString m_text;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  // Kept from files of R14 and before and written back; not used otherwise.
  double m_legacyGap = 0.0;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
};

class OdDbFcf : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFcf);

  OdString text() const;
  void setText(const OdString& text);
  OdGePoint3d location() const;
  void setLocation(const OdGePoint3d& location);
  OdGeVector3d normal() const;
  OdGeVector3d direction() const;
  void setOrientation(const OdGeVector3d& normal, const OdGeVector3d& direction);
  OdDbObjectId dimensionStyle() const;
  void setDimensionStyle(const OdDbObjectId& styleId);
  OdDimensionInfo effectiveDimensionVariables() const;
  // The frame's corners (top-left, top-right, bottom-right, bottom-left) as laid out through
  // `context` (text measured by it; a plain estimate without one), where and as large as the
  // drawing's current annotation scale shows an annotative frame.
  void boxCorners(OdGiContext* context, std::vector<OdGePoint3d>& corners) const;

  // A change of its dimension style reaches the frame's watcher (OdDbEvalWatchers.h).
  void modified(const OdDbObject* object) override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // An annotative frame is left to the viewport pass, which draws it where its record of the
  // pass's scale puts it, sized for that scale.
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // Its lines and symbol strokes, texts as single-line texts.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  explicit OdDbFcf(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  void drawFcf(const OdGiCommonDraw* draw, OdGiGeometry& geometry, const OdDbFcfPlacement& placement) const;
  // Where the pass (null: the drawing's current annotation scale) shows an annotative frame: its
  // record's place, at the drawing scale of the record's annotation scale; false when it shows
  // none of it.
  bool placementAtScale(const OdGiCommonDraw* draw, OdDbFcfPlacement& placement) const;
  // Whether the frame is annotative with records per scale.
  bool drawsPerScale() const;
};
using OdDbFcfPtr = OdSmartPtr<OdDbFcf>;
