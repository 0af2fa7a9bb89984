/*
 * Copies plot settings between objects of possibly different classes: values are read through the
 * extension found on the source and written through this object's own setters.
 */
#include "db/core/OdDbAbstractPlotData.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAbstractPlotData, OdRxObject)

void OdDbAbstractPlotData::copyPlotData(OdRxObject* target, const OdRxObject* source) const {
  if (!source) odThrowNotThatKindOfClass(nullptr, OdDbAbstractPlotData::desc());
  const OdRxObjectPtr found(source->queryX(OdDbAbstractPlotData::desc()), kOdRxObjAttach);
  const auto* from = dynamic_cast<const OdDbAbstractPlotData*>(found.get());
  // Both kind checks come before the first setter, so a source without plot data leaves the target
  // untouched.
  if (!from) odThrowNotThatKindOfClass(source->isA(), OdDbAbstractPlotData::desc());
  if (from->isStandardScale(source))
    setStandardScaleType(target, from->standardScaleType(source));
  else
    setCustomScale(target, from->customScale(source));
  setPlotStyleSheet(target, from->plotStyleSheet(source));
  // Mode and id go together, since mode 4 takes its style from the id.
  setShadePlotModeAndId(target, from->shadePlotMode(source), from->shadePlotId(source));
  setPlotHidden(target, from->plotHidden(source));
  setPlotTransparency(target, from->plotTransparency(source));
}
