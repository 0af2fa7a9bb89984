// The records the header's setters ask about (OdDbHeaderRecordsPE of the core): multileader
// styles, viewport entities and paper layouts are this library's.
#include "db/symboltables/OdDbHeaderRecords.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

class HeaderRecords : public OdDbHeaderRecordsPE {
 public:
  bool mleaderStyleScale(const OdDbObject* object, bool& annotative,
                         double& overallScale) override {
    const auto* style = dynamic_cast<const OdDbMLeaderStyle*>(object);
    if (!style) return false;
    annotative = style->fetchAnnotative();
    overallScale = style->fetchScale();
    return true;
  }

  bool storeViewportAnnotationScale(OdDbObject* object, OdRxObject* scale) override {
    auto* viewport = dynamic_cast<OdDbViewport*>(object);
    if (!viewport) return false;
    // What the viewport makes of it is not the setter's answer.
    viewport->setAnnotationScale(dynamic_cast<const OdDbAnnotationScale*>(scale));
    return true;
  }

  OdDbObjectId currentViewportOfLayout(const OdDbObject* object) override {
    const auto* layout = dynamic_cast<const OdDbLayout*>(object);
    return layout ? layout->currentViewportId() : OdDbObjectId();
  }
};

OdStaticRxObject<HeaderRecords> g_headerRecords;

}  // namespace

void odDbAttachHeaderRecords() {
  OdDbDatabase::desc()->addX(OdDbHeaderRecordsPE::desc(), &g_headerRecords);
}

void odDbDetachHeaderRecords() {
  if (OdDbDatabase::desc() && OdDbHeaderRecordsPE::desc())
    OdDbDatabase::desc()->delX(OdDbHeaderRecordsPE::desc());
}
