// Reader and writer of the data file against the plain I/O of the same bytes: the reader within
// twice what merely cutting the file into lines costs, the writer within three times the atomic
// replacement of the same bytes, and the tool's JSON dump within three times writing the same
// JSON from texts already decoded.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchReport.h"
#include "bench/BookFixture.h"
#include "book/AddressEntry.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "cli/CliMain.h"
#include "cli/DumpJson.h"
#include "platform/AtomicFile.h"
#include "platform/CodePageText.h"
#include "platform/TextFile.h"

namespace {

constexpr double kReaderGoal = 2.0;
constexpr double kWriterGoal = 3.0;
constexpr double kDumpGoal = 3.0;
constexpr int kLargeSizes[] = {1000, 10000, 100000};

bench::BookFixture* g_book = nullptr;

void CountBytes(benchmark::State& state, std::size_t bytesPerIteration) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytesPerIteration));
}

// As the editor loads a side from its working copy: the document's group table emptied, a count
// of the side, entries sized by it, then the read. The table lives on from load to load, as the
// document's does.
int LoadSide(const book::DataFile& file, book::GroupTable& groups, const std::string& path,
             book::Side side) {
    groups.ResetGroups();
    const int count = file.CountEntries(path, side);
    std::vector<book::AddressEntry> entries(static_cast<std::size_t>(std::max(count, 0)));
    const int read = file.ReadBook(path, side, entries);
    benchmark::DoNotOptimize(entries.data());
    return read;
}

// Cutting the file into lines and nothing else, each line a string of its own.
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

// A data file that trusts the fixture's working copies, as the editor's document trusts its own.
class CopyReader {
public:
    CopyReader() {
        for (const auto& copy : g_book->WorkingCopies()) {
            m_file.TrustWorkingCopy(copy.path, copy.identity);
        }
    }
    book::GroupTable& Groups() { return m_groups; }
    const book::DataFile& File() const { return m_file; }

private:
    book::GroupTable m_groups{book::Edition::Japanese};
    book::DataFile m_file{m_groups};
};

std::size_t CopiesBytes() {
    std::size_t bytes = 0;
    for (const auto& copy : g_book->WorkingCopies()) {
        bytes += static_cast<std::size_t>(std::filesystem::file_size(copy.path));
    }
    return bytes;
}

// Both sides read in one pass each, one after the other, as the operator switches between them.
// The texts live on from read to read, as a side's records do.
void BM_ReadBookText(benchmark::State& state) {
    CopyReader reader;
    const std::size_t expected = g_book->Entries().size();
    std::vector<book::BookText> texts(g_book->WorkingCopies().size());
    for (auto _ : state) {
        std::size_t read = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& copy = g_book->WorkingCopies()[i];
            reader.File().ReadBookText(copy.path, copy.side, texts[i]);
            read += texts[i].Entries().size();
        }
        if (read != expected) {
            state.SkipWithError("the book did not read back whole");
            break;
        }
    }
    CountBytes(state, CopiesBytes());
}

// Both sides loaded as the editor's list loads them: the document's table emptied, a count to
// size the entries, then ReadBook.
void BM_LoadBook(benchmark::State& state) {
    CopyReader reader;
    const int expected = static_cast<int>(g_book->Entries().size());
    for (auto _ : state) {
        int read = 0;
        for (const auto& copy : g_book->WorkingCopies()) {
            read += LoadSide(reader.File(), reader.Groups(), copy.path, copy.side);
        }
        if (read != expected) {
            state.SkipWithError("the book did not read back whole");
            break;
        }
    }
    CountBytes(state, CopiesBytes());
}

// The two passes of a load apart, for the record.
void BM_CountEntries(benchmark::State& state) {
    CopyReader reader;
    for (auto _ : state) {
        for (const auto& copy : g_book->WorkingCopies()) {
            benchmark::DoNotOptimize(reader.File().CountEntries(copy.path, copy.side));
        }
    }
    CountBytes(state, CopiesBytes());
}

