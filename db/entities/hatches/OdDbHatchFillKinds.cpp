// What fills a hatch: a gradient object or a hatch, the gradient's name, angle and colours, and
// the background colour painted under a pattern (kept in the hatch's extended data).
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

namespace {
// Both the registered application name and the key of the extended data, so the store and fetch
// below must share it.
const OdChar* const kBackgroundApp = u"HATCHBACKGROUNDCOLOR";
}  // namespace

// Type 1 sets the gradient flag and forces a solid fill. Other values clear only the flag, so the
// pattern name and gradient data stay as they were. Run this with 1 before the gradient setters,
// which throw eNotApplicable while the flag is 0.
void OdDbHatch::storeHatchObjectType(OdInt32 type) {
  assertWriteEnabled();
  OdDbHatchImpl* impl = hatchImpl();
  impl->m_gradient = type == 1 ? 1 : 0;
  if (type != 1) return;
  impl->m_solidFill = 1;
  impl->m_patternType = 1;
  impl->m_patternName = OdString(u"SOLID");
}

bool OdDbHatch::isGradientFill() const {
  assertReadEnabled();
  return hatchImpl()->m_gradient != 0;
}

void OdDbHatch::storeGradientName(const OdString& name) {
  assertWriteEnabled();
  if (!hatchImpl()->m_gradient) throw OdError(eNotApplicable);
  hatchImpl()->m_gradientName = name;
}

void OdDbHatch::storeGradientAngle(double angle) {
  assertWriteEnabled();
  if (!hatchImpl()->m_gradient) throw OdError(eNotApplicable);
  // The gradient has no angle field of its own: this overwrites the angle shared with patterns.
  hatchImpl()->m_patternAngle = angle;
}

// Accepts exactly two colours with values 0.0 and 1.0; a well-formed list of three ends in
// eNotImplementedYet. Write access is asserted only after the checks pass, just before the fields
// change.
void OdDbHatch::storeGradientColors(const std::vector<OdCmColor>& colors,
                                    const std::vector<double>& values) {
  assertReadEnabled();
  const std::size_t n = colors.size();
  if (n < 2 || values.size() != n) throw OdError(eInvalidInput);
  if (values.front() != 0.0 || values.back() != 1.0) throw OdError(eInvalidInput);
  if (n > 2) throw OdError(eNotImplementedYet);
  if (!hatchImpl()->m_gradient) throw OdError(eNotApplicable);
  assertWriteEnabled();
  hatchImpl()->m_gradientColors = colors;
  hatchImpl()->m_gradientValues = values;
}

OdCmColor OdDbHatch::fetchBackgroundColor() const {
  OdCmColor color;
  // The colour method sits in the top byte, hence the shift; this "none" colour is the answer when
  // no usable data is found.
  color.setColor(OdUInt32(OdCmEntityColor::kNone) << 24);
  const OdResBufPtr head = xdataForApplication(kBackgroundApp);
  const OdResBuf* value = head.isNull() ? nullptr : head->next();
  if (!value || value->restype() != 1071) return color;
  color.setColor(OdUInt32(value->getInt32()));
  const OdResBuf* name = value->next();
  // Names are optional, but are applied only when both strings follow the colour.
  const OdResBuf* book = name ? name->next() : nullptr;
  if (name && book && name->restype() == 1000 && book->restype() == 1000)
    color.setNames(name->getString(), book->getString());
  return color;
}

void OdDbHatch::storeBackgroundColor(const OdCmColor& color) {
  if (OdDbDatabase* db = hostDatabase()) {
    OdDbSymbolTablePtr apps =
        OdDbSymbolTable::cast(db->idOfRegAppTable().openObject(OdDb::kForWrite).get());
    if (apps.isNull()) throw OdError_NotThatKindOfClass();
    // The has() test keeps a second store from adding the name twice. A hatch without a database
    // skips registration.
    if (!apps->has(OdString(kBackgroundApp))) {
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(OdString(kBackgroundApp));
      apps->add(app.get());
    }
  }
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(kBackgroundApp));
  OdResBuf* last = head.get();
  // The chain order 1001, 1071, 1000, 1000 is what fetchBackgroundColor walks. The colour goes
  // through a signed 32-bit value, so 0xC0000000 is stored as -1073741824 and the cast back to
  // unsigned restores it.
  last = last->setNext(OdResBuf::newRb(1071, OdInt64(OdInt32(color.color()))).get());
  last = last->setNext(OdResBuf::newRb(1000, color.colorName()).get());
  last->setNext(OdResBuf::newRb(1000, color.bookName()).get());
  setXData(head.get());
}
