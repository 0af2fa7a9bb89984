// The object context extensions of this library's annotative classes: single-line text and
// attributes, multiline text, dimensions and leaders make their per-scale records from their
// current values (Part of the object context protocol, db/entities/OdDbObjectContextPE.h).
#pragma once

void odDbAttachAnnotationContextPEs();
void odDbDetachAnnotationContextPEs();
