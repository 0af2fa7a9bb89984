// Which materials stand for "use the block's material" and "use the layer's material". The two
// special materials are learned from the materials themselves the first time they are met (a
// material drawable answers its kind from applyTraits without a sink); once both are known and
// live in the same drawing as the material asked about, classification is by identity alone.
#pragma once

#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGiContext;

class OdGiMaterialClassifier {
 public:
  // Classification flags, the same bits a material drawable answers.
  enum : OdUInt32 { kByBlock = 0x8000, kByLayer = 0x10000 };

  // Forgets the special materials and the last classification (a new view pass: the drawing may
  // have changed).
  void reset() { *this = OdGiMaterialClassifier(); }
  // Classifies `material` (null: an ordinary material) and answers the flags; the same material
  // asked again keeps its flags without asking the context.
  OdUInt32 classify(OdDbStub* material, OdGiContext& context);
  OdUInt32 flags() const { return m_flags; }
  bool isByBlock() const { return (m_flags & kByBlock) != 0; }
  bool isByLayer() const { return (m_flags & kByLayer) != 0; }

 private:
  OdUInt32 flagsByIdentity(OdDbStub* material) const;

  OdDbStub* m_last = nullptr;
  OdDbStub* m_byLayer = nullptr;
  OdDbStub* m_byBlock = nullptr;
  OdUInt32 m_flags = 0;
};
