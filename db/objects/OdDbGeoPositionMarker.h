// OdDbGeoPositionMarker ("POSITIONMARKER"): a circle with a cross through its centre marking a
// position, optionally labelled by a multiline text it owns (not database-resident), joined to
// the circle by a leader and optionally framed. Shaded views add a small pin sized by the
// viewport. New markers take their size from GEOMARKPOSITIONSIZE.
#pragma once

#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbGeoPositionMarkerImpl : public OdDbEntityImpl {
 public:
  static OdDbGeoPositionMarkerImpl* getImpl(const OdDbObject* marker) {
    return static_cast<OdDbGeoPositionMarkerImpl*>(OdDbObjectImpl::getImpl(marker));
  }

  enum Flags : OdUInt8 { kLabelFrame = 1, kNormalFromLabel = 2 };

  // The label's normal when it has one and says so, else +Z.
  OdGeVector3d normal() const;
  // The rotation about the position that turns +Z into the normal.
  OdGeMatrix3d planeMatrix() const;

  double m_radius = 6.0;
  OdGePoint3d m_position;
  double m_labelMargin = 0.1;
  OdString m_storedText;
  // Owned outright: copied with the marker, never added to a database.
  OdDbMTextPtr m_label;
  OdUInt8 m_flags = kNormalFromLabel;
  // The label's attachment point minus one; the files keep the label attached by it.
  OdInt32 m_labelAttachment = 0;
};

class OdDbGeoPositionMarker : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoPositionMarker);

  OdGePoint3d position() const;
  // Moves the label with the position.
  OdResult setPosition(const OdGePoint3d& position);
  double radius() const;
  // Raises 5 "Invalid input" for a radius below zero or not finite.
  OdResult setRadius(double radius);
  double landingGap() const;
  OdResult setLandingGap(double gap);
  OdString text() const;
  OdResult setText(const OdString& text);
  bool enableFrameText() const;
  OdResult setEnableFrameText(bool on);
  OdGeVector3d normal() const;
  // A visible copy of the label; null without one.
  OdDbMTextPtr mtext() const;
  // Null drops the label; anything but a multiline text raises 63 "Not that kind of class".
  OdResult setMText(const OdDbEntity* label);

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // The label takes the marker's common properties whenever a program changed the marker.
  void closeHook() override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // R12 has no marker: a record in its form would draw a default circle at the origin, so it
  // asks to be left out (and said not drawn).
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;

  // GEOMARKPOSITIONSIZE: the radius when above zero, half of it the label margin.
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;

 protected:
  explicit OdDbGeoPositionMarker(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbGeoPositionMarkerPtr = OdSmartPtr<OdDbGeoPositionMarker>;
