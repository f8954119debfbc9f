// A press's read (frequency and mode, through Hamlib on the rig's thread)
// against the same two commands, `f` and `m`, sent by hand over a plain
// socket to the same rigctld. Run: bin/rig_read_bench
// --benchmark_repetitions=15; the median ratio is printed at the end.
#include "bench/median_reporter.h"
#include "rig/hamlib_rig.h"
#include "rig/rig_worker.h"
#include "tests/rig/rigctld_process.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

namespace {

using namespace pelorin;

rig::testing::RigctldProcess* gDaemon = nullptr;

// As a press does it: a job posted to the worker that keeps the rig open,
// waited for on the caller's thread.
void BM_PressRead(benchmark::State& state) {
    rig::RigWorker worker(rig::MakeHamlibRig);
    const rig::RigConfig config{2, gDaemon->Address(), 0, 1000};
    auto read = [&] {
        std::promise<bool> done;
        worker.Post([&](rig::RigSession& session, std::stop_token) {
            done.set_value(std::holds_alternative<rig::RigReading>(session.Read(config)));
        });
        return done.get_future().get();
    };
    if (!read()) { // opens the rig, as the first press does
        state.SkipWithError("no reading");
        return;
    }
    for (auto _ : state) {
        if (!read()) {
            state.SkipWithError("no reading");
            break;
        }
    }
}

// The same read on the calling thread: what the worker's hop adds.
void BM_HamlibOnCaller(benchmark::State& state) {
    rig::RigSession session(rig::MakeHamlibRig());
    const rig::RigConfig config{2, gDaemon->Address(), 0, 1000};
    for (auto _ : state) {
        if (!std::holds_alternative<rig::RigReading>(session.Read(config))) {
            state.SkipWithError("no reading");
            break;
        }
    }
}

void BM_PlainSocket(benchmark::State& state) {
    rig::testing::LineConnection connection(gDaemon->Port());
    for (auto _ : state) {
        const std::string frequency = connection.Ask("f\n", 1);
        const std::string mode = connection.Ask("m\n", 2); // mode, then passband
        if (frequency.empty() || mode.empty()) {
            state.SkipWithError("no answer");
            break;
        }
        benchmark::DoNotOptimize(frequency);
        benchmark::DoNotOptimize(mode);
    }
}

BENCHMARK(BM_PressRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_HamlibOnCaller)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainSocket)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The ratio of this run by wall time (the work is waiting on a socket).
class RatioReporter : public pelorin::bench::MedianReporter {
public:
    RatioReporter() : MedianReporter(Clock::kWall) {}

    void Finalize() override {
        ConsoleReporter::Finalize();
        const double press = Time("BM_PressRead/real_time");
        const double caller = Time("BM_HamlibOnCaller/real_time");
        const double plain = Time("BM_PlainSocket/real_time");
        if (press > 0 && plain > 0)
            std::printf("\npress read / plain socket f+m: %.2f (aim <= 2)\n", press / plain);
        if (press > 0 && caller > 0 && plain > 0)
            std::printf("of which the worker's hop: %.2f, Hamlib itself: %.2f\n", press / caller,
                        caller / plain);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rig::testing::RigctldProcess rigctld; // ended when main returns
    if (!rigctld.Running() || !rigctld.Set(7012500, "CW").empty()) {
        std::fprintf(stderr, "rig_read_bench: rigctld did not start\n");
        return 1;
    }
    gDaemon = &rigctld;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
