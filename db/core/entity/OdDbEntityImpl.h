// The entity part of an implementation record: what every drawable object carries besides the
// object part: the common properties (layer, linetype, colour, transparency, lineweight, plot
// style, material, visual styles, visibility and shadow flags) and the marks of which of them were
// given explicitly.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbEntity;
class OdDbFiler;

// One record of an annotative entity's per-scale data: the scale it stands for and whether it is
// the default of its collection. Classes with per-scale geometry derive from it.
class OdDbObjectContextData : public OdRxObject {
 public:
  OdRxObject* scale() const { return m_scale.get(); }
  void setScale(OdRxObject* scale) { m_scale = OdRxObjectPtr(scale); }
  bool fetchIsDefault() const { return m_isDefault; }
  void storeIsDefault(bool isDefault) { m_isDefault = isDefault; }

 private:
  OdRxObjectPtr m_scale;
  bool m_isDefault = false;
};
using OdDbObjectContextDataPtr = OdSmartPtr<OdDbObjectContextData>;

// The per-annotation-scale context data of an annotative entity: collections by name (the
// annotation scales live under "ACDB_ANNOTATIONSCALES"), each in the order its records were added.
class OdDbContextDataSet {
 public:
  // Every block reference, text and dimension makes one as it is made, so a drawing read makes
  // them by the hundred thousand: from the record pool, as the records are.
  ODRX_POOLED_RECORD_ALLOCATION

  using Contexts = std::vector<OdDbObjectContextDataPtr>;

  bool isEmpty() const { return m_items.empty() && m_collections.empty(); }
  std::size_t size() const { return m_items.size(); }
  void add(OdRxObject* item) { m_items.push_back(OdRxObjectPtr(item)); }

  // The collection of that name, or null. Names are views: every draw of a text asks with a
  // literal, which then makes no string.
  const Contexts* collection(std::u16string_view name) const;
  Contexts* collection(std::u16string_view name);
  void addContext(const OdString& collectionName, OdDbObjectContextData* context);
  // The record flagged default, else the first; null for an empty or missing collection.
  OdDbObjectContextData* defaultContext(std::u16string_view collectionName) const;
  // The first record of that scale, or null.
  OdDbObjectContextData* contextForScale(std::u16string_view collectionName,
                                         const OdRxObject* scale) const;

 private:
  std::vector<OdRxObjectPtr> m_items;
  std::vector<std::pair<OdString, Contexts>> m_collections;
};

// The previous and next entity ids of an entity read from a DWG file of version AC1015 or older.
struct OdDbEntityLinks {
  OdDbObjectId previous;
  OdDbObjectId next;
};

// The entity graphics an entity carries from its file. Few entities have any, so the bytes are
// held apart and the record keeps one word for them; empty bytes hold nothing.
class OdDbEntityGraphicsData {
 public:
  OdDbEntityGraphicsData() = default;
  OdDbEntityGraphicsData& operator=(std::vector<OdUInt8> bytes) {
    if (bytes.empty())
      m_bytes.reset();
    else if (m_bytes)
      *m_bytes = std::move(bytes);
    else
      m_bytes = std::make_unique<std::vector<OdUInt8>>(std::move(bytes));
    return *this;
  }

  bool empty() const { return !m_bytes || m_bytes->empty(); }
  std::size_t size() const { return m_bytes ? m_bytes->size() : 0; }
  const OdUInt8* data() const { return m_bytes ? m_bytes->data() : nullptr; }
  const std::vector<OdUInt8>& bytes() const { return m_bytes ? *m_bytes : noBytes(); }
  // The bytes to fill in place, made on first use.
  std::vector<OdUInt8>& bytesForWrite() {
    if (!m_bytes) m_bytes = std::make_unique<std::vector<OdUInt8>>();
    return *m_bytes;
  }
  operator const std::vector<OdUInt8>&() const { return bytes(); }
  operator std::vector<OdUInt8>&() { return bytesForWrite(); }
  std::vector<OdUInt8>::const_iterator begin() const { return bytes().begin(); }
  std::vector<OdUInt8>::const_iterator end() const { return bytes().end(); }
  bool operator==(const std::vector<OdUInt8>& other) const { return bytes() == other; }

 private:
  static const std::vector<OdUInt8>& noBytes() {
    static const std::vector<OdUInt8> none;
    return none;
  }
  std::unique_ptr<std::vector<OdUInt8>> m_bytes;
};

