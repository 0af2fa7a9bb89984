#include "db/symboltables/viewports/OdDbViewportSettingsData.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

template <class Object>
const Object& asSettingsObject(const OdRxObject* object) {
  const auto* typed = dynamic_cast<const Object*>(object);
  if (!typed) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, Object::desc());
  return *typed;
}

template <class Object>
Object& asSettingsObject(OdRxObject* object) {
  auto* typed = dynamic_cast<Object*>(object);
  if (!typed) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, Object::desc());
  return *typed;
}

class ViewportEntitySettings : public OdDbAbstractViewportData {
  static const OdDbViewport& entity(const OdRxObject* o) {
    return asSettingsObject<OdDbViewport>(o);
  }
  template <class Store>
  static void store(OdRxObject* o, Store&& set) {
    OdDbViewport& viewport = asSettingsObject<OdDbViewport>(o);
    OdDbViewWriteScope scope(&viewport);
    set(viewport);
  }

 public:
  OdUInt16 circleZoomPercent(const OdRxObject* o) const override { return entity(o).circleSides(); }
  void setCircleSides(OdRxObject* o, OdUInt16 v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setCircleSides(v); });
  }
  bool isUcsSavedWithViewport(const OdRxObject* o) const override {
    return entity(o).isUcsSavedWithViewport();
  }
  void setUcsSavedWithViewport(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setUcsPerViewport(v); });
  }
  bool isUcsFollowModeOn(const OdRxObject* o) const override {
    return entity(o).isUcsFollowModeOn();
  }
  void setUcsFollowModeOn(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setUcsFollowModeOn(v); });
  }
  bool isGridOn(const OdRxObject* o) const override { return entity(o).isGridOn(); }
  void setGridOn(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridOn(v); });
  }
  OdGeVector2d gridIncrement(const OdRxObject* o) const override {
    return entity(o).gridIncrement();
  }
  void setGridIncrement(OdRxObject* o, const OdGeVector2d& v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridIncrement(v); });
  }
  bool isGridBoundToLimits(const OdRxObject* o) const override {
    return entity(o).isGridBoundToLimits();
  }
  void setGridBoundToLimits(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridBoundToLimits(v); });
  }
  bool isGridAdaptive(const OdRxObject* o) const override { return entity(o).isGridAdaptive(); }
  void setGridAdaptive(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridAdaptive(v); });
  }
  bool isGridSubdivisionRestricted(const OdRxObject* o) const override {
    return entity(o).isGridSubdivisionRestricted();
  }
  void setGridSubdivisionRestricted(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridSubdivisionRestricted(v); });
  }
  bool isGridFollow(const OdRxObject* o) const override { return entity(o).isGridFollow(); }
  void setGridFollow(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridFollow(v); });
  }
  OdUInt16 gridMajor(const OdRxObject* o) const override { return entity(o).gridMajor(); }
  void setGridMajor(OdRxObject* o, OdUInt16 v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setGridMajor(v); });
  }
  bool isUcsIconVisible(const OdRxObject* o) const override { return entity(o).isUcsIconVisible(); }
  void setUcsIconVisible(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setUcsIconVisible(v); });
  }
  bool isUcsIconAtOrigin(const OdRxObject* o) const override {
    return entity(o).isUcsIconAtOriginOn();
  }
  void setUcsIconAtOrigin(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setUcsIconAtOriginOn(v); });
  }
  bool isSnapOn(const OdRxObject* o) const override { return entity(o).isSnapOn(); }
  void setSnapOn(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapOn(v); });
  }
  bool isIsometricSnapOn(const OdRxObject* o) const override { return entity(o).isSnapIsometric(); }
  void setIsometricSnapOn(OdRxObject* o, bool v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapIsometric(v); });
  }
  double snapAngle(const OdRxObject* o) const override { return entity(o).snapAngle(); }
  void setSnapAngle(OdRxObject* o, double v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapAngle(v); });
  }
  OdGePoint2d snapBase(const OdRxObject* o) const override { return entity(o).snapBasePoint(); }
  void setSnapBase(OdRxObject* o, const OdGePoint2d& v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapBasePoint(v); });
  }
  OdGeVector2d snapIncrement(const OdRxObject* o) const override {
    return entity(o).snapIncrement();
  }
  void setSnapIncrement(OdRxObject* o, const OdGeVector2d& v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapIncrement(v); });
  }
  OdUInt16 snapIsoPair(const OdRxObject* o) const override { return entity(o).snapIsoPair(); }
  void setSnapIsoPair(OdRxObject* o, OdUInt16 v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setSnapIsoPair(v); });
  }
  double brightness(const OdRxObject* o) const override { return entity(o).brightness(); }
  void setBrightness(OdRxObject* o, double v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setBrightness(v); });
  }
  double contrast(const OdRxObject* o) const override { return entity(o).contrast(); }
  void setContrast(OdRxObject* o, double v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setContrast(v); });
  }
  OdUInt8 renderMode(const OdRxObject* o) const override { return entity(o).renderMode(); }
  OdCmColor ambientLightColor(const OdRxObject* o) const override {
    return entity(o).ambientLightColor();
  }
  void setAmbientLightColor(OdRxObject* o, const OdCmColor& v) const override {
    store(o, [&](OdDbViewport& vp) { vp.setAmbientLightColor(v); });
  }
  OdRxObject* attachedView(const OdRxObject* o) const override {
    return entity(o).attachedGsView();
  }
  void attachView(OdRxObject* o, OdRxObject* view) const override {
    asSettingsObject<OdDbViewport>(o).setAttachedGsView(dynamic_cast<OdGsView*>(view));
  }
};

