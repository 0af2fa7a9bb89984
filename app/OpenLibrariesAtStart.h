// Every system library the program opens at first use (platform/startup/OdSystemLibrary.h),
// opened at once: the start of a program linked with them all, for a run whose piece
// "lazy-libraries" of the start-up switch is off (platform/startup/OdStartupSwitch.h). What each
// library answers, and what a drawing's line says of one that cannot be opened, stay as they are.
#pragma once

void openLazyLibrariesNow();
