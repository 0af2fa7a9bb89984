// OdDbMText: multiline text. Only its location, size and contents so far.
#pragma once

#include <vector>

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbMTextImpl : public OdDbEntityImpl {
 public:
  OdDbMTextImpl() { setContextDataSet(); }

  OdGePoint3d m_location;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_height = 0.0;
  double m_width = 0.0;
  OdString m_contents;
  OdDbObjectId m_styleId;
  // The laid-out fragments of the last layout; emptied whenever the text moves or changes.
  std::vector<OdRxObjectPtr> m_cachedLayout;
};

class OdDbMText : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMText);

 protected:
  explicit OdDbMText(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
