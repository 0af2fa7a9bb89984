// OdDbLayerTableRecord: a layer. The state the drawing code asks before it draws what lies on a
// layer (frozen, off, locked, plottable), its properties (colour, lineweight, linetype,
// material, plot style) and the per-viewport overrides kept in its extension dictionary.
#pragma once

#include <memory>
#include "db/core/values/OdCmColor.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/kernel/OdResult.h"

class OdDbLayerTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // Bits of the record flags.
  static constexpr OdUInt16 kFrozenBit = 1;
  static constexpr OdUInt16 kFrozenInNewViewportsBit = 2;
  static constexpr OdUInt16 kLockedBit = 4;
  // Bits of the override cache.
  static constexpr OdUInt8 kOverridesComputed = 1;
  static constexpr OdUInt8 kHasOverrides = 2;

  static OdDbLayerTableRecordImpl* getImpl(const OdDbObject* layer) {
    return static_cast<OdDbLayerTableRecordImpl*>(OdDbObjectImpl::getImpl(layer));
  }

  // Layer "0" keeps its name (5 "Invalid input"); otherwise the base's rules.
  void setNameAndIndex(const OdString& name) override;

  // The lazily resolved ids (stored once resolved).
  OdDbObjectId resolvedLinetypeId();
  OdDbObjectId resolvedMaterialId();
  OdDbObjectId resolvedPlotStyleNameId();
  // The transparency word: the cached one, else the "AcCmTransparency" extended data.
  OdUInt32 transparencyWord(const OdDbObject* layer);
  bool isPlottableForOutput() const {
    return m_plottable != 0 && m_name.iCompare(u"Defpoints") != 0;
  }

  // File-format helpers (layer file fields).
  void auditLayer(OdDbObject* layer, OdDbAuditInfo* auditInfo);
  void convertForSave(OdDbObject* layer, int format, int version);
  void convertAfterLoad(OdDbObject* layer, int format, int version) override;

  OdDbObjectId m_plotStyleNameId;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_materialId;
  OdCmColor m_color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByACI);
  std::shared_ptr<const OdUInt32> m_transparencyCache;
  OdDbObjectId m_extraHardPointerId;  // kept only for the file round trip
  OdUInt8 m_lineweightIndex = 31;     // default lineweight
  OdUInt8 m_overrideCache = 0;
  OdUInt8 m_plottable = 1;
  OdUInt8 m_off = 0;
  OdUInt8 m_flagByte = 1;  // in use

  OdDbLayerTableRecordImpl() { m_color.setColorIndex(7); }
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
class OdGiDrawableTraits;
class OdGiSubEntityTraits;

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
  // A record byte answered as stored (the in-use flag).
  OdUInt8 furtherFlag() const;
  bool isInUse() const { return furtherFlag() != 0; }
  void setIsFrozen(bool frozen);
  bool isVPDFLT() const;
  void setVPDFLT(bool frozenInNewViewports);
  // The name begins with "*".
  bool isHidden() const;
  bool isLayerZero() const;

  // ---- properties ----
  // The colour word (method byte and index).
  OdUInt32 colorWord() const;
  void setColorIndex(OdInt16 index);
  OdCmColor color() const;
  void setColor(const OdCmColor& color);
  // Stores the lineweight's index (an unknown value becomes the default).
  void setLineweight(int lineweight);
  // The colour index (no check); negated when asked and the layer is off, as the drawing code
  // marks off layers.
  OdInt16 signedColorIndex(bool negateWhenOff) const;
  // The lineweight (see odDbLineweightOfIndex).
  int lineweight() const;
  void setLineweightIndex(OdUInt8 index);
  // The linetype; a null one becomes the database's "Continuous", which the record then keeps.
  OdDbObjectId linetypeObjectId() const;
  void setLinetypeObjectId(const OdDbObjectId& id);
  OdDbObjectId linetypeId() const { return linetypeObjectId(); }
  // A record outside a database adopts the linetype's database.
  void setLinetypeId(const OdDbObjectId& id) { setLinetypeObjectId(id); }
  // The material; a null one becomes the database's "Global" material, which is then kept.
  OdDbObjectId materialId() const;
  void setMaterialId(const OdDbObjectId& id);

  // ---- plot style ----
  // Null is resolved to the default entry of the plot style name dictionary.
  OdDbObjectId plotStyleNameId() const;
  void setPlotStyleName(const OdDbObjectId& id);
  void setPlotStyleNameId(const OdDbObjectId& id) { setPlotStyleName(id); }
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

  // The effective value for a viewport entity: its override when one is stored for it
  // (`found` true), else the layer's own value (`found` false).
  OdCmColor colorForViewport(const OdDbObjectId& viewportId, bool* found = nullptr) const;
  OdDbObjectId linetypeIdForViewport(const OdDbObjectId& viewportId, bool* found = nullptr) const;
  int lineweightForViewport(const OdDbObjectId& viewportId, bool* found = nullptr) const;
  OdDbObjectId plotStyleNameIdForViewport(const OdDbObjectId& viewportId,
                                          bool* found = nullptr) const;
  OdString plotStyleNameForViewport(const OdDbObjectId& viewportId, bool* found = nullptr) const;
  OdUInt32 transparencyForViewport(const OdDbObjectId& viewportId, bool* found = nullptr) const;
  // Whether any of the five override xrecords has an entry for the viewport.
  bool hasOverridesForViewport(const OdDbObjectId& viewportId) const;
  // Removes the viewport's entries from all five xrecords (an xrecord left empty is erased).
  void removeViewportOverrides(const OdDbObjectId& viewportId);

  // ---- description and transparency ----
  // The second 1000 group of the "AcAecLayerStandard" extended data.
  OdString description() const;
  // 122 for a layer outside a database that has no description yet.
  void setDescription(const OdString& text);
  // The raw transparency word (method byte and alpha); 0 when none is stored.
  OdUInt32 transparency() const;
  void setTransparency(OdUInt32 transparency);

  // ---- drawing ----
  // Hands colour, plot style (by id), linetype, lineweight, material and transparency to the
  // traits' layer part and answers the state bits (0x8000 layer "0", 0x10000 frozen, 0x20000
  // off, 0x40000 plottable, 0x80000 locked); 0 when the traits have no layer part.
  OdUInt32 setAttributesForDraw(OdGiDrawableTraits* traits) const;
  // True when there is nothing viewport-dependent to add (no override xrecord). The answer is
  // cached until removeViewportOverrides.
  bool drawInWorld() const;
  // The viewport's effective traits onto the sub-entity traits.
  void applyViewportTraits(OdGiSubEntityTraits* traits, const OdDbObjectId& viewportId) const;

  // The drawable protocol: traits and state bits, world draw (true without overrides), and the
  // viewport's effective traits.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override {
    return setAttributesForDraw(traits);
  }
  bool drawInWorldImpl(OdGiWorldDraw* /*worldDraw*/) const override { return drawInWorld(); }
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  // Layer "0" and the current layer (CLAYER) answer 116.
  OdResult eraseHook(bool erasing) override;

  // ---- file fields ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbLayerTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;
