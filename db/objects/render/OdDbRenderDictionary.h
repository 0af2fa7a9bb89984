// The render objects a drawing keeps in its named-objects dictionary, found and, on request,
// created with their defaults. The lookups do not choose between the two active settings: a
// caller that prefers the progressive renderer's takes those first.
#pragma once

#include "db/objects/render/OdDbRenderGlobal.h"
#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;

// The id under `key`; when absent and `create` is set, a new object of the registered class
// `className` is stored there first (eNotInitializedYet when the class is not registered).
// Null for a null database; eNotThatKindOfClass when the named-objects dictionary is not one.
OdDbObjectId odGetRenderObjectId(OdDbDatabase* db, const OdString& key, const OdString& className,
                                 bool create);

OdDbObjectId odGetRenderGlobalId(OdDbDatabase* db, bool create);
// The render global opened in `mode`; null when there is none (and none is made) or the entry
// holds another class.
OdDbRenderGlobalPtr odOpenRenderGlobal(OdDbDatabase* db, OdDb::OpenMode mode, bool create);
OdDbObjectId odGetRenderEnvironmentId(OdDbDatabase* db, bool create);
OdDbObjectId odGetActiveRenderSettingsId(OdDbDatabase* db, bool create);
OdDbObjectId odGetActiveRapidRTSettingsId(OdDbDatabase* db, bool create);
