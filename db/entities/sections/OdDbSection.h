// OdDbSection ("AcDbSection", DXF "SECTIONOBJECT"): a section line through the model, closed
// by a back line into a boundary (state 2) and extruded between a top and a bottom height into
// a volume (state 4). It draws its lines in every view and translucent indicator faces in
// shaded viewports; it owns its OdDbSectionSettings. What a live section cuts is cut by the
// section geometry manager of the modeler entities.
#pragma once

#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbSectionSettings;

class OdDbSectionImpl : public OdDbEntityImpl {
 public:
  enum State : OdInt32 { kPlane = 1, kBoundary = 2, kVolume = 4 };

  // The vertices that are read as the section line: the stored count, never past the list.
  int sectionLineCount() const;
  // The derived plane normal: vertical direction x the unit first segment, or zero.
  OdGeVector3d normal() const;
  OdGeVector3d viewingDirection() const;
  // Appends the two back-line vertices when the state asks for them and the list has none.
  void buildBackLineIfMissing();
  // The checks and the point clean-up of createFromVertices; 5 refuses and stores nothing.
  OdResult setVertices(const std::vector<OdGePoint3d>& points);

  // "IsSlice" and "ThicknessDepth" in the extended data of a save, and back after a load.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  void restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit, int version) override;

  OdInt32 m_state = kPlane;
  bool m_liveSectionEnabled = false;
  bool m_viewingDirectionFollowsNormal = true;
  OdString m_name;
  OdGeVector3d m_verticalDirection;
  double m_topHeight = 5.0;
  double m_bottomHeight = 5.0;
  OdInt16 m_indicatorTransparency = 70;
  OdCmColor m_indicatorFillColor = indexColor(9);
  // Kept as a file gives it; readers take min(this, vertices) where they must.
  OdInt32 m_sectionLineVertexCount = 0;
  std::vector<OdGePoint3d> m_vertices;
  OdDbObjectId m_settingsId;
  // A settings object the section holds itself, answering before `m_settingsId` (a section
  // made outside a drawing, or a copy that cuts in place of its original).
  OdDbObjectPtr m_heldSettings;
  // Carried only in extended data.
  bool m_isSlice = false;
  double m_thicknessDepth = 0.0;

 private:
  static OdCmColor indexColor(OdInt16 index) {
    OdCmColor color;
    color.setColorIndex(index);
    return color;
  }
};

class OdDbSection : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSection);

  // A new section through the registered class with the points and the vertical direction
  // applied; their refusals are not reported.
  static OdSmartPtr<OdDbSection> createFromVertices(const std::vector<OdGePoint3d>& points,
                                                    const OdGeVector3d& verticalDirection);

  OdInt32 stateValue() const;
  void setState(OdInt32 state);
  bool isLiveSectionEnabled() const;
  void enableLiveSection(bool enable);
  OdString name() const;
  void setName(const OdString& name);
  OdGeVector3d verticalDirection() const;
  OdResult setVerticalDirection(const OdGeVector3d& direction);
  double topHeight() const;
  OdResult setTopHeight(double height);
  double bottomHeight() const;
  OdResult setBottomHeight(double height);
  OdInt16 indicatorTransparency() const;
  void setIndicatorTransparency(OdInt16 percent);
  OdCmColor indicatorFillColor() const;
  void setIndicatorFillColor(const OdCmColor& color);
  bool viewingDirectionFollowsNormal() const;
  void setViewingDirectionFollowsNormal(bool follows);

  // The section line's vertices in plane state, every vertex otherwise.
  int vertexCount() const;
  OdResult vertexAt(int index, OdGePoint3d& point) const;
  void getVertices(std::vector<OdGePoint3d>& points) const;
  OdResult setVertices(const std::vector<OdGePoint3d>& points);
  OdGeVector3d normal() const;
  OdGeVector3d viewingDirection() const;

  // The settings object, created and owned on first demand when the section is in a drawing.
  OdDbObjectId getSettingsId();
  // The settings object's id as stored, null when none was made yet; never makes one.
  OdDbObjectId settingsIdIfAny() const;
  // The held settings object when there is one (attachSettings), else the stored one opened.
  OdSmartPtr<OdDbSectionSettings> getSettings(OdDb::OpenMode mode);
  // Holds `settings` in place of any held before (null releases it); one outside a drawing
  // takes the section's database. The stored id is kept.
  void attachSettings(OdDbSectionSettings* settings);
  // The held settings object, else the stored one opened for read, else null; never makes one.
  OdSmartPtr<OdDbSectionSettings> settingsObject() const;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  void closeHook() override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;

 protected:
  explicit OdDbSection(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSectionImpl* sectionImpl() const {
    return static_cast<OdDbSectionImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbSectionPtr = OdSmartPtr<OdDbSection>;
