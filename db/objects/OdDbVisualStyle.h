// OdDbVisualStyle: a named visual style ("ACAD_VISUALSTYLE" dictionary): a description, a
// style type and 58 numbered properties, each a value of a fixed kind with an operation code.
// Only the data and its file fields so far; drawing with it comes later.
#pragma once

#include <array>
#include <variant>
#include "db/core/OdCmColor.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

// The kind of each property's value (the numbers are the variant kinds: 1 bool, 2 int32,
// 3 double, 4 colour, 5 string).
enum class OdDbVisualStylePropKind { kBool = 1, kInt = 2, kDouble = 3, kColor = 4, kString = 5 };

struct OdDbVisualStyleProp {
  std::variant<bool, OdInt32, double, OdCmColor, OdString> value;
  OdInt16 operation = 1;
};

class OdDbVisualStyleImpl : public OdDbObjectImpl {
 public:
  static constexpr int kPropertyCount = 58;
  static OdDbVisualStylePropKind kindOf(int property);

  OdDbVisualStyleImpl();

  OdString m_description;
  OdInt32 m_type = 10;
  bool m_internalUseOnly = false;
  double m_legacyReal = 0.0;
  OdInt16 m_listRevision = 3;
  OdInt32 m_edgeExtraValue = 0;
  std::array<OdDbVisualStyleProp, kPropertyCount> m_props;
};

class OdDbVisualStyle : public OdDbObject, public OdDbVisualStyleKind {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVisualStyle);

  OdString description() const;
  OdInt32 type() const;
  OdInt32 visualStyleType() const override { return type(); }
  bool isInternalUseOnly() const;
  // The property's value and operation; OdError_InvalidIndex above 57.
  OdDbVisualStyleProp trait(int property) const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbVisualStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbVisualStylePtr = OdSmartPtr<OdDbVisualStyle>;
