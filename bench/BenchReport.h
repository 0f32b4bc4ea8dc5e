#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// What every benchmark program prints, so that a script can read the results: one goal line per
// measurement, `<name>: <ratio>x of <baseline>, goal <goal>x`, and the growth of a measurement
// over the sizes it was run at.
namespace bench {

// The goal line; the baseline names what the measurement was divided by, in a few words without
// a comma.
void PrintGoal(const std::string& name, double ratio, const std::string& baseline, double goal);
// The goal line of a measurement that did not run, with the reason, so that a missing result is
// never read as a met goal.
void PrintNotMeasured(const std::string& name, const std::string& reason);

// Seconds at each size, and how much each tenfold step of the size multiplied them (about 10 for
// a linear cost, a little more for n log n, 100 for a quadratic one).
struct GrowthPoint {
    std::size_t size = 0;
    double seconds = 0;
};
void PrintGrowth(const std::string& name, const std::vector<GrowthPoint>& points);

// The shortest of `repeats` runs of `run`, which returns the seconds it measured itself (so that
// it can leave its preparation out). A run of more than two seconds is not repeated: a slow path
// shows as slow in one run.
template <typename Run>
double BestOf(int repeats, Run run) {
    double best = 0;
    for (int i = 0; i < repeats; ++i) {
        const double seconds = run();
        best = i == 0 || seconds < best ? seconds : best;
        if (seconds > 2.0) {
            break;
        }
    }
    return best;
}

// Seconds since `start`.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
