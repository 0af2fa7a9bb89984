// The viewport data of named views: the shared view data's lighting values, and the UCS saved
// with the view as their UCS per viewport. Attached to the named view's class when the object
// classes start.
#pragma once

#include "db/symboltables/viewports/OdDbAbstractViewportDataForAbstractViewTabRec.h"

class OdDbAbstractViewportDataForDbViewTabRec
    : public OdDbAbstractViewportDataForAbstractViewTabRec {
 public:
  bool isUcsSavedWithViewport(const OdRxObject* view) const override;
  // Clearing forgets the saved UCS; a named view saves one only when its UCS is set.
  void setUcsSavedWithViewport(OdRxObject* view, bool on) const override;
};

void odDbAttachViewRecordViewportData();
void odDbDetachViewRecordViewportData();