void BM_ReadBook(benchmark::State& state) {
    CopyReader reader;
    std::vector<book::AddressEntry> entries(g_book->Entries().size());
    for (auto _ : state) {
        for (const auto& copy : g_book->WorkingCopies()) {
            reader.Groups().ResetGroups();
            benchmark::DoNotOptimize(reader.File().ReadBook(copy.path, copy.side, entries));
        }
    }
    CountBytes(state, CopiesBytes());
}

// Baseline of the reader: only cutting the same files into lines.
void BM_SplitLines(benchmark::State& state) {
    // Every line of a working copy ends with CR LF.
    std::size_t expected = 0;
    for (const auto& copy : g_book->WorkingCopies()) {
        std::ifstream in(copy.path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
             at = bytes.find("\r\n", at + 2)) {
            ++expected;
        }
    }
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const auto& copy : g_book->WorkingCopies()) {
            lines += SplitLines(copy.path);
        }
        if (lines != expected) {
            state.SkipWithError("the copies did not split into the book's lines");
            break;
        }
    }
    CountBytes(state, CopiesBytes());
}

// The one pass over books beyond the cap, for the growth of its cost.
void BM_ReadLargeBook(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = g_book->LargeBookPath(count);
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    book::BookText text;
    for (auto _ : state) {
        file.ReadBookText(path, book::Side::Mail, text);
        if (text.Entries().size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("the large book did not read back whole");
            break;
        }
    }
}

