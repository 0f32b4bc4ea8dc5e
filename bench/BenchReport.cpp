#include "bench/BenchReport.h"

#include <cstdio>

namespace bench {
namespace {

std::string SizeText(std::size_t size) {
    if (size >= 1000 && size % 1000 == 0) {
        return std::to_string(size / 1000) + "k";
    }
    return std::to_string(size);
}

std::string TimeText(double seconds) {
    char text[32];
    if (seconds >= 1) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else if (seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    }
    return text;
}

}  // namespace

void PrintGoal(const std::string& name, double ratio, const std::string& baseline, double goal) {
    std::printf("%s: %.2fx of %s, goal %gx\n", name.c_str(), ratio, baseline.c_str(), goal);
    std::fflush(stdout);
}

void PrintNotMeasured(const std::string& name, const std::string& reason) {
    std::printf("%s: not measured (%s)\n", name.c_str(), reason.c_str());
    std::fflush(stdout);
}

void PrintGrowth(const std::string& name, const std::vector<GrowthPoint>& points) {
    std::string line = name + " growth:";
    for (std::size_t i = 0; i < points.size(); ++i) {
        line +=
            (i == 0 ? " " : "; ") + SizeText(points[i].size) + " " + TimeText(points[i].seconds);
        if (i > 0 && points[i - 1].seconds > 0 && points[i].size == points[i - 1].size * 10) {
            char step[32];
            std::snprintf(step, sizeof step, " (x%.1f)", points[i].seconds / points[i - 1].seconds);
            line += step;
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace bench
