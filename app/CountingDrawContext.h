// The converter's drawing context: the database's, and it counts into the drawing's omissions
// every entity that reached the draw but whose class cannot draw yet.
#pragma once

#include "app/Omissions.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/kernel/OdRxClass.h"

class CountingDrawContext : public OdGiContextForDbDatabase, public OdGiOmissionReport {
 public:
  explicit CountingDrawContext(Omissions& omissions) : omissions_(omissions) {}

  void drawableNotDrawn(const OdGiDrawable& drawable) override {
    const OdRxClass* cls = drawable.isA();
    // The entity's id is the same in every view and layout of the drawing, so each is counted
    // once however often it is drawn.
    omissions_.entityNotDrawn(cls != nullptr ? cls->name().toUtf8() : std::string(),
                              drawable.objectIdOf());
  }
  void drawableNotDrawnAs(const OdGiDrawable& drawable, const OdString& className) override {
    omissions_.entityNotDrawn(className.toUtf8(), drawable.objectIdOf());
  }

 private:
  Omissions& omissions_;
};
