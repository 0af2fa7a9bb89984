// The annotation scale at which a drawing pass shows annotative entities, and the size factor
// their scale-dependent values take at it. Shared by every annotative entity's drawing.
#pragma once

#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbObject;
class OdDbObjectContextData;
class OdGiCommonDraw;

// The scale of the pass: a paper-space viewport pass at a regeneration kind of 5 or below takes
// the scale of the viewport drawn; every other pass the database's current annotation scale.
// Null without a database or scales.
OdRxObjectPtr odAnnotationScaleForDraw(const OdGiCommonDraw* draw, const OdDbObject* entity);

// The entity's record for the pass's scale and the factor its stored size takes at it
// (ratio of the default record's scale to the record's scale). Without a record for the pass's
// scale the default record is drawn when all annotation scales are shown; otherwise, and
// without a database, the answer is false and the entity is not drawn. With `keepDefault`
// false a default record gives the factor 1.
bool odAnnoScaleForDraw(const OdGiCommonDraw* draw, const OdDbObject* entity,
                        OdDbObjectContextData*& record, double& factor, bool keepDefault);

// Paper units per drawing unit of a record's annotation scale; false when it has none or the
// ratio is about 0.
bool odAnnoScaleRatio(const OdDbObjectContextData* record, double& ratio);

// The entity's "AcadAnnoPO" extended data says it turns to read across the paper.
bool odIsAnnoPaperOriented(const OdDbObject* entity);
