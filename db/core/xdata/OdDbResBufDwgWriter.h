// One item of a result-buffer chain in DWG form: its group code as a 16-bit integer, then its
// value in the form the DWG stream gives that group code. Extended data, header values kept in
// result buffers and xrecord data are written item by item through it.
#pragma once

class OdDbDwgFiler;
class OdResBuf;

// Writes the code and the value. Object ids are written as references (soft or hard pointer,
// soft or hard owner by code); an item holding a handle is resolved in the filer's database (122
// "No Database" without one). Group code 5011 holds a colour word (method byte and value) and is
// written in the colour's DWG form for the filer's version. A code without a value kind writes
// the code alone. A value of the wrong kind raises "Invalid ResBuf".
void odWriteResBufItemToDwg(OdDbDwgFiler* filer, const OdResBuf* item);
