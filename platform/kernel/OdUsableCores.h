// The cores this process may run on: those of its CPU affinity (a `taskset` or a container's
// cpuset narrows them), else the machine's. Work split over threads asks this rather than the
// machine's count, so that a process held to one core runs one thread at a time.
#pragma once

// At least 1.
unsigned odUsableCores();