class ViewportRecordSettings : public OdDbAbstractViewportData {
  using Record = OdDbViewportTableRecord;
  static const Record& record(const OdRxObject* o) { return asSettingsObject<Record>(o); }
  static Record& record(OdRxObject* o) { return asSettingsObject<Record>(o); }
  static const OdDbViewportTableRecordImpl& fields(const OdRxObject* o) {
    const Record& r = record(o);
    r.assertReadEnabled();
    return *OdDbViewportTableRecordImpl::getImpl(&r);
  }
  static OdDbViewportTableRecordImpl& fields(OdRxObject* o) {
    Record& r = record(o);
    OdDbObject::assertWriteAndRecordUndo(&r);
    return *OdDbViewportTableRecordImpl::getImpl(&r);
  }

 public:
  OdUInt16 circleZoomPercent(const OdRxObject* o) const override {
    return record(o).circleZoomPercentValue();
  }
  void setCircleSides(OdRxObject* o, OdUInt16 v) const override {
    record(o).setCircleZoomPercentValue(v);
  }
  bool isUcsSavedWithViewport(const OdRxObject* o) const override {
    return record(o).ucsPerViewportValue();
  }
  void setUcsSavedWithViewport(OdRxObject* o, bool v) const override {
    record(o).setUcsPerViewportValue(v);
  }
  bool isUcsFollowModeOn(const OdRxObject* o) const override { return record(o).ucsFollowValue(); }
  void setUcsFollowModeOn(OdRxObject* o, bool v) const override { record(o).setUcsFollowValue(v); }
  bool isGridOn(const OdRxObject* o) const override { return record(o).gridOnValue(); }
  void setGridOn(OdRxObject* o, bool v) const override { record(o).setGridOnValue(v); }
  OdGeVector2d gridIncrement(const OdRxObject* o) const override {
    return record(o).gridSpacingValue();
  }
  void setGridIncrement(OdRxObject* o, const OdGeVector2d& v) const override {
    record(o).setGridSpacingValue(v);
  }
  bool isGridBoundToLimits(const OdRxObject* o) const override {
    return record(o).gridBoundToLimitsValue();
  }
  void setGridBoundToLimits(OdRxObject* o, bool v) const override {
    record(o).setGridBoundToLimitsValue(v);
  }
  bool isGridAdaptive(const OdRxObject* o) const override { return record(o).adaptiveGridValue(); }
  void setGridAdaptive(OdRxObject* o, bool v) const override { record(o).setAdaptiveGridValue(v); }
  bool isGridSubdivisionRestricted(const OdRxObject* o) const override {
    return record(o).gridSubdivisionRestrictedValue();
  }
  void setGridSubdivisionRestricted(OdRxObject* o, bool v) const override {
    record(o).setGridSubdivisionRestrictedValue(v);
  }
  bool isGridFollow(const OdRxObject* o) const override { return record(o).gridFollowValue(); }
  void setGridFollow(OdRxObject* o, bool v) const override { record(o).setGridFollowValue(v); }
  OdUInt16 gridMajor(const OdRxObject* o) const override { return record(o).gridMajorValue(); }
  void setGridMajor(OdRxObject* o, OdUInt16 v) const override { record(o).setGridMajorValue(v); }
  bool isUcsIconVisible(const OdRxObject* o) const override { return record(o).ucsIconOnValue(); }
  void setUcsIconVisible(OdRxObject* o, bool v) const override { record(o).setUcsIconOnValue(v); }
  bool isUcsIconAtOrigin(const OdRxObject* o) const override {
    return record(o).ucsIconAtOriginValue();
  }
  void setUcsIconAtOrigin(OdRxObject* o, bool v) const override {
    record(o).setUcsIconAtOriginValue(v);
  }
  bool isSnapOn(const OdRxObject* o) const override { return record(o).snapOnValue(); }
  void setSnapOn(OdRxObject* o, bool v) const override { record(o).setSnapOnValue(v); }
  bool isIsometricSnapOn(const OdRxObject* o) const override {
    return record(o).isometricSnapValue();
  }
  void setIsometricSnapOn(OdRxObject* o, bool v) const override {
    record(o).setIsometricSnapValue(v);
  }
  double snapAngle(const OdRxObject* o) const override { return record(o).snapAngleValue(); }
  void setSnapAngle(OdRxObject* o, double v) const override { record(o).setSnapAngleValue(v); }
  OdGePoint2d snapBase(const OdRxObject* o) const override { return record(o).snapBaseValue(); }
  void setSnapBase(OdRxObject* o, const OdGePoint2d& v) const override {
    record(o).setSnapBaseValue(v);
  }
  OdGeVector2d snapIncrement(const OdRxObject* o) const override {
    return record(o).snapSpacingValue();
  }
  void setSnapIncrement(OdRxObject* o, const OdGeVector2d& v) const override {
    record(o).setSnapSpacingValue(v);
  }
  OdUInt16 snapIsoPair(const OdRxObject* o) const override { return record(o).snapIsoPairValue(); }
  void setSnapIsoPair(OdRxObject* o, OdUInt16 v) const override {
    record(o).setSnapIsoPairValue(v);
  }
  // The lighting values of the record's view data, each stored with the record opened for
  // write for the call when it is open for read only.
  double brightness(const OdRxObject* o) const override { return fields(o).m_brightness; }
  void setBrightness(OdRxObject* o, double v) const override {
    withWrite(o, [&](OdRxObject* r) { fields(r).m_brightness = v; });
  }
  double contrast(const OdRxObject* o) const override { return fields(o).m_contrast; }
  void setContrast(OdRxObject* o, double v) const override {
    withWrite(o, [&](OdRxObject* r) { fields(r).m_contrast = v; });
  }
  OdUInt8 renderMode(const OdRxObject* o) const override { return fields(o).m_renderMode; }
  OdCmColor ambientLightColor(const OdRxObject* o) const override {
    return fields(o).m_ambientColor;
  }
  void setAmbientLightColor(OdRxObject* o, const OdCmColor& v) const override {
    withWrite(o, [&](OdRxObject* r) { fields(r).m_ambientColor = v; });
  }
  OdRxObject* attachedView(const OdRxObject* o) const override {
    return record(o).attachedGsView();
  }
  void attachView(OdRxObject* o, OdRxObject* view) const override {
    record(o).setAttachedGsView(view);
  }

 private:
  template <class Store>
  static void withWrite(OdRxObject* o, Store&& set) {
    OdDbViewWriteScope scope(&record(o));
    set(o);
  }
};

OdStaticRxObject<ViewportEntitySettings> g_viewportEntitySettings;
OdStaticRxObject<ViewportRecordSettings> g_viewportRecordSettings;

}  // namespace

void odDbAttachViewportSettingsData() {
  if (!OdDbAbstractViewportData::desc()) return;
  if (OdDbViewportTableRecord::desc())
    OdDbViewportTableRecord::desc()->addX(OdDbAbstractViewportData::desc(),
                                          &g_viewportRecordSettings);
  if (OdDbViewport::desc())
    OdDbViewport::desc()->addX(OdDbAbstractViewportData::desc(), &g_viewportEntitySettings);
}

void odDbDetachViewportSettingsData() {
  if (!OdDbAbstractViewportData::desc()) return;
  if (OdDbViewportTableRecord::desc())
    OdDbViewportTableRecord::desc()->delX(OdDbAbstractViewportData::desc());
  if (OdDbViewport::desc()) OdDbViewport::desc()->delX(OdDbAbstractViewportData::desc());
}
