// Test support shared by the multileader and attribute tests: monospace fonts and a small text
// multileader.
#pragma once

#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "tests/support/QuietFontServices.h"

// Every character 1 wide per unit of height, standing on the base line: lines are laid out and
// single lines justified in round numbers.
class MonospaceTestFonts : public KxQuietFontServices {
 public:
  void measureTextBox(OdGiContext&, const OdGiTextStyle& style, const OdChar*, OdInt32 length,
                      OdUInt32, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* end) override {
    const double w = length * style.textSize() * style.xScale();
    minPoint.set(0, 0, 0);
    maxPoint.set(w, style.textSize(), 0);
    if (end) end->set(w, 0, 0);
  }
};

// Text "NOTE\PA" hanging from (13, 6) with one root on its left at (10, 5) (dog-leg 2 along +X,
// landing gap 1, arrowhead 1, text height 2.5) and one leader line from the origin; appended to
// the model space of `db`.
inline OdDbMLeaderPtr appendTextMLeader(OdDbDatabase* db) {
  OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
  OdMLeaderContext& context = OdDbMLeaderImpl::getImpl(mleader.get())->m_context;
  context.arrowSize = 1.0;
  context.textHeight = 2.5;
  context.landingGap = 1.0;
  OdMLeaderRoot& root = context.roots.emplace_back();
  root.connection = OdGePoint3d(10, 5, 0);
  root.doglegDirection = OdGeVector3d::kXAxis;
  root.doglegLength = 2.0;
  root.lines.emplace_back().vertices = {OdGePoint3d::kOrigin};
  context.hasText = true;
  context.text = std::make_unique<OdMLeaderTextContent>();
  context.text->contents = u"NOTE\\PA";
  context.text->location = OdGePoint3d(13, 6, 0);
  OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
      ->appendOdDbEntity(mleader.get());
  return mleader;
}
