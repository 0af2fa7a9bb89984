// The process-wide cache of loaded fonts. A drawing names the same few fonts in many text
// styles and a font file is costly to read, so every request becomes a key, the table is asked
// first, and each loaded font is kept under its key with the path it came from. The table also
// holds the three built-in fonts that stand in for missing ones.
#pragma once

#include <atomic>
#include <map>
#include "fonts/OdFont.h"
#include "fonts/OdFontSupport.h"

class OdFontTable : public OdRxObject {
 public:
  OdFontTable();
  ~OdFontTable() override;

  // "<typeface>_Font" or "<file>_File", then bold, italic, character set, pitch and family and
  // the trailing value: "Arial_Font1000003400", "txt.shx_File0000000000".
  static OdString styleKey(const FontDescriptor& descriptor);

  // The font stored under the key (null when none); `path` receives its path when found. Within
  // a conversion (OdGiConversion) only what was stored in that conversion is found.
  OdFontPtr lookup(const OdString& key, OdString& path) const;
  // The same as lookup(styleKey(descriptor), path). Every text asks with its style, and a
  // drawing's texts use few styles: a thread keeps its last answers while the table is unchanged.
  OdFontPtr lookupStyle(const FontDescriptor& descriptor, OdString& path) const;
  // An existing key keeps its first entry.
  void add(const OdString& key, const OdFontPtr& font, const OdString& path);
  // Drops every entry stored in the scope.
  void forgetScope(OdUInt64 scope);

  // By extension: ".shx" (any case) goes to the shape-font reader, anything else to TrueType.
  OdFontPtr loadFontFile(const OdString& path) const;
  // The font of the file; the default text font when the file cannot be read or is corrupt;
  // null when it is readable but not a shape font.
  OdFontPtr loadShxFile(const OdString& path) const;
  // Null when no TrueType face can be made for the request and path.
  OdFontPtr loadTrueTypeFont(const OdString& path, const FontDescriptor& descriptor) const;

  OdFontPtr defaultFont() const;
  OdFontPtr defaultGdtFont() const;
  OdFontPtr defaultShapeFont() const;

  OdMutex& mutex() const { return m_lock; }

  // What every answer worked out from the table rests on: which table, its count of changes and
  // the thread's conversion. An answer worked out while the stamp did not move holds while it
  // stays.
  struct Stamp {
    OdUInt64 table = 0, changes = 0, scope = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const;

 private:
  struct Entry {
    OdString path;
    OdFontPtr font;
    OdUInt64 scope = 0;
  };
  mutable OdMutex m_lock;
  OdFontPtr m_defaultFont;
  OdFontPtr m_defaultGdtFont;
  OdFontPtr m_defaultShapeFont;
  std::map<OdString, Entry, OdCodeUnitLess> m_entries;
  // Counts the changes of the entries: answers kept from before a change are not used. A table
  // made where an ended one stood is told apart by its serial number.
  std::atomic<OdUInt64> m_changes{0};
  const OdUInt64 m_serial;
};
using OdFontTablePtr = OdSmartPtr<OdFontTable>;

// The process-wide table, made on first use.
OdFontTable* odFontTable();

// Within a conversion (OdGiConversion) the fonts its thread finds through the table are its
// own: which file a font name leads to depends on the drawing (its folder, the host's search),
// and each drawing finds, and reports as missing, its own fonts, whichever drawings were
// converted before it or beside it on other threads. Outside every conversion, entries are
// shared by the whole process. A conversion holds one of these (made after the conversion
// starts): at its end the fonts the conversion found are forgotten.
class OdFontTableScope {
 public:
  OdFontTableScope();
  ~OdFontTableScope();
  OdFontTableScope(const OdFontTableScope&) = delete;
  OdFontTableScope& operator=(const OdFontTableScope&) = delete;

 private:
  OdUInt64 m_scope;  // the conversion's serial; 0 outside every conversion
};

// Made by the TrueType engine (FreeType); null when no face fits the request and path.
OdFontPtr odCreateTrueTypeFont(const FontDescriptor& descriptor, const OdString& path);
