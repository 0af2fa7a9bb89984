#pragma once
// The angle step of circular and elliptical arc sampling.
//
// Every tessellated arc in a picture comes from this rule, so two arcs drawn with the same
// deviation and radius always get the same vertices: renderers, extents and hit tests agree.

// The angle between two consecutive samples of an arc of radius r (the major radius for an
// ellipse) drawn with chord deviation e:
//   e/r <= 0 (or not a number)  -> pi/16, a fixed coarse step;
//   e/r <  5e-6                 -> 2*pi/1000, so a tiny deviation cannot explode the count;
//   e/r >= 2                    -> pi/2;
//   otherwise                   -> 2*acos(1 - e/r), never more than pi/4.
double odGeArcSampleStep(double deviation, double radius);

// Segments for a sweep: ceil(|sweep| / step), 0 when the radius is 0 or the sweep is 0.
// The count is bounded so that an absurd sweep cannot exhaust memory.
int odGeArcSegmentCount(double sweep, double deviation, double radius);
