// The selection markers a multileader draws its leader lines, dog-legs and content under;
// sub-entity paths name those pieces by them.
#pragma once

#include "platform/kernel/OdTypes.h"

// Per leader line (by its index) and per root (by its index).
constexpr OdGsMarker kMLeaderMarkerFirstArrowhead = 1;
constexpr OdGsMarker kMLeaderMarkerFirstLine = 5001;
constexpr OdGsMarker kMLeaderMarkerFirstDogleg = 10001;
// The content.
constexpr OdGsMarker kMLeaderMarkerText = 15001;
constexpr OdGsMarker kMLeaderMarkerFrame = 15002;
constexpr OdGsMarker kMLeaderMarkerOtherContent = 15003;
constexpr OdGsMarker kMLeaderMarkerBlock = 15004;
constexpr OdGsMarker kMLeaderMarkerFirstAttribute = 15005;
