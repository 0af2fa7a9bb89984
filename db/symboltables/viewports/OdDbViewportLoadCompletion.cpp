// The last step of a viewport's read, once every object of the file is in the database: the
// round-trip groups of an older file back into the fields, the sun's own after-load step, and a
// visual style for a viewport that came without one.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {
constexpr int kLastVersionWithoutVisualStyles = 25;

// The standard style that shows what the render mode of an older file asked for.
const OdChar* visualStyleOfRenderMode(int renderMode) {
  switch (renderMode) {
    case 1: return u"Wireframe";
    case 2: return u"Hidden";
    case 3: return u"Flat";
    case 4: return u"Gouraud";
    case 5: return u"FlatWithEdges";
    case 6: return u"GouraudWithEdges";
    default: return u"2dWireframe";
  }
}

void completeVisualStyle(OdDbViewport* viewport, int version) {
  OdDbViewportImpl& s = *OdDbViewportImpl::of(viewport);
  OdDbDatabase* db = viewport->hostDatabase();
  if (!s.m_visualStyleId.isNull() || !db) return;
  viewport->assertWriteEnabled();
  const OdChar* name = visualStyleOfRenderMode(s.m_renderMode);
  if (version > kLastVersionWithoutVisualStyles) {
    name = u"2dWireframe";
    s.m_renderMode = 0;
  }
  // The standard styles are not made here: a drawing without them keeps no visual style.
  const OdDbObjectId dictionaryId = db->idOfVisualStyleDictionary(false);
  OdDbObjectPtr object;
  if (dictionaryId.isNull() || dictionaryId.tryOpenReferenced(object) != eOk) return;
  if (const auto* styles = dynamic_cast<const OdDbDictionary*>(object.get()))
    s.m_visualStyleId = styles->getAt(OdString(name));
}
}  // namespace

void odDbViewportCompleteLoad(OdDbViewport* viewport, int format, int version) {
  odDbViewportRestoreRoundTrip(viewport);
  const OdDbObjectId sunId = OdDbViewportImpl::of(viewport)->m_sunId;
  OdDbObjectPtr sun;
  if (!sunId.isNull() && sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk)
    OdDbObjectImpl::getImpl(sun.get())->convertAfterLoad(sun.get(), format, version);
  completeVisualStyle(viewport, version);
}
