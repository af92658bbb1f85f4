// Allocation-failure sweeps: make the first, second, ... N-th allocation of
// each kind fail in turn until a call no longer reaches the failure, and
// check at every step what the call gave and that nothing was left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace kt {

// One way an allocation can be made to fail: a host service, the platform's
// global memory or GDI, QuickTime's handles, ...
struct FailurePoint {
    std::string name;
    std::function<int()> calls;          // how many allocations so far
    std::function<void(int n)> failNth;  // the n-th from now fails; 0 clears
};

// Points that other parts of the tests add (host services are built in).
void AddFailurePoint(const FailurePoint &point);
// The host services that create objects, plus every point added.
std::vector<FailurePoint> FailurePoints();
// A host service as a failure point.
FailurePoint HostServicePoint(const std::string &service);

// Runs `call` once per failure, for every point, and hands `check` the point
// and whether the failure struck. `call` must release whatever it got back
// before it returns, so that the sweep can compare snapshots; the sweep
// reports anything left behind. Returns the number of failures that struck.
int SweepAllocationFailures(const std::function<void()> &call,
                            const std::function<void(const FailurePoint &point, int n)> &checkFailed,
                            const std::vector<FailurePoint> &points = FailurePoints());

}  // namespace kt
