// The viewport's reach to the UCS records, visual styles and its sun, attached to its class at
// the start of this library.
#include "db/objects/views/OdDbViewportLinkedObjects.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportLinkedObjectsPE.h"
#include "gi/traits/OdGiVisualStyle.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
OdInt32 intTrait(const OdDbVisualStyle& style, OdGiVisualStyleProperties::Property property) {
  return style.trait(property)->asInt();
}

class ViewportLinkedObjects : public OdDbViewportLinkedObjectsPE {
 public:
  // The three outputs are written only when the id leads to a UCS record. On false they keep what
  // the caller put in them, so defaults can be set before the call.
  bool ucsOfRecord(const OdDbObjectId& ucsRecordId, OdGePoint3d& origin, OdGeVector3d& xAxis,
                   OdGeVector3d& yAxis) const override {
    OdDbObjectPtr object;
    if (ucsRecordId.isNull() || ucsRecordId.tryOpenReferenced(object) != eOk) return false;
    auto* record = dynamic_cast<OdDbUCSTableRecord*>(object.get());
    if (!record) return false;
    const auto* fields =
        static_cast<const OdDbUCSTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
    origin = fields->m_origin;
    xAxis = fields->m_xAxis;
    yAxis = fields->m_yAxis;
    return true;
  }

  bool isWireframeVisualStyle(const OdDbObjectId& visualStyleId) const override {
    OdDbObjectPtr object;
    if (visualStyleId.isNull() || visualStyleId.tryOpenReferenced(object) != eOk) return false;
    const auto* style = dynamic_cast<const OdDbVisualStyle*>(object.get());
    if (!style) return false;
    const OdInt32 type = style->styleType();
    // These two types settle the answer without a look at the traits. Any other type needs both
    // trait values: lighting mode 0 with edge model 1 is true, lighting mode 0 with edge model 2
    // is false.
    if (type == 4 || type == 5) return true;
    return intTrait(*style, OdGiVisualStyleProperties::kFaceLightingMode) == 0 &&
           intTrait(*style, OdGiVisualStyleProperties::kEdgeModel) == 1;
  }

  void convertSunForSaveVersion(OdDbObject* sun, int format, int version) const override {
    // A null pointer fails the cast just as an object of another class does, and both are left
    // alone.
    if (!dynamic_cast<OdDbSun*>(sun)) return;
    static_cast<OdDbSunImpl*>(OdDbObjectImpl::getImpl(sun))->convertForSaveVersion(sun, format, version);
  }
};

// One object without state serves all viewports. It is static because the class description holds
// its address from attach to detach.
OdStaticRxObject<ViewportLinkedObjects> g_viewportLinkedObjects;
}  // namespace

void odDbAttachViewportLinkedObjects() {
  OdDbViewport::desc()->addX(OdDbViewportLinkedObjectsPE::desc(), &g_viewportLinkedObjects);
}

void odDbDetachViewportLinkedObjects() {
  // At shutdown either class may already be unregistered, which leaves its description null, so
  // both are tested before use.
  if (OdDbViewport::desc() && OdDbViewportLinkedObjectsPE::desc())
    OdDbViewport::desc()->delX(OdDbViewportLinkedObjectsPE::desc());
}
