// The run-time class of lights a view may be handed (OdGsView::setAppearanceData): the legacy
// render module's lights derive from it. It carries no data of its own.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGsLight : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsLight);
};
