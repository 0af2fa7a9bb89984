// The visual-style variables ("VS..."): views onto properties of the visual style the active
// viewport shows with. A change never touches a named, shared style: the first one copies the
// style in use into a new anonymous style ("*A" and a number, description "*", type 10) that the
// viewport is pointed at, and every later change finds that copy in use and changes it in place.
#pragma once

#include "db/objects/styles/OdDbVisualStyle.h"

class OdDbDatabase;

// The style in use, open for read: the viewport's, or "2dWireframe" for a viewport without one
// (the dictionary and its standard styles are made when the drawing has none). 20 "Null object
// pointer" when there is neither.
OdDbVisualStylePtr odActiveViewportVisualStyle(OdDbDatabase* db);
// The style to change, open for write: the style in use when it is anonymous, else its new copy.
OdDbVisualStylePtr odWritableActiveViewportVisualStyle(OdDbDatabase* db);
// True when the key the owning dictionary holds the style under begins with "*"; 187 "Invalid
// owner Object" for a style without an owner.
bool odIsAnonymousVisualStyle(const OdDbVisualStyle* style);
// A colour as the colour variables read it ("BYENTITY" for none, "BYLAYER", "BYBLOCK",
// "RGB:r,g,b" or the index), and back: quotes around it dropped, case ignored, "BYENTITY" or
// "257" none, "BYLAYER" or "256" by layer; other texts go to the drawing's colour reader. A text
// it refuses, or reads as by layer, is refused naming `variable`.
OdString odVisualStyleColorToText(const OdCmEntityColor& color);
OdCmColor odVisualStyleColorFromText(OdDbDatabase* db, const OdString& text,
                                     const OdString& variable);
