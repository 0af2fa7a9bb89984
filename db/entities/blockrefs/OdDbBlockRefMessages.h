// The texts of the block reference's repair and audit reports.
#pragma once

#include "platform/kernel/OdString.h"

enum OdDbBlockRefMessageId {
  kBlkRefMsgAuditGenerated = 494,  // "$TD_AUDIT_GENERATED"
  kBlkRefMsgInvalid = 508,         // "Invalid"
  kBlkRefMsgCreated = 526,         // "Created"
  kBlkRefMsgUnErased = 530,        // "UnErased"
  kBlkRefMsgRecordErased = 707,    // "BlockTableRecord %ls is erased"
  kBlkRefMsgRecord = 708,          // "BlockTableRecord %ls"
  kBlkRefMsgRecordMissing = 709,   // "BlockTableRecord %ls is missing"
  kBlkRefMsgScaleHasZero = 710,    // "Scale has zero component (%g %g %g)"
  kBlkRefMsgScaleRule = 711,       // "Scale must have no zero components"
};

// The message with its placeholders filled (OdString::format rules).
OdString odDbBlockRefMessage(int id, ...);
