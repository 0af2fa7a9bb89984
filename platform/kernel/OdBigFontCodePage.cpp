/*
 * Cuts a font file name down to its lower-case base name and looks that up in a fixed table of
 * whole names.
 */
#include "platform/kernel/OdBigFontCodePage.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdString.h"

int odBigFontCodePage(const OdString& fileName) {
  OdString name = fileName;
  name.replace(u'\\', u'/');
  // The folder goes before the extension, so a dot in a folder name does no harm:
  // "Fonts.v2\WHGTXT" becomes "whgtxt" and answers CP_ANSI_949.
  const int slash = name.reverseFind(u'/');
  if (slash >= 0) name = name.mid(slash + 1);
  const int dot = name.reverseFind(u'.');
  if (dot >= 0) name = name.left(dot);
  name.makeLower();
  static const struct {
    const char16_t* name;
    int codePage;
  } kKnown[] = {
      {u"bigfont", CP_ANSI_932}, {u"extfont", CP_ANSI_932},  {u"extfont2", CP_ANSI_932},
      {u"gbcbig", CP_ANSI_936},  {u"chineset", CP_ANSI_950}, {u"whgtxt", CP_ANSI_949},
      {u"whgdtxt", CP_ANSI_949}, {u"whtgtxt", CP_ANSI_949},  {u"whtmtxt", CP_ANSI_949},
  };
  for (const auto& known : kKnown)
    if (name == OdString(known.name)) return known.codePage;
  return 0;
}
