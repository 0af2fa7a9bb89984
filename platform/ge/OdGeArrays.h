#pragma once
// The growable arrays of geometry values that the drawing code passes around.
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdArray.h"

using OdGePoint2dArray = OdArray<OdGePoint2d>;
using OdGePoint3dArray = OdArray<OdGePoint3d>;
using OdGeVector2dArray = OdArray<OdGeVector2d>;
using OdGeVector3dArray = OdArray<OdGeVector3d>;
using OdGeDoubleArray = OdArray<double>;
