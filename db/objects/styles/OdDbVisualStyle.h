// OdDbVisualStyle: a named visual style ("ACAD_VISUALSTYLE" dictionary): a description, an
// internal-use flag and a graphics visual style holding the type and the 58 numbered properties,
// each a value of a fixed kind with an operation code. Views get the style through its traits.
#pragma once

#include <array>
#include <optional>
#include "db/core/values/OdCmColor.h"
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/traits/OdGiVisualStyleImpl.h"

class OdDbVisualStyleMorpher;

class OdDbVisualStyleImpl : public OdDbObjectImpl {
 public:
  static constexpr int kPropertyCount = OdGiVisualStyleProperties::kPropertyCount;

  OdDbVisualStyleImpl();
  ~OdDbVisualStyleImpl() override;

  static OdDbVisualStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbVisualStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }

  // The file's colour of a colour property, names included; the stored word alone once the
  // value was changed since the file gave the names.
  OdCmColor fileColor(int property) const;
  void storeFileColor(int property, const OdCmColor& color);

  // Before a save to `version`: erased when the drawing does not need it (an unused custom
  // style under a "*" key, or any style in a file before AC1015 without round-trip saving);
  // marked and given the newer properties in "ACAD_XREC_ROUNDTRIP" for older files.
  void convertForSaveVersion(OdDbObject* style, int format, int version, bool saveRoundTrip);
  // After a read: the version mark goes, a 2D wireframe style gets its newer switches, and the
  // round-trip xrecord's values come back (the xrecord goes once every item was understood).
  // No picture asks for them, so the read leaves the step until the style is first opened
  // (`finishStepLeftForFirstOpen`, from the open hook) and notes the style in the database,
  // whose finishStepsLeftForFirstOpen opens every style left.
  void convertAfterLoad(OdDbObject* style, int format, int version) override;
  bool leavesExtDictStepForFirstOpen(OdDbObject* style, int format, int version) override;
  // The step the read left, then the extension dictionaries' step it passed by, if it did.
  void finishStepLeftForFirstOpen(OdDbObject* style);
  bool stepLeftForFirstOpen() const { return m_stepLeft.has_value(); }
  // The step itself: run at once for a style outside a database.
  void restoreAfterLoad(OdDbObject* style, int format, int version);

  OdStaticRxObject<OdGiVisualStyleImpl> m_style;
  mutable OdSmartPtr<OdDbVisualStyleMorpher> m_morpher;
  OdString m_description;
  bool m_internalUseOnly = false;
  double m_legacyReal = 0.0;
  OdInt16 m_listRevision = 3;

 private:
  // Colour and book names as the file gave them, kept with the colour word they came with.
  struct NamedColor {
    OdUInt32 word = 0;
    OdString colorName;
    OdString bookName;
  };
  std::array<NamedColor, kPropertyCount> m_names;
  // The format and version of a read's step left for the first open, and of the extension
  // dictionaries' step passed by.
  struct ReadStep {
    int format = 0;
    int version = 0;
  };
  std::optional<ReadStep> m_stepLeft;
  std::optional<ReadStep> m_extDictStepLeft;
};

class OdDbVisualStyle : public OdDbObject, public OdDbVisualStyleKind {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVisualStyle);
  using Property = OdGiVisualStyleProperties::Property;
  using Operation = OdGiVisualStyleProperties::Operation;

  OdString description() const;
  void setDescription(const OdString& description);
  OdInt32 styleType() const;
  OdInt32 visualStyleType() const override { return styleType(); }
  // Applies the type's values to every property and operation first (a type without values
  // changes nothing), then stores the type.
  void setStyleType(OdInt32 type);
  bool isInternalUseOnly() const;
  void setInternalUseOnly(bool internalUseOnly);

  const OdGiFaceStyle& faceStyle() const;
  void setFaceStyle(const OdGiFaceStyle& style);
  const OdGiEdgeStyle& edgeStyle() const;
  void setEdgeStyle(const OdGiEdgeStyle& style);
  const OdGiDisplayStyle& displayStyle() const;
  void setDisplayStyle(const OdGiDisplayStyle& style);

  // OdError 5 "Invalid input" for a number outside 0-57 or a property of another kind; the
  // stored values stay as they were.
  void setTraitInt(Property property, OdInt32 value, Operation op = Operation::kSet);
  void setTraitDouble(Property property, double value, Operation op = Operation::kSet);
  // Also 5 for an absent colour.
  void setTraitColor(Property property, const OdCmColor* color, Operation op = Operation::kSet);
  // Sets or clears the masked bits of flag properties 3, 8, 14, 25 and 27, keeping the
  // operation; 5 for any other property.
  void setTraitFlag(Property property, OdUInt32 mask, bool enable = true);
  // A new variant with the value (a new, empty one for a number outside 0-57, when `op` is not
  // filled).
  OdGiVariantPtr trait(Property property, Operation* op = nullptr) const;
  // The stored style, read-checked.
  const OdGiVisualStyle& giVisualStyle() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbVisualStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  // Finishes the read's step the style left for its first open.
  OdResult openHook(OdDb::OpenMode mode) override;
  // Visual style traits get the style as a view sees it (OdDbVisualStyleMorpher).
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
};
using OdDbVisualStylePtr = OdSmartPtr<OdDbVisualStyle>;
