// The drawing-view objects some drawings carry for the views of their paper layouts: copies of
// lines, arcs, circles, ellipses, splines and block references that belong to one viewport (and
// draw only in it, unless they lie in paper space itself), a complex entity holding many lines,
// arcs and circles, and two bookkeeping objects that are read, kept and written but never used.
// None adds DXF fields: in DXF each is its base class under its own record name. The module
// "AcIdViewObj" registers them (OdIdViewObjModule.h).
#pragma once

#include <utility>
#include <vector>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSpline.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// What the six view entities share: the viewport whose view they belong to. They draw in the
// world only when they lie in paper space (as their base class draws), and otherwise only in
// their own viewport.
template <class Base>
class OdIdViewEntity : public Base {
 public:
  OdDbObjectId viewportId;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // A view entity explodes into nothing.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  using Base::Base;
  // The entity's geometry in its own viewport.
  virtual void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const = 0;
};

class OdIdViewLine : public OdIdViewEntity<OdDbLine> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdViewLine);

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

class OdIdViewCircle : public OdIdViewEntity<OdDbCircle> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdViewCircle);

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

class OdIdViewArc : public OdIdViewEntity<OdDbArc> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdViewArc);

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

class OdIdViewEllipse : public OdIdViewEntity<OdDbEllipse> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdViewEllipse);

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

class OdIdViewSpline : public OdIdViewEntity<OdDbSpline> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdViewSpline);

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  // The curve, and with SPLFRAME on its control polygon in the Continuous linetype.
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

// What a drawing saved in another format than DWG (a non-zero `format`) loses of the view
// objects: the view block references warn through the host services that their geometry is
// lost; the bookkeeping objects leave their owner dictionary. None has a replacement object:
// the answer is null, the null id and false.
class OdIdBlockReference : public OdIdViewEntity<OdDbBlockReference> {
 public:
  ODRX_DECLARE_MEMBERS(OdIdBlockReference);
  OdDbObjectPtr replacementForFormat(int format, OdDbObjectId& replacementId,
                                     bool& exchangeXData);
  // Leaves a plain block reference on paper where the view showed this one: the same block and
  // properties, placed by its viewport's model-to-paper map after its own transform, appended
  // to `ownerBlock` or, when none is given, to the viewport's owner (the reference's own owner
  // when the viewport does not open). Throws NotThatKindOfClass when `viewportId` names
  // something other than a viewport.
  OdResult explodeGeometryIntoOwner(OdDbObject* ownerBlock,
                                    OdDbObjectIdArray* outIds = nullptr) const;

 protected:
  using OdIdViewEntity::OdIdViewEntity;
  template <class, class>
  friend class OdObjectWithImpl;
  // The inserted block, nested under the reference's transform; no attributes.
  void drawInOwnViewport(OdGiViewportDraw* viewportDraw) const override;
};

// Many lines, arcs and circles of a view in one entity. Each list holds a first group (as many
// records as its first-group count) and then a second group; only the second groups are drawn,
// in every view.
class OdIdComplexEntity : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdIdComplexEntity);

  struct LineRecord {
    OdGePoint3d start;
    OdGePoint3d end;
    OdDbObjectId id;  // kept, never used
  };
  struct CircleRecord {
    OdGePoint3d center;
    OdGeVector3d normal;
    double radius = 0.0;
  };
  struct ArcRecord {
    OdGePoint3d center;
    OdGeVector3d normal;
    double radius = 0.0;
    OdGeVector3d startVector;  // from the centre towards the start point
    double sweep = 0.0;        // radians
  };

  std::vector<LineRecord> lineRecords;
  OdInt32 firstGroupLineCount = 0;
  std::vector<ArcRecord> arcRecords;
  OdInt32 firstGroupArcCount = 0;
  std::vector<CircleRecord> circleRecords;
  OdInt32 firstGroupCircleCount = 0;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

 protected:
  explicit OdIdComplexEntity(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

// Bookkeeping of the view objects: a version (a 32-bit value written as 1) and a list of
// (object, value) pairs to notify. Both are kept as read.
class OdIdVersion : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdIdVersion);
  OdDbObjectPtr replacementForFormat(int format, OdDbObjectId& replacementId,
                                     bool& exchangeXData);
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

 protected:
  explicit OdIdVersion(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

class OdIdObjectToNotify : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdIdObjectToNotify);
  OdDbObjectPtr replacementForFormat(int format, OdDbObjectId& replacementId,
                                     bool& exchangeXData);
  std::vector<std::pair<OdDbObjectId, OdInt32>> notifyList;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

 protected:
  explicit OdIdObjectToNotify(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
