// The geometry pipeline's classes are registered in one place, in one fixed order, and taken
// down in reverse: odLoadGiModule registers them on the first load and counts later loads;
// odReleaseGiModule drops one load and unregisters them with the last.
#pragma once

// Registers the classes on the first call; later calls only count.
void odLoadGiModule();
// 255 "Not initialized yet" without a matching load.
void odReleaseGiModule();
