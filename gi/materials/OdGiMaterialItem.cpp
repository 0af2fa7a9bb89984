/*
 * Implements the per-material store of a rendering device. The plain item holds the diffuse entry,
 * the cached object and the key; the render item forwards all of these to an inner plain item and
 * holds the other channels in its own array. Both replace entries through recreateEntry, and
 * outside code gets the two classes only through createObject on their abstract bases.
 */
#include "gi/materials/OdGiMaterialItem.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// A new empty entry through the registered class; the slot is emptied first, so that it stays
// empty when the class is missing or makes another kind of object.
OdGiMaterialTextureEntryPtr recreateEntry(OdGiMaterialTextureEntryPtr& slot) {
  slot = nullptr;
  OdGiMaterialTextureEntryPtr made = OdGiMaterialTextureEntry::createObject();
  slot = made;
  // The slot and the caller share one object, so what the caller loads into it is seen by later
  // readers of the slot.
  return made;
}

class OdGiMaterialItemImpl : public OdGiMaterialItem {
 public:
  OdGiMaterialTextureEntryPtr diffuseEntry() const override { return m_diffuse; }
  OdGiMaterialTextureEntryPtr diffuseEntry() override { return m_diffuse; }
  OdGiMaterialTextureEntryPtr createDiffuseEntry() override { return recreateEntry(m_diffuse); }
  void removeDiffuseEntry() override { m_diffuse = nullptr; }
  bool hasDiffuseEntry() const override { return m_diffuse.get() != nullptr; }
  OdRxObjectPtr cachedData() const override { return m_cached; }
  // Held by smart pointer: setting another object, or null, gives up the item's hold on the former
  // one.
  void setCachedData(OdRxObject* data) override { m_cached = data; }
  OdUInt32 materialKey() const override { return m_key; }
  void setMaterialKey(OdUInt32 key) override { m_key = key; }
  bool materialKeyDiffers(OdUInt32 key) const override { return key != m_key; }

 private:
  OdGiMaterialTextureEntryPtr m_diffuse;
  OdRxObjectPtr m_cached;
  // A fresh item already has key 0, so materialKeyDiffers(0) answers false before any key was set.
  OdUInt32 m_key = 0;
};

class OdGiMaterialRenderItemImpl : public OdGiMaterialRenderItem {
 public:
  // The inner item comes from the class registry, so OdGiMaterialItem must be registered before a
  // render item is made; the forwarding methods all rely on m_inner.
  OdGiMaterialRenderItemImpl() : m_inner(OdGiMaterialItem::createObject()) {}
  OdGiMaterialTextureEntryPtr diffuseEntry() const override {
    // The cast picks the const overload of the inner item.
    return static_cast<const OdGiMaterialItem&>(*m_inner).diffuseEntry();
  }
  OdGiMaterialTextureEntryPtr diffuseEntry() override { return m_inner->diffuseEntry(); }
  OdGiMaterialTextureEntryPtr createDiffuseEntry() override {
    return m_inner->createDiffuseEntry();
  }
  void removeDiffuseEntry() override { m_inner->removeDiffuseEntry(); }
  bool hasDiffuseEntry() const override { return m_inner->hasDiffuseEntry(); }
  OdRxObjectPtr cachedData() const override { return m_inner->cachedData(); }
  void setCachedData(OdRxObject* data) override { m_inner->setCachedData(data); }
  OdUInt32 materialKey() const override { return m_inner->materialKey(); }
  void setMaterialKey(OdUInt32 key) override { m_inner->setMaterialKey(key); }
  bool materialKeyDiffers(OdUInt32 key) const override { return m_inner->materialKeyDiffers(key); }

  OdGiMaterialTextureEntryPtr channelEntry(Channel channel) const override { return slot(channel); }
  OdGiMaterialTextureEntryPtr createChannelEntry(Channel channel) override {
    // slot checks the channel first, so a bad channel throws before any entry is dropped.
    return recreateEntry(slot(channel));
  }
  void removeChannelEntry(Channel channel) override { slot(channel) = nullptr; }
  bool hasChannelEntry(Channel channel) const override { return slot(channel).get() != nullptr; }

 private:
  const OdGiMaterialTextureEntryPtr& slot(Channel channel) const {
    // Checked because an enum can carry any cast integer; kChannelCount itself is refused too. All
    // channel methods pass through slot, so even hasChannelEntry throws on a bad channel instead
    // of answering false.
    if (channel < 0 || channel >= kChannelCount) throw OdError(eInvalidIndex);
    return m_channels[channel];
  }
  OdGiMaterialTextureEntryPtr& slot(Channel channel) {
    if (channel < 0 || channel >= kChannelCount) throw OdError(eInvalidIndex);
    return m_channels[channel];
  }

  OdGiMaterialItemPtr m_inner;
  // Diffuse has no place here: index 0 is kSpecular.
  OdGiMaterialTextureEntryPtr m_channels[kChannelCount];
};

}  // namespace

// These name the class that createObject makes for each abstract type. They must stay in this
// file, as the implementations are in an unnamed namespace.
ODRX_CONS_DEFINE_MEMBERS(OdGiMaterialItem, OdRxObject, OdGiMaterialItemImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiMaterialRenderItem, OdGiMaterialItem, OdGiMaterialRenderItemImpl)
