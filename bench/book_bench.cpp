// Reader and writer of the data file against the plain I/O of the same bytes. The goal is that
// the book costs at most three times what merely moving its lines costs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/BookFixture.h"
#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace {

constexpr double kGoal = 3.0;

bench::BookFixture* g_book = nullptr;

void CountBytes(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

// As the program loads a book: a fresh group table, a count, then a read of that many entries.
// The reader: the group table emptied and the book read into entries sized beforehand by the
// counter, as a load does. The counter is a pass of its own, measured apart below.
void BM_ReadBook(benchmark::State& state) {
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    const int expected = static_cast<int>(g_book->Entries().size());
    std::vector<book::AddressEntry> entries(
        static_cast<std::size_t>(file.CountEntries(g_book->BookPath(), book::SideAll)));
    for (auto _ : state) {
        groups.ResetGroups();
        const int read = file.ReadBook(g_book->BookPath(), book::SideAll, entries);
        if (read != expected) {
            state.SkipWithError("the book did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(entries.data());
    }
    CountBytes(state, g_book->Bytes().size());
}

void BM_CountEntries(benchmark::State& state) {
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.CountEntries(g_book->BookPath(), book::SideAll));
    }
    CountBytes(state, g_book->Bytes().size());
}

// Baseline of the reader: only cutting the same file into lines.
void BM_SplitLinesBaseline(benchmark::State& state) {
    std::string line;
    for (auto _ : state) {
        platform::TextFile file;
        if (!file.Open(g_book->BookPath(), platform::TextFile::Mode::Read)) {
            state.SkipWithError("cannot open the book");
            break;
        }
        std::size_t lines = 0;
        while (file.ReadLine(line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    CountBytes(state, g_book->Bytes().size());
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
void BM_ReplaceBaseline(benchmark::State& state) {
    const std::string path = g_book->ScratchPath("replace.dat");
    for (auto _ : state) {
        if (!platform::ReplaceFileAtomically(path, g_book->Bytes())) {
            state.SkipWithError("ReplaceFileAtomically failed");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

// For reference: the same lines written in place, with no atomic replacement.
void BM_WriteLinesInPlace(benchmark::State& state) {
    const std::string path = g_book->ScratchPath("lines.dat");
    for (auto _ : state) {
        platform::TextFile file;
        bool ok = file.Open(path, platform::TextFile::Mode::CreateOrEmpty);
        for (const std::string& line : g_book->Lines()) {
            ok = ok && file.WriteLine(line);
        }
        if (!file.Close() || !ok) {
            state.SkipWithError("writing the lines failed");
            break;
        }
    }
    CountBytes(state, g_book->Bytes().size());
}

BENCHMARK(BM_ReadBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitLinesBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLinesInPlace)->Unit(benchmark::kMicrosecond);

// Shows the runs as usual and keeps the best real time of each benchmark for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const double time = run.GetAdjustedRealTime();
            auto [it, added] = m_times.emplace(run.run_name.function_name, time);
            if (!added) {
                it->second = std::min(it->second, time);
            }
        }
    }

    void PrintRatio(const char* what, const char* measured, const char* baseline,
                    const char* baselineText) const {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(baseline);
        if (m == m_times.end() || b == m_times.end() || b->second <= 0) {
            std::printf("%s: not measured in this run\n", what);
            return;
        }
        const double ratio = m->second / b->second;
        std::printf("%s: %.2fx of baseline, goal %.0fx (%s; baseline %s)%s\n", what, ratio, kGoal,
                    measured, baselineText, ratio <= kGoal ? "" : "  ** over the goal **");
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::BookFixture book;
    g_book = &book;
    std::printf("book: %zu entries, %d member lines, %zu bytes, language 1041, code page 932\n",
                book.Entries().size(), book.MemberLineCount(), book.Bytes().size());

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nReal time per pass of the same book, lower is better:\n");
    reporter.PrintRatio("reader", "BM_ReadBook", "BM_SplitLinesBaseline",
                        "TextFile::ReadLine over the same file");
    reporter.PrintRatio("writer", "BM_WriteBook", "BM_ReplaceBaseline",
                        "ReplaceFileAtomically of the same bytes");
    g_book = nullptr;
    return 0;
}
