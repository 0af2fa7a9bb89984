// The annotative extension of multileaders, attached when the module starts.
#pragma once

void odDbAttachAnnotativeMLeaderPE();
void odDbDetachAnnotativeMLeaderPE();
