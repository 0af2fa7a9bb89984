/*
 * Keeps the mapper entries that place a material's maps on an object, one per material channel.
 * The plain item holds the diffuse entry and remembers the entity mapper, key and object matrix it
 * was last set from, so that a caller can ask through isSameMapping whether setting it again is
 * needed. The render item wraps a plain item for diffuse and adds entries for the other channels,
 * passing each later change of matrix, extents or input to both. An entry exists only while the
 * material has a map for its channel, so a null entry is an ordinary state throughout.
 */
#include "gi/materials/OdGiMapperItem.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// How a channel's entry takes its mapper: with or without the entity's own mapper and the
// object matrix.
struct MappingForm {
  // Null means that the mapping is set without this part. Both pointers are borrowed and are
  // followed only while setChannel runs.
  const OdGiMapperRecord* entityMapper = nullptr;
  const OdGeMatrix3d* objectMatrix = nullptr;
};

// Sets channel `channel`'s entry from the material's map of that channel: made when the channel
// flag is set and the slot is empty, dropped when the flag is clear.
void setChannel(OdGiMapperItemEntryPtr& slot, int channel, const OdGiMaterialChannelMaps& traits,
                const MappingForm& form) {
  if (!traits.hasChannel(channel)) {
    slot = nullptr;
    return;
  }
  const OdGiMapperRecord material = odGiMapperOf(traits.maps[channel]);
  // An entry already in the slot is reused, so a pointer handed out earlier by diffuseEntry() sees
  // the new mapping too.
  if (slot.isNull()) slot = OdGiMapperItemEntry::createObject();
  // The case with both parts has to be tested first: either of the single tests would accept it as
  // well and leave the other part out.
  if (form.entityMapper && form.objectMatrix)
    slot->setMapperInheritedWithObject(*form.entityMapper, material, *form.objectMatrix);
  else if (form.entityMapper)
    slot->setMapperInherited(*form.entityMapper, material);
  else if (form.objectMatrix)
    slot->setMapperWithObject(material, *form.objectMatrix);
  else
    slot->setMapper(material);
  // The transforms are worked out only now, when the entry has its mapper and object matrix.
  slot->updateTransforms();
}

bool matricesEqual(const OdGeMatrix3d& a, const OdGeMatrix3d& b) { return a.isEqualTo(b); }

// Serves the diffuse channel alone. The entry does the mapping, while the remembered fields only
// answer comparisons and are never used to rebuild the entry.
class OdGiMapperItemImpl : public OdGiMapperItem {
 public:
  void copyFrom(const OdRxObject* source) override {
    OdGiMapperItemPtr other = OdGiMapperItem::cast(source);
    if (other.isNull()) throw OdError(eNotApplicable);
    const auto& that = static_cast<const OdGiMapperItemImpl&>(*other);
    // Copying onto itself must stop here, since the next line drops the very entry that would be
    // copied.
    if (&that == this) return;
    m_entry = nullptr;
    if (that.m_entry.get()) {
      // The copy gets an entry of its own, so later changes to one item's transforms do not show
      // in the other.
      m_entry = OdGiMapperItemEntry::createObject();
      m_entry->copyFrom(that.m_entry);
    }
    m_hasEntityMapper = that.m_hasEntityMapper;
    m_entityMapper = that.m_entityMapper;
    m_key = that.m_key;
    m_objectMatrix = that.m_objectMatrix;
  }

