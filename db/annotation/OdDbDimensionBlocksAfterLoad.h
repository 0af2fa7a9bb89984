#pragma once

class OdDbDatabase;

// Builds the block of every dimension of the drawing that has none, through the dimension
// recompute extension; nothing happens while that module is not loaded. A dimension whose
// rebuild fails keeps no block, and the drawing counts it as not drawn.
void odDbDimensionsBuildMissingBlocks(OdDbDatabase* db);
