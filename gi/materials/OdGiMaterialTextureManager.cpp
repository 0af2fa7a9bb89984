/*
 * Keeps a plain list of texture and entry pairs and searches it from the front with the stored
 * texture's equality. File names and material maps are first turned into a texture, so lookups end
 * in findByTexture and links in linkTexture, where accepted() applies the caching mode. The
 * findOrLoad methods search first, then leave the loading to the host's extension and link what it
 * returns. The manager reads no pictures itself: without an extension, a miss gives a null entry.
 */
#include "gi/materials/OdGiMaterialTextureManager.h"
#include <vector>
#include "gi/materials/OdGiMaterialTextures.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The temporary texture a file name is looked up and linked by.
OdGiMaterialTexturePtr imageFileTexture(const OdString& fileName) {
  OdRxObjectPtr made = OdRxMembers::create(OdGiImageFileTexture::desc());
  OdGiMaterialTexturePtr texture(made);  // NotThatKindOfClass for another kind
  // This second pointer refers to the same object, so the name is set on the texture that is
  // returned.
  OdSmartPtr<OdGiImageFileTexture>(texture.get())->setSourceFileName(fileName);
  return texture;
}

bool isFileOrProcedural(const OdGiMaterialMapRecord& map) {
  return map.source == OdGiMaterialMapRecord::kFile ||
         map.source == OdGiMaterialMapRecord::kProcedural;
}

class OdGiMaterialTextureManagerImpl : public OdGiMaterialTextureManager {
 public:
  // Pairs already linked stay in the list. With caching off they are hidden from the lookups but
  // still counted, and they are found again once the mode goes back.
  void setCachingMode(int mode) override { m_mode = mode; }
  int cachingMode() const override { return m_mode; }
  void setLoaderExtension(OdGiMaterialTextureLoaderExt* extension) override {
    m_extension = extension;
  }
  OdGiMaterialTextureLoaderExtPtr loaderExtension() const override { return m_extension; }

  OdGiMaterialTextureEntryPtr findByFileName(const OdString& fileName) override {
    // Returns early to spare building a texture that accepted() would refuse anyway.
    if (m_mode == kNoCaching) return OdGiMaterialTextureEntryPtr();
    return findByTexture(imageFileTexture(fileName));
  }
  OdGiMaterialTextureEntryPtr findByTexture(const OdGiMaterialTexture* texture) override {
    if (!accepted(texture)) return OdGiMaterialTextureEntryPtr();
    for (const Link& link : m_links)
      if (link.texture->isEqualTo(texture)) return link.entry;
    return OdGiMaterialTextureEntryPtr();
  }
  OdGiMaterialTextureEntryPtr findByMaterialMap(const OdGiMaterialMapRecord& map) override {
    if (!isFileOrProcedural(map)) return OdGiMaterialTextureEntryPtr();
    // Only kAllTextures looks by the map's own texture. In kImageTextures the file name decides,
    // so a map that has a texture but no name finds nothing here.
    if (map.texture.get() && m_mode == kAllTextures) return findByTexture(map.texture);
    if (map.source == OdGiMaterialMapRecord::kFile && !map.fileName.isEmpty() &&
        m_mode != kNoCaching)
      return findByFileName(map.fileName);
    return OdGiMaterialTextureEntryPtr();
  }
  OdGiMaterialTextureEntryPtr findOrLoadByFileName(const OdGiTextureDeviceData& deviceData,
                                                   OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                   const OdString& fileName) override {
    // There is no test of the mode: with caching off the lookup misses, and the extension is still
    // asked to load.
    return findOrLoadByTexture(deviceData, w1, w2, w3, imageFileTexture(fileName));
  }
  OdGiMaterialTextureEntryPtr findOrLoadByTexture(const OdGiTextureDeviceData& deviceData,
                                                  OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                  const OdGiMaterialTexture* texture) override {
    if (OdGiMaterialTextureEntryPtr found = findByTexture(texture); found.get()) return found;
    if (m_extension.get() && m_extension->canLoadTexture(texture)) {
      OdGiMaterialTextureEntryPtr loaded =
          m_extension->loadTextureEntry(deviceData, w1, w2, w3, texture);
      // linkTexture applies the mode once more, so a texture that is not accepted is loaded and
      // returned but not kept, and the next request loads it again.
      if (loaded.get()) linkTexture(texture, loaded);
      return loaded;
    }
    return OdGiMaterialTextureEntryPtr();
  }
  OdGiMaterialTextureEntryPtr findOrLoadByMaterialMap(const OdGiTextureDeviceData& deviceData,
                                                      OdUInt32 w1, OdUInt32 w2, OdUInt32 w3,
                                                      const OdGiMaterialMapRecord& map) override {
    if (!isFileOrProcedural(map)) return OdGiMaterialTextureEntryPtr();
    // Unlike findByMaterialMap, this takes the map's texture in every mode, as a load can serve it
    // even where the cache does not.
    if (map.texture.get()) return findOrLoadByTexture(deviceData, w1, w2, w3, map.texture);
    if (map.source == OdGiMaterialMapRecord::kFile && !map.fileName.isEmpty())
      return findOrLoadByFileName(deviceData, w1, w2, w3, map.fileName);
    return OdGiMaterialTextureEntryPtr();
  }

