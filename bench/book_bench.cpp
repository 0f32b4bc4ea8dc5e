// Reader and writer of the data file against the plain I/O of the same bytes. The goal is that
// the book costs at most three times what merely moving its lines costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchReport.h"
#include "bench/BookFixture.h"
#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace {

constexpr double kGoal = 3.0;
constexpr int kLargeSizes[] = {1000, 10000, 100000};

bench::BookFixture* g_book = nullptr;

void CountBytes(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

// As the editor loads a side: the document's group table emptied, a count, entries sized by it,
// then the read. The table lives on from load to load, as the document's does.
int LoadBook(const book::DataFile& file, book::GroupTable& groups, const std::string& path) {
    groups.ResetGroups();
    const int count = file.CountEntries(path, book::SideAll);
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(std::max(count, 0)));
    const int read = file.ReadBook(path, book::SideAll, entries);
    benchmark::DoNotOptimize(entries.data());
    return read;
}

// Cutting the file into lines and nothing else.
std::size_t SplitLines(const std::string& path) {
    platform::TextFile file;
    if (!file.Open(path, platform::TextFile::Mode::Read)) {
        return 0;
    }
    std::string line;
    std::size_t lines = 0;
    while (file.ReadLine(line)) {
        ++lines;
    }
    return lines;
}

void BM_LoadBook(benchmark::State& state) {
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    const int expected = static_cast<int>(g_book->Entries().size());
    for (auto _ : state) {
        if (LoadBook(file, groups, g_book->BookPath()) != expected) {
            state.SkipWithError("the book did not read back whole");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

// The two passes of a load apart, for the record.
void BM_CountEntries(benchmark::State& state) {
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.CountEntries(g_book->BookPath(), book::SideAll));
    }
    CountBytes(state, g_book->Bytes().size());
}

void BM_ReadBook(benchmark::State& state) {
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    std::vector<book::AddressEntry> entries(g_book->Entries().size());
    for (auto _ : state) {
        groups.ResetGroups();
        benchmark::DoNotOptimize(file.ReadBook(g_book->BookPath(), book::SideAll, entries));
    }
    CountBytes(state, g_book->Bytes().size());
}

// Baseline of the reader: only cutting the same file into lines.
void BM_SplitLines(benchmark::State& state) {
    for (auto _ : state) {
        if (SplitLines(g_book->BookPath()) != g_book->Lines().size()) {
            state.SkipWithError("the book did not split into its lines");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

// The load of books beyond the cap, for the growth of its cost.
void BM_LoadLargeBook(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = g_book->LargeBookPath(count);
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    for (auto _ : state) {
        if (LoadBook(file, groups, path) != count) {
            state.SkipWithError("the large book did not read back whole");
            break;
        }
    }
}

void BM_SplitLargeBook(benchmark::State& state) {
    const std::string path = g_book->LargeBookPath(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SplitLines(path));
    }
}

// The writer's text alone, without the file.
void BM_FormatBook(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = g_book->File().FormatBook(g_book->Entries());
        benchmark::DoNotOptimize(text.data());
    }
    CountBytes(state, g_book->Bytes().size());
}

// FormatBook and the atomic replacement of the file, as Apply writes the book.
void BM_WriteBook(benchmark::State& state) {
    const std::string path = g_book->ScratchPath("write-book.dat");
    for (auto _ : state) {
        if (!g_book->File().WriteBook(path, g_book->Entries())) {
            state.SkipWithError("WriteBook failed");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

// Baseline of the writer: the same bytes through the same atomic replacement.
void BM_ReplaceFile(benchmark::State& state) {
    const std::string path = g_book->ScratchPath("replace.dat");
    for (auto _ : state) {
        if (!platform::ReplaceFileAtomically(path, g_book->Bytes())) {
            state.SkipWithError("ReplaceFileAtomically failed");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

BENCHMARK(BM_LoadBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargeBook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLargeBook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceFile)->Unit(benchmark::kMicrosecond);

// Shows the runs as usual and keeps the real time of each benchmark (its name with its arguments)
// for the ratios: the median of the repetitions, or the one run when there are none.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // Seconds per iteration, whatever unit the table shows.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (median || m_seconds.count(name) == 0) {
                m_seconds[name] = seconds;
            }
        }
    }

    const double* Seconds(const std::string& name) const {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? nullptr : &found->second;
    }

    void PrintRatio(const char* name, const char* measured, const char* baseline,
                    const char* baselineText) const {
        const double* m = Seconds(measured);
        const double* b = Seconds(baseline);
        if (m == nullptr || b == nullptr || *b <= 0) {
            bench::PrintNotMeasured(name, "a run failed or was filtered out");
            return;
        }
        bench::PrintGoal(name, *m / *b, baselineText, kGoal);
    }

    void PrintGrowth(const char* name, const std::string& function) const {
        std::vector<bench::GrowthPoint> points;
        for (const int size : kLargeSizes) {
            if (const double* s = Seconds(function + "/" + std::to_string(size))) {
                points.push_back({static_cast<std::size_t>(size), *s});
            }
        }
        bench::PrintGrowth(name, points);
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
    // A busy machine makes single runs jump: unless told otherwise, each benchmark runs five
    // times and the ratios take the medians.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (std::none_of(args.begin(), args.end(), [](const char* arg) {
            return std::string_view(arg).starts_with("--benchmark_repetitions");
        })) {
        args.push_back(repetitions.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    bench::BookFixture book;
    g_book = &book;
    std::printf("book: %zu entries, %d member lines, %zu bytes, language 1041, code page 932\n",
                book.Entries().size(), book.MemberLineCount(), book.Bytes().size());
    // The library's own build: Debian's package is built without NDEBUG, which is all the
    // warning below means; this program itself is built in Release.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nReal time per pass; the load is what the editor runs: count, then read.\n");
    reporter.PrintGrowth("reader (large books of mail destinations)", "BM_LoadLargeBook");
    reporter.PrintGrowth("line split (the same books)", "BM_SplitLargeBook");
    reporter.PrintRatio("reader", "BM_LoadBook", "BM_SplitLines", "line split");
    reporter.PrintRatio("writer", "BM_WriteBook", "BM_ReplaceFile", "atomic replace");
    g_book = nullptr;
    return 0;
}