  // The setDiffuseMapping forms change the entry but not the remembered inputs, so isSameMapping
  // goes on answering for the last setMapping call.
  void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    setChannel(m_entry, 0, traits, {&entityMapper, &objectMatrix});
  }
  void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits) override {
    setChannel(m_entry, 0, traits, {&entityMapper, nullptr});
  }
  void setDiffuseMapping(const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    setChannel(m_entry, 0, traits, {nullptr, &objectMatrix});
  }
  void setDiffuseMapping(const OdGiMaterialChannelMaps& traits) override {
    setChannel(m_entry, 0, traits, {});
  }
  // Shares the entry instead of copying it, and gives null while the material has no diffuse map
  // or nothing has been set yet.
  OdGiMapperItemEntryPtr diffuseEntry() const override { return m_entry; }
  OdGiMapperItemEntryPtr diffuseEntry() override { return m_entry; }

  void setMapping(const OdGiMapperRecord& entityMapper, const OdGiMaterialChannelMaps& traits,
                  const OdGeMatrix3d& objectMatrix, OdUInt32 key) override {
    setDiffuseMapping(entityMapper, traits, objectMatrix);
    // Remembered last, so that if setting the entry throws, the item does not claim to hold the
    // new key.
    remember(&entityMapper, key, objectMatrix);
  }
  void setMapping(const OdGiMapperRecord& entityMapper, const OdGiMaterialChannelMaps& traits,
                  OdUInt32 key) override {
    setDiffuseMapping(entityMapper, traits);
    // With no object matrix given, the identity is remembered, and a later comparison that passes
    // a matrix is made against that.
    remember(&entityMapper, key, OdGeMatrix3d());
  }
  void setMapping(const OdGiMaterialChannelMaps& traits, const OdGeMatrix3d& objectMatrix,
                  OdUInt32 key) override {
    setDiffuseMapping(traits, objectMatrix);
    remember(nullptr, key, objectMatrix);
  }
  void setMapping(const OdGiMaterialChannelMaps& traits, OdUInt32 key) override {
    setDiffuseMapping(traits);
    remember(nullptr, key, OdGeMatrix3d());
  }

  // Does nothing unless the entry follows the model, and then the remembered matrix stays as it
  // was too. With `update` false the entry's transforms are not recomputed here, which lets a
  // caller make several changes and recompute once with the last.
  void setModelObjectMatrix(const OdGeMatrix3d& matrix, bool update) override {
    if (m_entry.isNull() || !m_entry->isModelAutoTransform()) return;
    m_entry->setObjectTransform(matrix);
    if (update) m_entry->updateTransforms();
    m_objectMatrix = matrix;
  }
  void setObjectExtents(const OdGeExtents3d& extents, bool update) override {
    if (m_entry.isNull() || !m_entry->isObjectAutoTransform()) return;
    m_entry->setObjectTransformFromExtents(extents);
    if (update) m_entry->updateTransforms();
    // The entry derives the matrix from the extents, so it is read back from there to keep
    // objectMatrixEquals in step with what the entry uses.
    m_objectMatrix = m_entry->objectTransform();
  }
  void setObjectPoints(OdUInt32 count, const OdGePoint3d* points, bool update) override {
    if (m_entry.isNull() || !m_entry->isObjectAutoTransform()) return;
    m_entry->setObjectTransformFromPoints(count, points);
    if (update) m_entry->updateTransforms();
    m_objectMatrix = m_entry->objectTransform();
  }
  // The counterpart of setModelObjectMatrix for entries in object mode; each of the two ignores an
  // entry that is not in its own mode.
  void setObjectMatrix(const OdGeMatrix3d& matrix, bool update) override {
    if (m_entry.isNull() || !m_entry->isObjectAutoTransform()) return;
    m_entry->setObjectTransform(matrix);
    if (update) m_entry->updateTransforms();
    m_objectMatrix = matrix;
  }
  // Applies whatever the automatic mode is. The model transform is not remembered, so it plays no
  // part in isSameMapping.
  void setModelTransform(const OdGeMatrix3d& matrix, bool update) override {
    if (m_entry.isNull()) return;
    m_entry->setModelTransform(matrix);
    if (update) m_entry->updateTransforms();
  }
  bool objectMatrixEquals(const OdGeMatrix3d& matrix) const override {
    return matricesEqual(m_objectMatrix, matrix);
  }
  bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key,
                     const OdGeMatrix3d& objectMatrix) const override {
    return sameEntityMapper(entityMapper) && key == m_key && objectMatrixEquals(objectMatrix);
  }
  bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key) const override {
    return sameEntityMapper(entityMapper) && key == m_key;
  }
  // The forms without a mapper parameter do not look at the entity mapper at all; passing null to
  // the forms above asks that none was used.
  bool isSameMapping(OdUInt32 key, const OdGeMatrix3d& objectMatrix) const override {
    return key == m_key && objectMatrixEquals(objectMatrix);
  }
  bool isSameMapping(OdUInt32 key) const override { return key == m_key; }
  bool setFromTwoMappers() const override {
    // No entry counts as true, so that an unmapped diffuse channel does not spoil the render
    // item's answer for its other channels.
    return m_entry.isNull() || m_entry->setFromTwoMappers();
  }
  bool isObjectAutoTransform() const override {
    return m_entry.get() && m_entry->isObjectAutoTransform();
  }
  bool isModelAutoTransform() const override {
    return m_entry.get() && m_entry->isModelAutoTransform();
  }
  bool needsObjectData() const override { return m_entry.get() && m_entry->needsObjectData(); }
  bool isGeometryRelative() const override {
    return m_entry.get() && m_entry->isGeometryRelative();
  }
  void setInputOrigin(const OdGePoint3d& origin) override {
    // The query is false for a null entry, so past this test the entry exists.
    if (isGeometryRelative()) m_entry->setInputOrigin(origin);
  }
  void setInputOriginFromPoints(OdUInt32 count, const OdGePoint3d* points) override {
    if (isGeometryRelative()) m_entry->setInputOriginFromPoints(count, points);
  }
  void setInputTransform(const OdGeMatrix3d& matrix, bool onlyGeometryRelative) override {
    // With `onlyGeometryRelative` false the matrix goes to the entry whatever its kind; with true,
    // only to a geometry relative one.
    if (m_entry.isNull() || (onlyGeometryRelative && !m_entry->isGeometryRelative())) return;
    m_entry->setInputTransform(matrix);
  }

 private:
  void remember(const OdGiMapperRecord* entityMapper, OdUInt32 key,
                const OdGeMatrix3d& objectMatrix) {
    m_hasEntityMapper = entityMapper != nullptr;
    // Without an entity mapper the old record stays behind, so m_entityMapper means something only
    // while m_hasEntityMapper is set.
    if (entityMapper) m_entityMapper = *entityMapper;
    m_key = key;
    m_objectMatrix = objectMatrix;
  }
  // Compares records by value, so an equal mapper at another address matches. Null matches only a
  // mapping that was set without an entity mapper.
  bool sameEntityMapper(const OdGiMapperRecord* entityMapper) const {
    if (!m_hasEntityMapper) return entityMapper == nullptr;
    return entityMapper && *entityMapper == m_entityMapper;
  }

  OdGiMapperItemEntryPtr m_entry;
  bool m_hasEntityMapper = false;
  OdGiMapperRecord m_entityMapper;
  OdUInt32 m_key = 0;
  // Starts as the identity, is replaced by each setMapping, and then follows the object matrix
  // changes that the entry accepts.
  OdGeMatrix3d m_objectMatrix;
};