// The entity's three visual styles (full, face, edge). Nearly every entity has none, so they are
// held apart once one is set; a null id sets nothing on an entity without any.
class OdDbEntityVisualStyles {
 public:
  static constexpr unsigned kCount = 3;
  OdDbObjectId operator[](unsigned kind) const {
    return m_ids && kind < kCount ? (*m_ids)[kind] : OdDbObjectId();
  }
  void set(unsigned kind, const OdDbObjectId& id) {
    if (kind >= kCount || (!m_ids && id.isNull())) return;
    if (!m_ids) m_ids = std::make_unique<std::array<OdDbObjectId, kCount>>();
    (*m_ids)[kind] = id;
  }
  const OdDbObjectId* begin() const { return m_ids ? m_ids->data() : noIds().data(); }
  const OdDbObjectId* end() const { return begin() + kCount; }

 private:
  static const std::array<OdDbObjectId, kCount>& noIds() {
    static const std::array<OdDbObjectId, kCount> none{};
    return none;
  }
  std::unique_ptr<std::array<OdDbObjectId, kCount>> m_ids;
};

// The name of the annotation-scale collection of an annotative entity.
inline constexpr const OdChar* kOdDbAnnotationScalesCollection = u"ACDB_ANNOTATIONSCALES";

// Colour words: the high byte is the colour method, the low 16 bits the index.
namespace OdDbColorWord {
constexpr OdUInt32 kByLayer = 0xC0000100;  // method 0xC0, index 256
constexpr OdUInt32 kByBlock = 0xC1000000;  // method 0xC1, index 0
}  // namespace OdDbColorWord

// The entity fields most entities of a drawing leave at their defaults: linetype scale, plot
// style, material
// and colour objects, visual styles, proxy graphics, the links of an older file's entity chain
// and the per-scale data. A record holds them apart, made when one is first set.
struct OdDbEntityRareFields {
  // Made for every entity that keeps per-scale data (see OdDbContextDataSet): from the pool.
  ODRX_POOLED_RECORD_ALLOCATION

  double m_linetypeScale = 1.0;
  OdDbObjectId m_plotStyleNameId;
  OdDbObjectId m_materialId;
  OdDbObjectId m_colorObjectId;
  OdDbEntityGraphicsData m_graphicsData;
  OdDbEntityVisualStyles m_visualStyleIds;
  std::unique_ptr<OdDbEntityLinks> m_links;
  std::unique_ptr<OdDbContextDataSet> m_contextData;
};

class OdDbEntityImpl : public OdDbObjectImpl {
 public:
  OdDbEntityImpl() = default;

  // The rare fields to read; a shared empty set for a record that has none.
  const OdDbEntityRareFields& entityRare() const {
    return m_entityRare ? *m_entityRare : noEntityRareFields();
  }
  // The rare fields to change, made on first use.
  OdDbEntityRareFields& entityRareForWrite() {
    if (!m_entityRare) m_entityRare = std::make_unique<OdDbEntityRareFields>();
    return *m_entityRare;
  }
  // Stores one of the rare ids; the null id into a record without rare fields makes none.
  void storeRareId(OdDbObjectId OdDbEntityRareFields::*field, const OdDbObjectId& id) {
    if (m_entityRare || !id.isNull()) entityRareForWrite().*field = id;
  }
  OdDbEntityRareFields* entityRareIfAny() const { return m_entityRare.get(); }
  // The links of an older file's entity chain, taken out of the record.
  std::unique_ptr<OdDbEntityLinks> takeLinks() {
    return m_entityRare ? std::move(m_entityRare->m_links) : nullptr;
  }
  void storeLinetypeScale(double scale) {
    if (m_entityRare || scale != 1.0) entityRareForWrite().m_linetypeScale = scale;
  }
  void storeVisualStyleId(unsigned kind, const OdDbObjectId& id) {
    if (m_entityRare || !id.isNull()) entityRareForWrite().m_visualStyleIds.set(kind, id);
  }

  static OdDbEntityImpl* getImpl(const OdDbObject* entity) {
    return static_cast<OdDbEntityImpl*>(OdDbObjectImpl::getImpl(entity));
  }

