// OdDummyModelerGeometry: the placeholder modeler object. It never parses its model: it keeps
// the bytes read exactly as they came with the type/version word of their header, writes them
// back when the kind and version asked allow it, and answers every other operation with a
// fixed neutral value. A drawing whose model cannot be read, or read while no modeler is at
// hand, still loads and saves unchanged through it.
#pragma once

#include <vector>
#include "modeler/entities/OdModelerGeometry.h"

class OdDummyModelerGeometry : public OdModelerGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdDummyModelerGeometry);

  // Takes the bytes of one model: SAT text to the end of the stream, SAB up to its end marker
  // (83 "Object improperly read" when the stream ends first). Fewer than 15 bytes: nothing.
  OdResult readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion, int option) override;
  // The stored bytes, when the kind and version asked are the stored ones or open; else 42.
  OdResult writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  // Whether the stored bytes hold the word "material".
  int hasMaterialAttributes() override;

  const std::vector<OdUInt8>& storedBytes() const { return m_bytes; }
  OdUInt32 storedTypeVersion() const { return m_typeVersion; }

 protected:
  OdDummyModelerGeometry() = default;
  OdResult readPlaceholder(OdStreamBuf* stream, OdUInt32* typeVersion);
  OdResult writePlaceholder(OdStreamBuf* stream, OdUInt32 typeVersion) const;

  OdUInt32 m_typeVersion = 0xFFFFFFFF;
  std::vector<OdUInt8> m_bytes;
};
using OdDummyModelerGeometryPtr = OdSmartPtr<OdDummyModelerGeometry>;

// Whether a stored type/version word meets a requested one (0 parts are open).
inline bool odModelerTypeVersionMeets(OdUInt32 stored, OdUInt32 requested) {
  const OdUInt32 kind = requested & kOdModelerKindMask;
  const OdUInt32 version = requested & kOdModelerVersionMask;
  return (kind == 0 || kind == (stored & kOdModelerKindMask)) &&
         (version == 0 || version == (stored & kOdModelerVersionMask));
}
