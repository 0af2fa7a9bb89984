// The multileader side of break data: the recompute extension that cuts gaps into a
// multileader's leader lines where the objects its break data names cross them, or between the
// fixed points given for a line.
#pragma once

class OdRxObject;

// The extension object the module attaches to the multileader class.
OdRxObject* odMLeaderBreaksExtension();
