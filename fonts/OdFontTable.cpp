#include "fonts/OdFontTable.h"
#include "fonts/OdBuiltinFonts.h"
#include "fonts/OdFontSupport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

OdFontTable::OdFontTable()
    : m_defaultFont(odBuildDefaultTextFont()),
      m_defaultGdtFont(odBuildDefaultSymbolFont()),
      m_defaultShapeFont(odBuildDefaultShapeFont()) {}

OdFontTable::~OdFontTable() = default;

OdString OdFontTable::styleKey(const FontDescriptor& descriptor) {
  const OdString name = descriptor.typeface.isEmpty() ? descriptor.fileName + u"_File"
                                                      : descriptor.typeface + u"_Font";
  OdString key;
  key.format(u"%ls%ls%ls%03d%03d%02d", name.c_str(), descriptor.bold() ? u"1" : u"0",
             descriptor.italic() ? u"1" : u"0", descriptor.charset(), descriptor.pitchAndFamily(),
             int(descriptor.trailing));
  return key;
}

OdFontPtr OdFontTable::lookup(const OdString& key, OdString& path) const {
  OdMutexAutoLock guard(m_lock);
  const auto it = m_entries.find(key);
  if (it == m_entries.end()) return OdFontPtr();
  path = it->second.path;
  return it->second.font;
}

void OdFontTable::add(const OdString& key, const OdFontPtr& font, const OdString& path) {
  OdMutexAutoLock guard(m_lock);
  m_entries.try_emplace(key, Entry{path, font});
}

OdFontPtr OdFontTable::loadFontFile(const OdString& path) const {
  if (path.getLength() >= 4 && path.right(4).iCompare(OdString(u".SHX")) == 0)
    return loadShxFile(path);
  return loadTrueTypeFont(path, FontDescriptor());
}

OdFontPtr OdFontTable::loadShxFile(const OdString& path) const {
  OdRxSystemServices& services = odFontSystemServices();
  if (!services.accessFile(path, Oda::kFileRead)) return defaultFont();
  try {
    OdStreamBufPtr stream =
        services.createFile(path, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    if (!stream) return defaultFont();
    return odCreateShxFontFromStream(*stream);
  } catch (const OdError&) {
    return defaultFont();
  }
}

OdFontPtr OdFontTable::loadTrueTypeFont(const OdString& path,
                                        const FontDescriptor& descriptor) const {
  return odCreateTrueTypeFont(descriptor, path);
}

OdFontPtr OdFontTable::defaultFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultFont;
}

OdFontPtr OdFontTable::defaultGdtFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultGdtFont;
}

OdFontPtr OdFontTable::defaultShapeFont() const {
  OdMutexAutoLock guard(m_lock);
  return m_defaultShapeFont;
}

OdFontTable* odFontTable() {
  static OdFontTablePtr table = OdRxObjectImpl<OdFontTable>::createObject();
  return table.get();
}