// The editor's load of the same books, which keeps no more than the side's cap of entries.
void BM_LoadLargeBook(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = g_book->LargeBookPath(count);
    book::GroupTable groups(book::Edition::Japanese);
    const book::DataFile file(groups);
    for (auto _ : state) {
        if (LoadSide(file, groups, path, book::Side::Mail) != count) {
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

// The tool's dump of the whole book with its passwords, run in process as the shell runs it.
std::string DumpBook() {
    std::ostringstream out;
    std::ostringstream err;
    cli::RunTool(
        {"--language", "1041", "--codepage", "932", "dump", g_book->BookPath(), "--passwords"}, out,
        err);
    return std::move(out).str();
}

void BM_Dump(benchmark::State& state) {
    for (auto _ : state) {
        const std::string json = DumpBook();
        benchmark::DoNotOptimize(json.data());
    }
    CountBytes(state, g_book->Bytes().size());
}

// The book's texts decoded to UTF-8 once, for the dump's baseline.
struct PreparedBook {
    struct Entry {
        int kind, regNo, folderNo;
        std::string address, comment, name, name2, password;
    };
    struct Member {
        int slot;
        std::string address, folderNo, name, name2;
    };
    struct Group {
        int kind, memberCount, regNo;
        std::string password;
        std::vector<Member> members;
    };
    std::vector<Entry> entries;
    std::vector<Group> groups;
};

std::string Utf8(const std::string& bytes) {
    const QByteArray utf8 = platform::DecodeForDisplay(bytes, 932).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

PreparedBook PrepareBook() {
    PreparedBook book;
    for (const book::AddressEntry& e : g_book->Entries()) {
        book.entries.push_back({e.kind, e.regNo, e.folderNo, Utf8(e.address), Utf8(e.comment),
                                Utf8(e.name), Utf8(e.name2), Utf8(e.password)});
    }
    for (const book::GroupRecord& record : g_book->Groups().Records()) {
        if (record.regNo == 0) {
            continue;
        }
        PreparedBook::Group group{
            record.kind, record.memberCount, record.regNo, Utf8(record.password), {}};
        for (std::size_t slot = 0; slot < record.members.size(); ++slot) {
            const book::GroupMember& m = record.members[slot];
            if (m.InUse()) {
                group.members.push_back({static_cast<int>(slot), Utf8(m.address), Utf8(m.folderNo),
                                         Utf8(m.name), Utf8(m.name2)});
            }
        }
        book.groups.push_back(std::move(group));
    }
    return book;
}

// The same JSON as the dump's, keys sorted by name, written to a stream as the dump writes it.
std::string WritePrepared(const PreparedBook& book) {
    cli::DumpJson json;
    json.BeginObject().Key("entries").BeginArray();
    for (const PreparedBook::Entry& e : book.entries) {
        json.Item().BeginObject();
        json.Key("address").String(e.address).Key("comment").String(e.comment);
        json.Key("folderNo").Number(e.folderNo).Key("kind").Number(e.kind);
        json.Key("name").String(e.name).Key("name2").String(e.name2);
        json.Key("password").String(e.password).Key("regNo").Number(e.regNo);
        json.End();
    }
    json.End().Key("groups").BeginArray();
    for (const PreparedBook::Group& g : book.groups) {
        json.Item().BeginObject();
        json.Key("kind").Number(g.kind).Key("memberCount").Number(g.memberCount);
        json.Key("members").BeginArray();
        for (const PreparedBook::Member& m : g.members) {
            json.Item().BeginObject();
            json.Key("address").String(m.address).Key("folderNo").String(m.folderNo);
            json.Key("name").String(m.name).Key("name2").String(m.name2);
            json.Key("slot").Number(m.slot);
            json.End();
        }
        json.End();
        json.Key("password").String(g.password).Key("regNo").Number(g.regNo);
        json.End();
    }
    json.End().End();
    std::ostringstream out;
    out.write(json.Text().data(), static_cast<std::streamsize>(json.Text().size()));
    return std::move(out).str();
}

// Baseline of the dump: the same JSON from texts already decoded.
void BM_WritePreparedJson(benchmark::State& state) {
    const PreparedBook book = PrepareBook();
    if (WritePrepared(book) != DumpBook()) {
        state.SkipWithError("the prepared JSON is not the dump's");
        return;
    }
    for (auto _ : state) {
        const std::string json = WritePrepared(book);
        benchmark::DoNotOptimize(json.data());
    }
    CountBytes(state, g_book->Bytes().size());
}

// The fastest of the repetitions: on a shared machine every disturbance only adds time, so the
// fastest run is the one nearest what the code itself costs, for the baselines as for the rest.
double Fastest(const std::vector<double>& times) {
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_ReadBookText)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_LoadBook)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CountEntries)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ReadBook)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ReadLargeBook)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_LoadLargeBook)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_SplitLargeBook)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_FormatBook)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WriteBook)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ReplaceFile)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Dump)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WritePreparedJson)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// Shows the runs as usual and keeps the real time of each benchmark (its name with its arguments)
// for the ratios: the fastest of the repetitions, or the one run when there are none.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !fastest)) {
                continue;
            }
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // Seconds per iteration, whatever unit the table shows.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (fastest || m_seconds.count(name) == 0) {
                m_seconds[name] = seconds;
            }
        }
    }

    const double* Seconds(const std::string& name) const {
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? nullptr : &found->second;
    }

    void PrintRatio(const char* name, const char* measured, const char* baseline,
                    const char* baselineText, double goal) const {
        const double* m = Seconds(measured);
        const double* b = Seconds(baseline);
        if (m == nullptr || b == nullptr || *b <= 0) {
            bench::PrintNotMeasured(name, "a run failed or was filtered out");
            return;
        }
        bench::PrintGoal(name, *m / *b, baselineText, goal);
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
    // Buffers of megabytes come from the heap and stay there, for the baselines as for the rest:
    // otherwise each one is mapped anew, and the time goes to page faults that depend on what
    // ran before.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // A busy machine makes single runs jump: unless told otherwise, each benchmark runs nine
    // times and the ratios take the fastest.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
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

    std::printf(
        "\nReal time per pass. The reader is the one pass; the load is what the editor's list "
        "runs (count, then ReadBook), for the record.\n");
    reporter.PrintGrowth("reader (large books of mail destinations)", "BM_ReadLargeBook");
    reporter.PrintGrowth("load (the same books)", "BM_LoadLargeBook");
    reporter.PrintGrowth("line split (the same books)", "BM_SplitLargeBook");
    reporter.PrintRatio("reader", "BM_ReadBookText", "BM_SplitLines", "line split", kReaderGoal);
    reporter.PrintRatio("reader large", "BM_ReadLargeBook/100000", "BM_SplitLargeBook/100000",
                        "line split", kReaderGoal);
    reporter.PrintRatio("writer", "BM_WriteBook", "BM_ReplaceFile", "atomic replace", kWriterGoal);
    reporter.PrintRatio("dump", "BM_Dump", "BM_WritePreparedJson", "prepared JSON", kDumpGoal);
    g_book = nullptr;
    return 0;
}