  // Replaces the per-scale context data by a new, empty set.
  void setContextDataSet() {
    entityRareForWrite().m_contextData = std::make_unique<OdDbContextDataSet>();
  }
  // The per-scale context data: null for a class that keeps none (see keepsContextData) until
  // one is set; for one that keeps it, made empty when first asked for.
  OdDbContextDataSet* contextDataSet() const {
    if (OdDbContextDataSet* contexts = contextDataSetIfMade()) return contexts;
    return keepsContextData() ? makeContextDataSet() : nullptr;
  }
  // The same set to read only, without making one: a class that keeps per-scale data and has
  // none made yet answers a shared empty set. The loader and the draw ask every entity.
  const OdDbContextDataSet* contextDataSetToRead() const {
    if (const OdDbContextDataSet* contexts = contextDataSetIfMade()) return contexts;
    return keepsContextData() ? &noContextData() : nullptr;
  }
  // The per-annotation-scale records, or null when the entity keeps none. An empty set has no
  // collection, so a set not made yet is not made for the question.
  OdDbContextDataSet::Contexts* annotationScaleRecords() const {
    OdDbContextDataSet* contexts = contextDataSetIfMade();
    return contexts ? contexts->collection(kOdDbAnnotationScalesCollection) : nullptr;
  }

  // Flags bits.
  enum : OdUInt8 {
    kNoReceiveShadows = 0x01,
    kNoCastShadows = 0x02,
    kInvisible = 0x04,
    kMaterialKindMask = 0x18,  // 0 ByLayer, 1 ByBlock, 2 Global, 3 by id
    kMapperCacheValid = 0x20,
  };
  // Set-marks bits: which properties were given explicitly, so that the database's current
  // values never overwrite them.
  enum : OdUInt8 {
    kHiddenMark = 0x01,  // transient, never saved
    kLinetypeScaleSet = 0x02,
    kColorSet = 0x04,
    kTransparencySet = 0x08,
    kLineweightSet = 0x10,
    kPlotStyleSet = 0x20,
    kThicknessSet = 0x40,
    kAllReadMarks = 0x7E,  // what reading from a file marks
  };
  static constexpr OdUInt8 kLineweightIndexByLayer = 29;

  OdUInt8 materialKind() const { return OdUInt8((m_flags & kMaterialKindMask) >> 3); }
  void setMaterialKind(OdUInt8 kind) {
    m_flags = OdUInt8((m_flags & ~kMaterialKindMask) | ((kind & 3) << 3));
  }
  void mark(OdUInt8 bits) { m_setMarks = OdUInt8(m_setMarks | bits); }
  bool isMarked(OdUInt8 bits) const { return (m_setMarks & bits) != 0; }
  // With `propagate`, a complex entity's owned entities (its container) take the same value.
  void propagateToOwned(bool propagate, const std::function<void(OdDbEntity*)>& apply);
  // What OdDbEntity::setLayerId changes once its checks passed: the layer, the database it
  // gives a record not yet in one, and (propagate) the same layer for the entities it owns.
  void takeLayer(const OdDbObjectId& layerId, bool propagate, bool allowHidden);

  // Laid out without padding: a drawing holds a record per entity, by the million. The colour
  // comes first, into the padding at the end of the object record.
  OdUInt32 m_color = OdDbColorWord::kByLayer;
  OdUInt32 m_transparency = 0;  // top byte the method; 0 = by layer
  OdUInt8 m_lineweightIndex = kLineweightIndexByLayer;
  OdInt8 m_plotStyleNameType = 0;  // 0 by layer, 1 by block, 2 dictionary default, 3 by id
  OdUInt8 m_flags = 0;
  OdUInt8 m_setMarks = 0;
  OdDbObjectId m_linetypeId;
  OdDbObjectId m_layerId;

