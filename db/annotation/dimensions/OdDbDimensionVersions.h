// A dimension's data that older file versions keep elsewhere, taken back after a load (the save
// side is OdDbDimensionImpl::convertForSaveVersion).
#pragma once

class OdDbDimension;

// The restore after a load of `version` (format 0 DWG, else DXF), the dimension open for write:
// the obsolete DIMUNIT and DIMFIT overrides become their replacements (DIMUNIT only after files
// of R13 on, DIMFIT only from files up to R14); angular dimensions of such files take DIMADEC and
// DIMAZIN from the length settings (DWG); the "ACAD_DSTYLE_" extended data of files up to R2004
// becomes overrides and arrow flips; the strike-through text (files up to R2010) and the
// constraint mark (up to R2007) come back from the round-trip xrecord, which goes.
void odDbDimensionRestoreAfterLoad(OdDbDimension* dimension, int format, int version);

// An annotative dimension (one with filed per-scale records) draws its scale from the records:
// its DIMSCALE override becomes 0. The last step after a load, once its block is there.
void odDbDimensionSettleAnnotativeScale(OdDbDimension* dimension);
