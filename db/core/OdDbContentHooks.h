// Steps of a new database's default content that belong to other subsystems.
//
// The core fixes the order of the default content (and so the handles of a new drawing), but
// several steps need concrete classes of the libraries above it: the text style defaults, the
// standard multiline style, layouts, the dimension style defaults, the active viewport, visual
// styles, materials, the scale list, the table and multileader styles. Each library fills its
// hooks when its classes are bound (the database module's start). A step whose hook is missing
// raises 255 "Not initialized yet", as a missing class would.
#pragma once

#include "db/core/OdDbObject.h"

class OdDbDatabase;

struct OdDbContentHooks {
  // Text style "Standard": width 1, oblique 0, not backward or upside down, size 0, last height
  // 2.5 (metric) or 0.2 (imperial), font file "txt".
  void (*setUpStandardTextStyle)(OdDbObject* record, int measurement) = nullptr;
  // The description text of a linetype record.
  void (*setLinetypeComments)(OdDbObject* record, const OdString& text) = nullptr;
  // The plot style a layer refers to.
  void (*setLayerPlotStyleName)(OdDbObject* layer, const OdDbObjectId& plotStyleId) = nullptr;
  // A new, non-resident multiline style "Standard" with its two elements.
  OdDbObjectPtr (*createStandardMlineStyle)(const OdDbObjectId& byLayerLinetypeId) = nullptr;
  // The "Model" layout and the paper layouts (named from "Layout%d"), added to "ACAD_LAYOUT".
  OdDbObjectId (*createModelLayout)(OdDbDatabase* db, const OdDbObjectId& blockId) = nullptr;
  OdDbObjectId (*createPaperLayout)(OdDbDatabase* db, const OdDbObjectId& blockId,
                                    int tabOrder) = nullptr;
  // A dimension style's variables for the measurement, with its text style.
  void (*setUpDimStyle)(OdDbObject* record, int measurement,
                        const OdDbObjectId& textStyleId) = nullptr;
  // The defaults of a new "*Active" viewport record.
  void (*setUpActiveViewport)(OdDbObject* record, int measurement) = nullptr;
  void (*ensureVisualStyleDictionary)(OdDbDatabase* db) = nullptr;
  void (*createDefaultMaterials)(OdDbDatabase* db) = nullptr;
  // Fills an empty "ACAD_SCALELIST" with the 33 default scales (made when missing).
  void (*fillDefaultScaleList)(OdDbDatabase* db) = nullptr;
  void (*ensureStandardTableStyle)(OdDbDatabase* db) = nullptr;
  void (*ensureCurrentMLeaderStyle)(OdDbDatabase* db) = nullptr;
  // The object context manager of a new database with its two annotation-scale collections;
  // null leaves the database without one.
  OdRxObjectPtr (*createObjectContextManager)(OdDbDatabase* db) = nullptr;
  // The scale of the "ACDB_ANNOTATIONSCALES" collection named `name`, else the one named "1:1",
  // else the collection's first; it becomes the collection's current scale. Null when none.
  OdRxObjectPtr (*pickAnnotationScale)(OdDbDatabase* db, const OdString& name) = nullptr;
};

// The process-wide hooks; libraries fill their members at start.
OdDbContentHooks& odDbContentHooks();

[[noreturn]] void odDbThrowMissingHook();
// Raises 255 when a hook is missing.
template <class Fn>
Fn odDbRequireHook(Fn hook) {
  if (!hook) odDbThrowMissingHook();
  return hook;
}
