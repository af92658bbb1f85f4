#include "tests/support/sweep.h"

namespace kt {

namespace {

// Built on first use, so even a static initialiser elsewhere can add a point.
std::vector<FailurePoint> &addedPoints() {
    static std::vector<FailurePoint> points;
    return points;
}

const char *const kCreatingServices[] = {"REALBuildString", "newMemoryBlock", "REALBuildPictureFromDIB",
                                         "REALpathFromFolderItem"};

// A sweep that never ends is a fault of its own; no call makes this many.
constexpr int kMostAllocations = 10000;

}  // namespace

// The first point added under a name stays; later ones are dropped.
void AddFailurePoint(const FailurePoint &point) {
    for (const FailurePoint &p : addedPoints())
        if (p.name == point.name) return;
    addedPoints().push_back(point);
}

FailurePoint HostServicePoint(const std::string &service) {
    // The name is captured by value because the lambdas outlive the argument.
    return {service, [service] { return rbhost::CallsOf(service); },
            [service](int n) { rbhost::FailCall(service, n); }};
}

std::vector<FailurePoint> FailurePoints() {
    std::vector<FailurePoint> points;
    for (const char *service : kCreatingServices) points.push_back(HostServicePoint(service));
    for (const FailurePoint &p : addedPoints()) points.push_back(p);
    return points;
}

int SweepAllocationFailures(const std::function<void()> &call,
                            const std::function<void(const FailurePoint &point, int n)> &checkFailed,
                            const std::vector<FailurePoint> &points) {
    int struck = 0;
    for (const FailurePoint &point : points) {
        for (int n = 1; n <= kMostAllocations; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + point.name + " fails");
            rbhost::Snapshot before = rbhost::TakeSnapshot();
            int start = point.calls();
            point.failNth(n);
            call();
            bool hit = point.calls() - start >= n;
            point.failNth(0);
            ExpectNothingLeftSince(before);
            if (!hit) break;
            ++struck;
            checkFailed(point, n);
        }
    }
    return struck;
}

}  // namespace kt
