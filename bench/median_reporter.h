#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace pelorin::bench {

// Console output as usual, and each benchmark's time kept by name for the
// ratios a benchmark prints at the end: the median with
// --benchmark_repetitions, else the single run.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { kCpu, kWall };
    explicit MedianReporter(Clock clock) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const double time =
                clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration)
                last_[run.run_name.str()] = time;
            else if (run.aggregate_name == "median")
                median_[run.run_name.str()] = time;
        }
    }

protected:
    // 0 when the benchmark did not run.
    double Time(const std::string& name) const {
        for (const auto* times : {&median_, &last_})
            if (const auto it = times->find(name); it != times->end())
                return it->second;
        return 0;
    }

private:
    Clock clock_;
    std::map<std::string, double> median_;
    std::map<std::string, double> last_;
};

} // namespace pelorin::bench
