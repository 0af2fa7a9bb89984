// Overrules: objects that take over an operation of the objects of a class. Each class
// descriptor keeps one chain per overrule kind (OdRxClass::kOverruleKinds); the dispatchers of
// the drawing layers ask findApplicable for the first overrule of the chain that applies to an
// object and, finding none, run the object's own operation. A process-wide switch turns the
// whole mechanism off; it starts off.
#pragma once

#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"

class OdRxOverrule : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxOverrule);

  // Kinds of overrule chains.
  enum Kind {
    kDrawable = 0,
    kObject = 1,
    kProperties = 2,
    kGeometry = 3,
    kHighlight = 4,
    kSubentity = 5,
    kGrip = 6,
    kTransform = 7,
    kOsnap = 8,
    kVisibility = 9
  };

  // Whether this overrule takes over the operations of `subject`.
  virtual bool isApplicable(const OdRxObject* subject) const = 0;

  // The overrule that follows this one in the chain it was last found in, so that an overrule
  // can pass a call on; null at the end of the chain.
  OdRxOverrule* next() const { return m_next; }
  void setNext(OdRxOverrule* next) { m_next = next; }

  // Adds `overrule` to the chain of `kind` of `cls`; false when it is there already, the kind is
  // out of range or an argument is null.
  static bool addOverrule(OdRxClass* cls, OdRxOverrule* overrule, int kind, bool atEnd = true);
  static bool removeOverrule(OdRxClass* cls, OdRxOverrule* overrule, int kind);

  static void setIsOverruling(bool on);
  static bool isOverruling();

  // The first overrule of kind `kind` that applies to `subject`, searching the chain of the
  // subject's class and then those of its ancestors; null when overruling is off or none
  // applies. The found overrule's next() is set to the overrule after it.
  static OdRxOverrule* findApplicable(const OdRxObject* subject, int kind);

 private:
  OdRxOverrule* m_next = nullptr;
};
using OdRxOverrulePtr = OdSmartPtr<OdRxOverrule>;
