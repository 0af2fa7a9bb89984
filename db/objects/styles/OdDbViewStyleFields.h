// The fields detail and section view styles both carry (flags, identifier, marker, the first two
// lines and the label), with the filing of each run of them that stands the same in both
// records. A style's Impl inherits them, so the fields keep one name in both styles, and calls
// each step at its own place in its record; what lies between the runs stays the style's own.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

class OdDbViewStyleFields {
 public:
  OdDbViewStyleFields(OdInt32 viewStyleFlags, const OdChar* excludeCharacters,
                      OdInt32 line2Lineweight)
      : m_viewStyleFlags(viewStyleFlags),
        m_identifierExcludeCharacters(excludeCharacters),
        m_line2Lineweight(line2Lineweight) {}

  OdInt32 m_viewStyleFlags;
  OdDbObjectId m_identifierTextStyleId;
  OdCmColor m_identifierColor;
  double m_identifierHeight = 0.24;
  OdString m_identifierExcludeCharacters;
  OdCmColor m_markerColor;
  double m_markerSize = 0.24;
  OdDbObjectId m_line1LinetypeId;
  OdInt32 m_line1Lineweight = 25;  // hundredths of a millimetre
  OdCmColor m_line1Color;
  OdDbObjectId m_line2LinetypeId;
  OdInt32 m_line2Lineweight;
  OdCmColor m_line2Color;
  OdDbObjectId m_labelTextStyleId;
  OdCmColor m_labelColor;
  double m_labelHeight = 0.24;
  OdInt32 m_labelAttachment = 1;
  double m_labelSpacing = 0.75;
  OdInt32 m_labelAlignment = 1;
  OdString m_labelFieldTemplate;

  // The drawing's values both styles give alike: `textStyle` for identifier and label, colours
  // by layer, the sizes and the label's place by the measurement, and the label's template.
  void setSharedDefaults(const OdDbObjectId& textStyle, bool metric, const OdChar* labelTemplate);

  // DWG: the class version (false, nothing more read, for one this program does not know), the
  // flags and the identifier's text style, colour and height.
  bool readHeadDwg(OdDbDwgFiler* filer);
  void writeHeadDwg(OdDbDwgFiler* filer) const;
  // The marker's colour and size.
  void readMarkerDwg(OdDbDwgFiler* filer);
  void writeMarkerDwg(OdDbDwgFiler* filer) const;
  void readLabelDwg(OdDbDwgFiler* filer);
  void writeLabelDwg(OdDbDwgFiler* filer) const;
  // The word that ends the record in the filers other than the file's.
  static void readEndDwg(OdDbDwgFiler* filer);
  static void writeEndDwg(OdDbDwgFiler* filer);

  // DXF, each false at the first group out of sequence (what was read before it stays): the
  // class version, section 0 with the flags, section 1 with the identifier's text style, colour
  // and height.
  bool readHeadDxf(OdDbDxfFiler* filer);
  void writeHeadDxf(OdDbDxfFiler* filer) const;
  // The marker's colour and size and the identifier's excluded characters.
  bool readMarkerDxf(OdDbDxfFiler* filer);
  void writeMarkerDxf(OdDbDxfFiler* filer) const;
  // Section 3: the label.
  bool readLabelDxf(OdDbDxfFiler* filer);
  void writeLabelDxf(OdDbDxfFiler* filer) const;
};

// A line of a style (its linetype, lineweight and colour, in that order in both formats), given
// as the style's own fields.
void odDbViewStyleReadLine(OdDbDwgFiler* filer, OdDbObjectId& linetype, OdInt32& lineweight,
                           OdCmColor& color);
void odDbViewStyleWriteLine(OdDbDwgFiler* filer, const OdDbObjectId& linetype, OdInt32 lineweight,
                            const OdCmColor& color);
bool odDbViewStyleReadLine(OdDbDxfFiler* filer, OdDbObjectId& linetype, OdInt32& lineweight,
                           OdCmColor& color);
void odDbViewStyleWriteLine(OdDbDxfFiler* filer, const OdDbObjectId& linetype, OdInt32 lineweight,
                            const OdCmColor& color);

// The DXF steps of a style's record: the next group must have `code` (see
// odDbViewStyleNextGroup), then its value is read into `out`.
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdDbObjectId& out);
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, double& out);
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdInt32& out);
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdInt8& out);
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, bool& out);
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdString& out);
// A group 71 that opens the record's section `number`.
bool odDbViewStyleSection(OdDbDxfFiler* filer, OdInt16 number);