// Delegates diffuse and the remembered inputs to the inner item. As setMapping gives the same
// mapper, key and matrix to all channels, the inner item's memory answers isSameMapping for the
// whole set.
class OdGiMapperRenderItemImpl : public OdGiMapperRenderItem {
 public:
  OdGiMapperRenderItemImpl() : m_inner(OdGiMapperItem::createObject()) {}

  // Reaches only the inner item, so the entries of the other channels keep their mapping.
  void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    m_inner->setDiffuseMapping(entityMapper, traits, objectMatrix);
  }
  void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits) override {
    m_inner->setDiffuseMapping(entityMapper, traits);
  }
  void setDiffuseMapping(const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    m_inner->setDiffuseMapping(traits, objectMatrix);
  }
  void setDiffuseMapping(const OdGiMaterialChannelMaps& traits) override {
    m_inner->setDiffuseMapping(traits);
  }
  OdGiMapperItemEntryPtr diffuseEntry() const override {
    // The cast selects the const overload of diffuseEntry() on the inner item.
    return static_cast<const OdGiMapperItem&>(*m_inner).diffuseEntry();
  }
  OdGiMapperItemEntryPtr diffuseEntry() override { return m_inner->diffuseEntry(); }

  void setMapping(const OdGiMapperRecord& entityMapper, const OdGiMaterialChannelMaps& traits,
                  const OdGeMatrix3d& objectMatrix, OdUInt32 key) override {
    m_inner->setMapping(entityMapper, traits, objectMatrix, key);
    // The other channels take the same mapper and matrix as diffuse; those the material has no map
    // for lose their entries.
    setChannels(traits, {&entityMapper, &objectMatrix});
  }
  void setMapping(const OdGiMapperRecord& entityMapper, const OdGiMaterialChannelMaps& traits,
                  OdUInt32 key) override {
    m_inner->setMapping(entityMapper, traits, key);
    setChannels(traits, {&entityMapper, nullptr});
  }
  void setMapping(const OdGiMaterialChannelMaps& traits, const OdGeMatrix3d& objectMatrix,
                  OdUInt32 key) override {
    m_inner->setMapping(traits, objectMatrix, key);
    setChannels(traits, {nullptr, &objectMatrix});
  }
  void setMapping(const OdGiMaterialChannelMaps& traits, OdUInt32 key) override {
    m_inner->setMapping(traits, key);
    setChannels(traits, {});
  }

  void setModelObjectMatrix(const OdGeMatrix3d& matrix, bool update) override {
    m_inner->setModelObjectMatrix(matrix, update);
    // Each entry is tested by its own mode, because the channels' mappers may differ: one may
    // follow the model while another does not.
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (!e.isModelAutoTransform()) return;
      e.setObjectTransform(matrix);
      if (update) e.updateTransforms();
    });
  }
  void setObjectExtents(const OdGeExtents3d& extents, bool update) override {
    m_inner->setObjectExtents(extents, update);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (!e.isObjectAutoTransform()) return;
      // Every entry in object mode derives its matrix from the extents itself; nothing is passed
      // on from the inner item's result.
      e.setObjectTransformFromExtents(extents);
      if (update) e.updateTransforms();
    });
  }
  void setObjectPoints(OdUInt32 count, const OdGePoint3d* points, bool update) override {
    m_inner->setObjectPoints(count, points, update);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (!e.isObjectAutoTransform()) return;
      e.setObjectTransformFromPoints(count, points);
      if (update) e.updateTransforms();
    });
  }
  void setObjectMatrix(const OdGeMatrix3d& matrix, bool update) override {
    m_inner->setObjectMatrix(matrix, update);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (!e.isObjectAutoTransform()) return;
      e.setObjectTransform(matrix);
      if (update) e.updateTransforms();
    });
  }
  void setModelTransform(const OdGeMatrix3d& matrix, bool update) override {
    m_inner->setModelTransform(matrix, update);
    // No mode test here, as in the inner item: every entry present takes the model transform.
    forEachEntry([&](OdGiMapperItemEntry& e) {
      e.setModelTransform(matrix);
      if (update) e.updateTransforms();
    });
  }
  bool objectMatrixEquals(const OdGeMatrix3d& matrix) const override {
    return m_inner->objectMatrixEquals(matrix);
  }
  bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key,
                     const OdGeMatrix3d& objectMatrix) const override {
    return m_inner->isSameMapping(entityMapper, key, objectMatrix);
  }
  bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key) const override {
    return m_inner->isSameMapping(entityMapper, key);
  }
  bool isSameMapping(OdUInt32 key, const OdGeMatrix3d& objectMatrix) const override {
    return m_inner->isSameMapping(key, objectMatrix);
  }
  bool isSameMapping(OdUInt32 key) const override { return m_inner->isSameMapping(key); }
  // True only if the inner item and each entry present say so. Channels without an entry do not
  // count, so an item with no entries at all gives true.
  bool setFromTwoMappers() const override {
    bool all = m_inner->setFromTwoMappers();
    forEachEntry([&](OdGiMapperItemEntry& e) { all = all && e.setFromTwoMappers(); });
    return all;
  }
  bool isObjectAutoTransform() const override {
    return any(m_inner->isObjectAutoTransform(), &OdGiMapperItemEntry::isObjectAutoTransform);
  }
  bool isModelAutoTransform() const override {
    return any(m_inner->isModelAutoTransform(), &OdGiMapperItemEntry::isModelAutoTransform);
  }
  bool needsObjectData() const override {
    return any(m_inner->needsObjectData(), &OdGiMapperItemEntry::needsObjectData);
  }
  bool isGeometryRelative() const override {
    return any(m_inner->isGeometryRelative(), &OdGiMapperItemEntry::isGeometryRelative);
  }
  void setInputOrigin(const OdGePoint3d& origin) override {
    m_inner->setInputOrigin(origin);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (e.isGeometryRelative()) e.setInputOrigin(origin);
    });
  }
  void setInputOriginFromPoints(OdUInt32 count, const OdGePoint3d* points) override {
    m_inner->setInputOriginFromPoints(count, points);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (e.isGeometryRelative()) e.setInputOriginFromPoints(count, points);
    });
  }
  void setInputTransform(const OdGeMatrix3d& matrix, bool onlyGeometryRelative) override {
    m_inner->setInputTransform(matrix, onlyGeometryRelative);
    forEachEntry([&](OdGiMapperItemEntry& e) {
      if (!onlyGeometryRelative || e.isGeometryRelative()) e.setInputTransform(matrix);
    });
  }

  // Sets one channel alone and leaves the inner item's remembered key, mapper and matrix
  // untouched. The index moves up by one because place 0 among the material's maps is diffuse,
  // which the inner item holds: channel 0 here reads maps[1].
  void setChannelMapping(Channel channel, const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    setChannel(slot(channel), channel + 1, traits, {&entityMapper, &objectMatrix});
  }
  void setChannelMapping(Channel channel, const OdGiMapperRecord& entityMapper,
                         const OdGiMaterialChannelMaps& traits) override {
    setChannel(slot(channel), channel + 1, traits, {&entityMapper, nullptr});
  }
  void setChannelMapping(Channel channel, const OdGiMaterialChannelMaps& traits,
                         const OdGeMatrix3d& objectMatrix) override {
    setChannel(slot(channel), channel + 1, traits, {nullptr, &objectMatrix});
  }
  void setChannelMapping(Channel channel, const OdGiMaterialChannelMaps& traits) override {
    setChannel(slot(channel), channel + 1, traits, {});
  }
  // Null for a valid channel that has no map; an index out of range throws instead.
  OdGiMapperItemEntryPtr channelMapperEntry(Channel channel) const override {
    if (channel < 0 || channel >= Channel::kChannelCount) throw OdError(eInvalidIndex);
    return m_channels[channel];
  }

 private:
  // Returns the slot by reference so that setChannel can fill or empty it in place. The range
  // check runs before any entry is touched.
  OdGiMapperItemEntryPtr& slot(Channel channel) {
    if (channel < 0 || channel >= Channel::kChannelCount) throw OdError(eInvalidIndex);
    return m_channels[channel];
  }
  void setChannels(const OdGiMaterialChannelMaps& traits, const MappingForm& form) {
    for (int c = 0; c < Channel::kChannelCount; ++c) setChannel(m_channels[c], c + 1, traits, form);
  }
  // Skips empty channels, so callbacks can take the entry by reference. It is const yet hands out
  // entries that can be changed, which lets the queries and the setters share it.
  template <class F>
  void forEachEntry(F each) const {
    for (const OdGiMapperItemEntryPtr& e : m_channels)
      if (e.get()) each(*e);
  }
  // Starts from the inner item's answer for diffuse. Once something is found the remaining entries
  // are still visited but no longer queried.
  bool any(bool inner, bool (OdGiMapperItemEntry::*query)() const) const {
    bool found = inner;
    forEachEntry([&](OdGiMapperItemEntry& e) { found = found || (e.*query)(); });
    return found;
  }

  OdGiMapperItemPtr m_inner;
  // Indexed by Channel, one below the material's own channel number.
  OdGiMapperItemEntryPtr m_channels[Channel::kChannelCount];
};

}  // namespace

// Ties each interface to its implementation class, so that createObject() on the interface makes
// the class above. Those classes are local to this file, which is why the definitions have to
// stand here.
ODRX_CONS_DEFINE_MEMBERS(OdGiMapperItem, OdRxObject, OdGiMapperItemImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiMapperRenderItem, OdGiMapperItem, OdGiMapperRenderItemImpl)
