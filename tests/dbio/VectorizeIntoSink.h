// A plain vectorizer bound to a drawing, its output handed to a test's sink: what the drawables
// a test draws hand down, without a view or a device.
#pragma once

#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiConveyorGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace dbio {

// Calls `draw` with the vectorizer between the view's begin and end.
template <class Draw>
void vectorizeIntoSink(OdDbDatabase* db, OdGiConveyorGeometry& sink, Draw&& draw) {
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(db, false);
  OdGiBaseVectorizer vectorizer;
  vectorizer.attachContext(&context);
  vectorizer.finalOutput().attachDestination(sink);
  vectorizer.beginViewVectorization();
  draw(vectorizer);
  vectorizer.endViewVectorization();
  context.bindDatabase(nullptr, false);
}

}  // namespace dbio