  // ---- operations classes refine ----
  // Whether the class keeps per-scale context data (block references, texts, dimensions ...):
  // every record of it answers a set, empty until records are added. The set is made on first
  // need, not with every record read.
  virtual bool keepsContextData() const { return false; }
  // The thickness of classes that have one; the base has none.
  virtual void setThickness(double /*thickness*/) {}
  // Which of the entity's colour setters stored a new colour.
  enum class ColorSetter { kIndex, kColor, kColorObject };
  // Told after a colour setter stored the entity's new colour; `doSubentities` is the setter's
  // propagate argument. Classes that keep drawn data in the entity's colour bring it up to date.
  virtual void colorChanged(ColorSetter /*setter*/, bool /*doSubentities*/) {}
  // Told after the material setter stored the entity's new material. Classes whose parts keep
  // materials of their own give them up for the entity's.
  virtual void materialChanged() {}
  // Makes the entity take the geometry of one of its per-scale records; the base has none.
  virtual OdResult applyContextData(OdDbObject* /*entity*/, OdDbObjectContextData* /*context*/) {
    return eOk;
  }
  // Makes the entity what it is at the record's scale for good, as a per-scale copy saved for a
  // version without annotation scaling is: the record's geometry, and the lengths the drawing
  // scales by the ratio of `reference`'s scale (the default record's) to the record's. The base
  // applies the record.
  // Whether the entity is an attribute of several lines (which a save for a version without
  // annotation scaling marks in a per-scale copy).
  virtual bool isMultilineAttribute() const { return false; }
  virtual OdResult applyContextForDecomposition(OdDbObject* entity, OdDbObjectContextData* context,
                                                OdDbObjectContextData* /*reference*/) {
    return applyContextData(entity, context);
  }

  // ---- file fields ----
  // One group of the entity part of a DXF record (shared by the DXF and R12 readers); chunks of
  // group 310 are appended to `graphics`.
  void readDxfGroup(OdDbEntity* entity, OdDbDxfFiler* filer, int groupCode,
                    std::vector<OdUInt8>& graphics);
  // The linetype of that name, or ByLayer (with an audit line) when the table has none. Throws
  // 122 without database.
  void setLinetypeByNameForLoad(OdDbEntity* entity, const OdString& name, OdDbAuditInfo* auditInfo);

  // ---- annotative data ----
  bool isAnnotative(const OdDbObject* entity) const;
  // The per-scale record for the current annotation scale (or the default record), or null.
  OdDbObjectContextData* currentScaleContextData() const;
  // Leaves exactly one default record per scale; applies it when forced or when duplicates were
  // found (its result), else answers 1.
  OdResult syncDefaultContextData(OdDbObject* entity, bool force);
  void resetContextData() { setContextDataSet(); }
  // Takes an entity read from a file without annotation scaling back from its per-scale layer.
  void recomposeAnnotative(OdDbEntity* entity);

  // ---- older file versions ----
  // Before saving in `version` (format 0 DWG, else DXF): what the version cannot hold is kept as
  // "ACAD" extended data behind marker strings (only DWG above R12, and only with round-trip
  // saving on). Mutates the entity: for the save path only.
  virtual void convertForSaveVersion(OdDbObject* object, int format, int version,
                                     bool saveRoundTrip = true);
  // After reading: takes the marked values back and removes them. Damaged items are reported
  // (audit line of a recover read, else a warning) and skipped.
  virtual void restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit, int version);
  // Every entity's after-load step starts with its round-trip restore; classes with more to do
  // after a read run this first.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // True when the entity was replaced by a decomposition for the older version.
  bool convertAnnotativeForSave(OdDbObject* object, int format, int version);

 private:
  static const OdDbEntityRareFields& noEntityRareFields() {
    // Never destroyed: entities torn down by static destructors at exit still read it.
    static const OdDbEntityRareFields& none = *new OdDbEntityRareFields();
    return none;
  }
  static const OdDbContextDataSet& noContextData() {
    static const OdDbContextDataSet& none = *new OdDbContextDataSet();  // as noEntityRareFields
    return none;
  }
  OdDbContextDataSet* contextDataSetIfMade() const {
    return m_entityRare ? m_entityRare->m_contextData.get() : nullptr;
  }
  // Asking a record for its set makes it, even through a const record (the database is read
  // from one thread at a time).
  OdDbContextDataSet* makeContextDataSet() const {
    const_cast<OdDbEntityImpl*>(this)->setContextDataSet();
    return m_entityRare->m_contextData.get();
  }
  std::unique_ptr<OdDbEntityRareFields> m_entityRare;
};

// Lineweights in hundredths of a millimetre by their index in the file (-1 by layer, -2 by block,
// -3 default). An index above 31 reads as -1.
int odDbEntityLineweightOfIndex(unsigned index);
// The first index of a lineweight (index 28 counting as 0, so -1 gives 29); 255 when the value is
// not a lineweight.
OdUInt8 odDbEntityIndexOfLineweight(int lineweight);
