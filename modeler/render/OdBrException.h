// The error the B-rep access classes raise and the result codes they answer. An OdBrException
// is a kernel error whose context carries the access-layer code: its text is "BREP error %d"
// with that code and its result code is 5 (invalid input).
#pragma once

#include "platform/kernel/OdError.h"

// Result codes of the access classes, beside the kernel's own (0, 39, 121, 147, 189).
enum OdBrErrorStatus : int {
  odbrOK = 0,
  odbrWrongObjectType = 39,
  odbrUnrecoverableErrors = 121,
  odbrDegenerateGeometry = 147,
  odbrWrongSubentityType = 189,
  // A walk that has no first element or cannot be started.
  kBrErrEmptyWalk = 3013,
  // An edge that lies in no loop, or a loop without a usable coedge.
  kBrErrNoLoopTopology = 3020,
  // An entity or traverser without interface or iterator.
  kBrErrUnbound = 3021,
};

class OdBrErrorContext : public OdErrorContext {
 public:
  explicit OdBrErrorContext(int brepCode) : m_brepCode(brepCode) {}
  OdResult code() const override { return eInvalidInput; }
  OdString description() const override;
  int brepCode() const noexcept { return m_brepCode; }

 private:
  int m_brepCode;
};

class OdBrException : public OdError {
 public:
  explicit OdBrException(int brepCode);
  // The access-layer code (3021 and the others above).
  int brepCode() const noexcept;
};
