// The wizard's pictures and translations are compiled into this static library; nothing refers
// to their registration, so the linker would drop it unless it is called.
#pragma once

void loadWizardResources();
