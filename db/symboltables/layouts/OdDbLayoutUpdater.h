// The layouts follow the header variables that describe them while they are shown: a change of
// INSBASE, EXTMIN, EXTMAX, LIMMIN, LIMMAX or LIMCHECK is copied into the model layout, one of
// PINSBASE, PEXTMIN, PEXTMAX, PLIMMIN, PLIMMAX, PLIMCHECK, PUCSNAME or PSLTSCALE into the layout
// of the paper-space block. One reactor without state serves every database; a new database
// takes it with its default content, a read drawing once its layouts are in order.
#pragma once

class OdDbDatabase;

void odDbAttachLayoutUpdater(OdDbDatabase* database);
void odDbDetachLayoutUpdater(OdDbDatabase* database);
