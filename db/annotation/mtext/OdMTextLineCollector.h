// The lines of a multi-line attribute's multiline text as single-line text: the laid-out
// stretches in reading order, and the collector that turns them into one single-line attribute
// per line (when a save splits the attribute) or only into the text of each line (when a load
// checks whether an older program changed the lines).
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbMText;

// One laid-out stretch of the multiline text, in reading order, placed in the world.
struct OdMTextPiece {
  OdGePoint3d piecePosition;
  OdString pieceText;
  bool isStackUpper = false;
  bool isStackLower = false;
  bool hasUnderline = false;
  bool hasOverline = false;
  OdString ttfFaceName;
  bool endsLine = false;
};

// The stretches of the text as it draws: lines from the layout, each fragment placed where the
// drawn copy of it stands. Fonts come from `db` when the text services are there.
std::vector<OdMTextPiece> odMTextPieces(const OdDbMText* text, OdDbDatabase* db);

// The single-line attributes one multiline text becomes, and the text of each line.
struct OdMTextLineCollector {
  // With `create`, the source itself is the first attribute (tag numbered 001, text emptied).
  OdMTextLineCollector(OdDbEntity* sourceEntity, const OdString& tag, bool create);

  std::vector<OdDbEntityPtr> attributes;
  std::vector<OdString> lineTexts;
  bool atLineStart = true;
  OdString baseTag;
  OdMTextPiece previousFragment;
  bool previousOnLine = false;
  bool createAttributes = false;
  bool firstFragment = true;
  bool trueType = false;
  OdDbEntityPtr source;
  OdGePoint3d firstLocation;

  // Appends the attribute: no multiline text, the next numbered tag, no text; from the second
  // on, position locked and added to the source's owner (block reference or block).
  void appendAttribute(const OdDbEntityPtr& attribute);
  OdDbEntityPtr cloneSource() const;
  // The decoration codes that take the line from the previous stretch's to this one's, then its
  // characters; a stack's upper half underlined starts a line text of its own.
  void appendFragmentText(OdString& s, const OdMTextPiece& fragment, bool lineStart);
};

// Takes one stretch into the collector: a new attribute for a stack and after it, the text
// added to the current line, a new attribute at each line's end.
void odCollectMTextLine(const OdMTextPiece& fragment, OdMTextLineCollector& collector);
