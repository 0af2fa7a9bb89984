#include "db/annotation/text/OdDbTextHatchBoundary.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/hatches/OdDbHatchBoundaryPE.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxClass.h"

namespace {
using Segment = OdDbHatchBoundaryPE::Segment;

void closedOutline(const OdGePoint3d* corners, std::size_t count, std::vector<Segment>& out) {
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(corners[i], corners[(i + 1) % count]);
}

// The string's box in the text's own frame (origin at the position, x along the baseline),
// measured with the drawing's fonts when the font services are there and estimated from the
// character count otherwise.
void measuredBox(const OdDbText* text, const OdDbTextImpl& record, double height, OdGePoint3d& low,
                 OdGePoint3d& high) {
  OdDbDatabase* db = text->hostDatabase();
  OdGiTextStyle style;
  record.fillGiStyle(text, db, style, height, record.m_oblique);
  const OdString shown = record.displayString(text);
  if (db && !odGiTextServices().isNull()) {
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db, false);
    OdGePoint3d end;
    context.textExtentsBox(style, shown.c_str(), shown.getLength(), 0, low, high, &end);
    context.bindDatabase(nullptr, false);
  } else {
    low.set(0, 0, 0);
    high.set(shown.getLength() * height * style.xScale(), height, 0);
  }
  // Backward and upside-down text runs left of and below its position.
  if (style.isBackward()) {
    const double x = low.x;
    low.x = -high.x;
    high.x = -x;
  }
  if (style.isUpsideDown()) {
    const double y = low.y;
    low.y = -high.y;
    high.y = -y;
  }
}

// A text (an attribute or its definition too): its box widened by a third of its height on
// every side, in the text's plane and turned with it.
void textBox(const OdDbText* text, std::vector<Segment>& out) {
  const auto& record = *static_cast<const OdDbTextImpl*>(OdDbObjectImpl::getImpl(text));
  double height = std::fabs(record.m_height);
  if (height == 0.0 && text->hostDatabase()) height = text->hostDatabase()->getTEXTSIZE();
  OdGePoint3d low, high;
  measuredBox(text, record, height, low, high);
  const double margin = height / 3.0;
  low -= OdGeVector3d(margin, margin, 0.0);
  high += OdGeVector3d(margin, margin, 0.0);
  const double rotation = std::fabs(record.m_rotation) < 1e16 ? record.m_rotation : 0.0;
  const OdGeMatrix3d frame = OdGeMatrix3d::translation(record.positionWcs().asVector()) *
                             OdGeMatrix3d::planeToWorld(record.m_normal) *
                             OdGeMatrix3d::rotation(rotation, OdGeVector3d::kZAxis);
  const OdGePoint3d corners[4] = {frame * low, frame * OdGePoint3d(low.x, high.y, 0.0),
                                  frame * high, frame * OdGePoint3d(high.x, low.y, 0.0)};
  closedOutline(corners, 4, out);
}

// A multiline text: its laid-out box grown by a quarter of its text height.
void mtextBox(const OdDbMText* text, std::vector<Segment>& out) {
  const double margin = text->textHeight() / 4.0;
  OdGePoint3d q[4];
  text->boxCorners(q, margin, margin);
  const OdGePoint3d corners[4] = {q[0], q[1], q[3], q[2]};
  closedOutline(corners, 4, out);
}

// A dimension gives only the boxes of its multiline texts: its lines and arrows are no part of
// what a hatch fills around. The texts are those of the block it shows.
void dimensionTextBoxes(const OdDbDimension* dimension, std::vector<Segment>& out) {
  OdDbObjectPtr block = dimension->dimensionBlockId().openObject();
  const auto* record = dynamic_cast<const OdDbBlockTableRecord*>(block.get());
  if (!record) return;
  for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity();
    if (const auto* text = dynamic_cast<const OdDbMText*>(object.get())) mtextBox(text, out);
  }
}

class TextHatchBoundary : public OdDbHatchBoundaryPE {
 public:
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  bool boundarySegments(const OdDbEntity* entity, std::vector<Segment>& segments) const override {
    if (const auto* text = dynamic_cast<const OdDbText*>(entity)) {
      textBox(text, segments);
    } else if (const auto* mtext = dynamic_cast<const OdDbMText*>(entity)) {
      mtextBox(mtext, segments);
    } else if (const auto* dimension = dynamic_cast<const OdDbDimension*>(entity)) {
      dimensionTextBoxes(dimension, segments);
    } else {
      return false;
    }
    return true;
  }
};

TextHatchBoundary g_boundary;

OdRxClass* (*const kClasses[])() = {&OdDbText::desc, &OdDbMText::desc, &OdDbDimension::desc};
}  // namespace

void odDbAttachTextHatchBoundaries() {
  if (!OdDbHatchBoundaryPE::desc()) return;
  for (auto cls : kClasses)
    if (cls()) cls()->addX(OdDbHatchBoundaryPE::desc(), &g_boundary);
}

void odDbDetachTextHatchBoundaries() {
  if (!OdDbHatchBoundaryPE::desc()) return;
  for (auto cls : kClasses)
    if (cls()) cls()->delX(OdDbHatchBoundaryPE::desc());
}
