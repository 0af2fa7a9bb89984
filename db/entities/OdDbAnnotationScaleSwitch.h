// OdDbAnnotationScaleSwitch: makes an annotation scale the database's current one for a scope
// (while a representation of that scale is rebuilt, say) and the one that was current again when
// the scope is left, also through an exception.
#pragma once

#include "platform/kernel/OdRxObject.h"

class OdDbDatabase;

class OdDbAnnotationScaleSwitch {
 public:
  // `scale` must be an annotation scale (OdError_NotThatKindOfClass otherwise, nothing changed).
  OdDbAnnotationScaleSwitch(OdDbDatabase* db, OdRxObject* scale);
  ~OdDbAnnotationScaleSwitch();
  OdDbAnnotationScaleSwitch(const OdDbAnnotationScaleSwitch&) = delete;
  OdDbAnnotationScaleSwitch& operator=(const OdDbAnnotationScaleSwitch&) = delete;

 private:
  OdDbDatabase* m_db;
  OdRxObjectPtr m_remembered;
};
