// OdDbEntity: the base of every drawable database object; OdDbCurve: the base of the curves.
// Every getter runs the read check, every setter the write check (with undo recording); a setter
// that fails leaves the entity unchanged.
#pragma once

#include "db/core/OdCmColor.h"
#include "db/core/OdDbEntityImpl.h"
#include "db/core/OdDbObject.h"
#include "platform/kernel/OdResult.h"

class OdDbEntity : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntity);

  // A null layer reads as the database's layer "0" (stored back when it is the entity's own
  // database); null without database.
  OdDbObjectId layerId() const;
  OdString layerName() const;
  // Write check, then moves the entity to the layer. Layers whose name starts with "*" are kept
  // out of reach: moving to or from one raises 448 "Hidden Layer not allowed".
  void setLayer(const OdDbObjectId& layerId);
  // As setLayer, but answers 448 instead of throwing, and lets hidden layers through when asked.
  // An entity without database adopts the layer's database.
  OdResult setLayerId(const OdDbObjectId& layerId, bool propagate = true, bool allowHidden = false);
  // A null linetype reads as the database's ByLayer linetype.
  OdDbObjectId linetypeId() const;
  void setLinetypeId(const OdDbObjectId& linetypeId, bool propagate = true);
  double linetypeScale() const;
  // No range check: the audit repairs a negative scale.
  void setLinetypeScale(double scale, bool propagate = true);

  // The colour word (method byte and index; by layer: 0xC0000100).
  OdUInt32 colorWord() const;
  // The colour index: 256 by layer, 0 by block, else 1..255.
  OdUInt16 colorIndex() const;
  OdCmEntityColor entityColor() const;
  // The full colour (names included when a colour object is referenced).
  OdCmColor color() const;
  // The colour's word, validated (a bad word throws 5 and changes nothing); drops any colour
  // object reference.
  void setColor(const OdCmColor& color, bool propagate = true);
  // 0 by block, 256 by layer, 257 none, else 1..255; above 257 throws 5 "Invalid input".
  void setColorIndex(OdUInt16 index, bool propagate = true);
  // A colour object (OdDbColor); the colour word becomes its colour. The id is checked before
  // anything is stored: a null id only clears the reference.
  void setColorId(const OdDbObjectId& colorId, bool propagate = true);
  OdDbObjectId colorId() const;

  // The transparency word, stored unchanged (top byte the method; 0 by layer).
  OdUInt32 transparency() const;
  void setTransparency(OdUInt32 transparency, bool propagate = true);

  // -1 by layer, -2 by block, -3 default, else hundredths of a millimetre.
  int lineWeight() const;
  int lineweight() const { return lineWeight(); }
  // A value that is not a lineweight throws 5 "Invalid input" and changes nothing.
  void setLineweight(int lineweight, bool propagate = true);

  // 0 by layer, 1 by block, 2 dictionary default, 3 by id (the id comes back through `id`).
  OdInt8 plotStyleNameType(OdDbObjectId* id = nullptr) const;
  // Stores the type, and the id only for type 3; any type outside 0..3 answers 5.
  OdResult setPlotStyleNameType(OdInt8 type, const OdDbObjectId& id = OdDbObjectId(), bool propagate = true);

  // A null material reads, by the material kind, as nothing (no database) or stays null.
  OdDbObjectId materialId() const;
  // A non-null id sets the kind "by id", a null one "ByLayer".
  void setMaterialId(const OdDbObjectId& materialId, bool propagate = true);
  OdUInt8 materialKind() const;

  // Index 0 is drawn; 1 and 2 travel only in DWG. An index above 2 answers 28 "Invalid index".
  OdDbObjectId visualStyleId(unsigned index = 0) const;
  OdResult setVisualStyleId(const OdDbObjectId& id, unsigned index = 0, bool propagate = true);

  // 0 visible, 1 invisible.
  int visibility() const;
  void setVisibility(int visibility, bool propagate = true);
  bool castsShadows() const;
  void setCastsShadows(bool casts);
  bool receivesShadows() const;
  void setReceivesShadows(bool receives);

  // Copies the common properties of another entity (read check on it); the plot style is marked
  // set.
  void setPropertiesFrom(const OdDbEntity* other, bool propagate = true);

 protected:
  explicit OdDbEntity(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;

class OdDbCurve : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCurve);

 protected:
  explicit OdDbCurve(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
