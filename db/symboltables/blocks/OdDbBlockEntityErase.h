// Emptying a generated block (a dimension's or a table's) before it is filled again.
#pragma once

class OdDbBlockTableRecord;

// Marks every entity of the block erased. The ids are taken first, since erasing while the
// block's own iterator walks it would skip entities.
void odDbEraseBlockEntities(OdDbBlockTableRecord* block);
