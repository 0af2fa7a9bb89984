#include "db/entities/OdDbBlockRefMessages.h"

#include <cstdarg>


namespace {
const OdChar* ownText(int id) {
  switch (id) {
    case kBlkRefMsgAuditGenerated: return u"$TD_AUDIT_GENERATED";
    case kBlkRefMsgInvalid: return u"Invalid";
    case kBlkRefMsgCreated: return u"Created";
    case kBlkRefMsgUnErased: return u"UnErased";
    case kBlkRefMsgRecordErased: return u"BlockTableRecord %ls is erased";
    case kBlkRefMsgRecord: return u"BlockTableRecord %ls";
    case kBlkRefMsgRecordMissing: return u"BlockTableRecord %ls is missing";
    case kBlkRefMsgScaleHasZero: return u"Scale has zero component (%g %g %g)";
    case kBlkRefMsgScaleRule: return u"Scale must have no zero components";
  }
  return u"";
}
}  // namespace

OdString odDbBlockRefMessage(int id, ...) {
  // The kernel's table lacks several of these ids (it answers a "Message <id>" stand-in), so the
  // reference keeps its own texts, equal to the table's where the table has them.
  const OdChar* text = ownText(id);
  va_list args;
  va_start(args, id);
  OdString result;
  result.formatV(text, args);
  va_end(args);
  return result;
}
