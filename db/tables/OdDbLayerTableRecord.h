// OdDbLayerTableRecord: a layer. The state the drawing code asks before it draws what lies on a
// layer (frozen, off, locked, plottable), its properties (colour, lineweight, linetype,
// material, plot style) and the per-viewport overrides kept in its extension dictionary.
#pragma once

#include <memory>

#include "db/core/OdDbXrecord.h"
#include "db/tables/OdDbSymbolTableRecord.h"
#include "platform/kernel/OdResult.h"

class OdDbLayerTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // Bits of the record flags.
  static constexpr OdUInt16 kFrozenBit = 1;
  static constexpr OdUInt16 kLockedBit = 4;

  OdDbObjectId m_plotStyleNameId;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_materialId;
  OdUInt32 m_color = 0xC3000007;   // colour index 7
  OdUInt8 m_lineweightIndex = 31;  // default lineweight
  OdUInt8 m_plottable = 1;
  OdUInt8 m_off = 0;
  OdUInt8 m_flagByte = 1;
};

// Names of the per-viewport override xrecords and the tags that open their entries.
namespace OdDbLayerOverride {
inline constexpr const OdChar* kColorXrecord = u"ADSK_XREC_LAYER_COLOR_OVR";
inline constexpr const OdChar* kLinetypeXrecord = u"ADSK_XREC_LAYER_LINETYPE_OVR";
inline constexpr const OdChar* kLineweightXrecord = u"ADSK_XREC_LAYER_LINEWT_OVR";
inline constexpr const OdChar* kPlotStyleXrecord = u"ADSK_XREC_LAYER_PLOTSTYLE_OVR";
inline constexpr const OdChar* kAlphaXrecord = u"ADSK_XREC_LAYER_ALPHA_OVR";
inline constexpr const OdChar* kColorTag = u"{ADSK_LYR_COLOR_OVERRIDE";
inline constexpr const OdChar* kLinetypeTag = u"{ADSK_LYR_LINETYPE_OVERRIDE";
inline constexpr const OdChar* kLineweightTag = u"{ADSK_LYR_LINEWT_OVERRIDE";
inline constexpr const OdChar* kPlotStyleTag = u"{ADSK_LYR_PLOTSTYLE_OVERRIDE";
inline constexpr const OdChar* kAlphaTag = u"{ADSK_LYR_ALPHA_OVERRIDE";
}  // namespace OdDbLayerOverride

// The lineweight of a stored lineweight index: hundredths of a millimetre, or -1 by layer, -2 by
// block, -3 default; an index above 31 answers -1.
int odDbLineweightOfIndex(unsigned index);

class OdDbFiler;

// Colour repair of a layer read from a file: an index outside 1..255 becomes 7. Under an audit
// (the filer carries audit information) the repair is one error found and fixed; otherwise the
// host services get a warning naming the layer.
void odDbRepairLayerColorIndex(OdInt16& index, OdDbFiler* filer, const OdDbObject* layer);

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);

  // ---- state (read / write checks) ----
  bool isFrozen() const;
  bool isOff() const;
  void setIsOff(bool off);
  bool isLocked() const;
  void setIsLocked(bool locked);
  // Cleared plot flag, and the layer "Defpoints" (any letter case), are never plotted.
  bool isPlottable() const;
  void setIsPlottable(bool plottable);
  // Frozen or off: nothing on the layer is drawn.
  bool isHiddenForDrawing() const { return isFrozen() || isOff(); }
  // A record byte answered as stored.
  OdUInt8 furtherFlag() const;

  // ---- properties ----
  // The colour word (method byte and index).
  OdUInt32 colorWord() const;
  void setColorIndex(OdInt16 index);
  // The colour index (no check); negated when asked and the layer is off, as the drawing code
  // marks off layers.
  OdInt16 signedColorIndex(bool negateWhenOff) const;
  // The lineweight (see odDbLineweightOfIndex).
  int lineweight() const;
  void setLineweightIndex(OdUInt8 index);
  // The linetype; a null one becomes the database's "Continuous", which the record then keeps.
  OdDbObjectId linetypeObjectId() const;
  void setLinetypeObjectId(const OdDbObjectId& id);
  // The material; a null one becomes the database's "Global" material, which is then kept.
  OdDbObjectId materialId() const;
  void setMaterialId(const OdDbObjectId& id);

  // ---- plot style ----
  OdDbObjectId plotStyleNameId() const;
  void setPlotStyleName(const OdDbObjectId& id);
  // The name of the plot style entry the layer refers to (empty when there is none).
  OdString plotStyleName() const;
  // Looks the name up in the plot style name dictionary (an entry is made when missing) and
  // refers to it: 122 without database, 2 without the dictionary, else 0.
  OdResult setPlotStyleName(const OdString& name);

  // ---- per-viewport overrides ----
  // The override entry of a viewport in the xrecord `xrecordName` of the extension dictionary:
  // an iterator on the first value item after the entry's tag (group 102, exact text) and the
  // viewport's id (group 335); null when there is none.
  std::unique_ptr<OdDbXrecordIteratorEx> viewportOverride(const OdDbObjectId& viewportId,
                                                          const OdString& xrecordName,
                                                          const OdString& tag) const;
  // The colour item of the viewport's colour override (group 62 index or 420 true colour as
  // stored), or null when the viewport has none.
  OdResBufPtr viewportColorOverride(const OdDbObjectId& viewportId) const;

 protected:
  explicit OdDbLayerTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;