  void linkFileName(const OdString& fileName, OdGiMaterialTextureEntry* entry) override {
    if (m_mode == kNoCaching) return;
    linkTexture(imageFileTexture(fileName), entry);
  }
  void linkTexture(const OdGiMaterialTexture* texture, OdGiMaterialTextureEntry* entry) override {
    if (!accepted(texture)) return;
    // An equal texture gets its entry replaced, not a second pair; a second one would never be
    // reached, since lookups stop at the first match. The texture stored first stays as the key.
    for (Link& link : m_links) {
      if (link.texture->isEqualTo(texture)) {
        link.entry = entry;
        return;
      }
    }
    // Holds the caller's texture object, not a clone, so changing it later changes which requests
    // it matches.
    m_links.push_back({texture, entry});
  }
  // Chooses between texture and name just as findByMaterialMap does, so that what is linked by a
  // map is found by the same map. The two have to be changed together.
  void linkMaterialMap(const OdGiMaterialMapRecord& map, OdGiMaterialTextureEntry* entry) override {
    if (isFileOrProcedural(map) && map.texture.get() && m_mode == kAllTextures)
      linkTexture(map.texture, entry);
    else if (map.source == OdGiMaterialMapRecord::kFile && !map.fileName.isEmpty() &&
             m_mode != kNoCaching)
      linkFileName(map.fileName, entry);
  }
  bool isLinked(const OdGiMaterialTextureEntry* entry) const override {
    for (const Link& link : m_links)
      if (link.entry.get() == entry) return true;
    return false;
  }
  // One entry may be linked under several textures, and a call removes one pair; to drop them all,
  // repeat while isLinked answers true.
  void unlink(const OdGiMaterialTextureEntry* entry) override {
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
      if (it->entry.get() == entry) {
        // Erasing makes the iterator invalid, hence the immediate return. Later pairs move down by
        // one: after removing index 1 of 3, the former index 2 is read at 1.
        m_links.erase(it);
        return;
      }
    }
  }
  void unlinkAll() override { m_links.clear(); }
  OdUInt32 linkCount() const override { return OdUInt32(m_links.size()); }
  OdGiMaterialTexturePtr textureAt(OdUInt32 index) const override { return at(index).texture; }
  OdGiMaterialTextureEntryPtr entryAt(OdUInt32 index) const override { return at(index).entry; }

 private:
  // Both pointers own, so a linked entry and its pixels stay alive until it is unlinked or
  // replaced, even when no material uses it.
  struct Link {
    OdGiMaterialTexturePtr texture;
    OdGiMaterialTextureEntryPtr entry;
  };

  const Link& at(OdUInt32 index) const {
    // With 3 pairs the valid indexes are 0 to 2; an empty list refuses every index, 0 included.
    if (index >= m_links.size()) throw OdError(eInvalidIndex);
    return m_links[index];
  }
  // The one gate for lookups and links. Null is refused in every mode, so the searches may pass
  // the texture to isEqualTo without a test of their own.
  bool accepted(const OdGiMaterialTexture* texture) const {
    if (m_mode == kNoCaching || !texture) return false;
    if (m_mode == kAllTextures) return true;
    const OdRxClass* cls = texture->isA();
    // Climbs from the texture's class through its parents, so a class derived from the file or
    // raster image texture is accepted too; a procedural texture reaches the end of the chain and
    // is refused.
    for (const OdRxClass* c = cls; c; c = c->parent())
      if (c == OdGiImageFileTexture::desc() || c == OdGiRasterImageTexture::desc()) return true;
    return false;
  }

  int m_mode = kImageTextures;
  OdGiMaterialTextureLoaderExtPtr m_extension;
  std::vector<Link> m_links;
};

}  // namespace

// Creating an OdGiMaterialTextureManager builds the class above, which cannot be named outside
// this file because of its unnamed namespace.
ODRX_CONS_DEFINE_MEMBERS(OdGiMaterialTextureManager, OdRxObject, OdGiMaterialTextureManagerImpl)
