// An entity's recorded geometry in the cache file's section 12: the recording's records as the
// geometry layer writes them, through the filer (object references as the file's handles, every
// read held against what the file has left).
#pragma once

#include "gi/metafile/OdGiMetafileStreams.h"

class OdGsFiler;

// False when some record of the recording cannot be written (see odGiWriteMetafileRecords).
bool odgsSaveRecordingContents(const OdGiGeometryMetafile& metafile, OdGsFiler& filer,
                               OdGiForeignRecordCodec* codec);
// The recording read; a damaged one raises "Invalid input" ("graphics cache file: ...").
OdGiGeometryMetafilePtr odgsLoadRecordingContents(OdGsFiler& filer, OdGiForeignRecordCodec* codec);
