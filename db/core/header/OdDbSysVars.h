// Variables by name. One process-wide dictionary, "ODDB_SYSVARDICT" in the system registry, maps
// every name (case ignored) to its OdSysVarInfo: a getter that answers the value as a new result
// buffer, a setter that takes one (none: the variable is read-only by name) and a converter
// between the getter's form and the form shown to people (none: the getter's form is shown).
// The database's readVariableByName and writeVariableByName go through it; the values travel
// under these codes:
//   5001 real, 5002 point in the plane, 5003 16-bit integer, 5005 text, 5006 id held directly,
//   5008 angle, 5009 3D point, 5010 32-bit integer, 5011 colour, 160 64-bit integer,
//   280 8-bit integer, 290 flag, 330 an object's handle.
// Every value set by name goes through the variable's typed setter and its checks (see
// OdDbHeaderChange.h). A second dictionary, "ODDB_SETVARDICT", is registered empty for the
// evaluators that look formatters up by name.
#pragma once

#include <functional>
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

class OdSysVarInfo : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdSysVarInfo);
  // Each callback does nothing (the getter answers null) without a database.
  using Getter = std::function<OdResBufPtr(OdDbDatabase*)>;
  using Setter = std::function<void(OdDbDatabase*, const OdResBuf*)>;
  // Direction 1: from the form shown by name to the getter's form, with its checks; any other
  // direction the other way. The buffer is rewritten in place.
  using Converter = std::function<void(OdDbDatabase*, OdResBuf*, int)>;
  Getter getter;
  Setter setter;
  Converter converter;
};
using OdSysVarInfoPtr = OdSmartPtr<OdSysVarInfo>;

// Module start and stop: the two dictionaries with the dimension, header, application and
// database variables; and their removal.
void odSysVarsInit();
void odSysVarsUninit();
// The descriptor of a name, or null (also before the start and after the stop).
OdSysVarInfoPtr odSysVarInfo(const OdString& name);
// Puts a new entry under `name`, replacing (and releasing) one already there. The libraries that
// keep variables outside the header register theirs at their module start, after the header's,
// so that their entry is the one that stays for a name both know. Nothing before the start.
void odSysVarPut(const OdString& name, OdSysVarInfo::Getter getter, OdSysVarInfo::Setter setter,
                 OdSysVarInfo::Converter converter = {});

// Readers of a caller's buffer, as the setters use them: 68 "Invalid ResBuf" for a buffer whose
// code holds another kind (67 "Invalid group code" for a point).
double odSysVarReal(const OdResBuf* rb);
OdInt16 odSysVarInt16(const OdResBuf* rb);  // 8-, 16- and 32-bit integers, cut to 16 bits
OdInt32 odSysVarInt32(const OdResBuf* rb);
bool odSysVarBool(const OdResBuf* rb);     // a flag, or a 16-bit integer (not 0: true)
// The same buffers, but a flag's byte as it is stored (a flag byte of 2 stays 2).
OdUInt8 odSysVarFlagByte(const OdResBuf* rb);
OdUInt8 odSysVarInt8(const OdResBuf* rb);  // 8- and 16-bit integers, the low byte
OdString odSysVarString(const OdResBuf* rb);
OdCmColor odSysVarColor(const OdResBuf* rb);  // a colour, or a 16-bit colour index
OdGePoint3d odSysVarPoint(const OdResBuf* rb);
// An id held directly (5006), an object's handle (330..369) or a text read as a hexadecimal
// handle; the null id for a handle the database does not know.
OdDbObjectId odSysVarObjectId(const OdResBuf* rb, OdDbDatabase* db);

// Transparency words as text: "ByLayer", "ByBlock", "." (method 3), the percentage of a
// transparency by alpha ("0" opaque .. "90"), and back (68 for a buffer without text, 5 for an
// empty text, 145 "Out of range" for other characters or a number above 90).
OdString odSysVarTransparencyText(OdUInt32 transparency);
OdUInt32 odSysVarTransparencyFromText(const OdResBuf* rb);
