// The CSV import against plain work on the same bytes and texts. First what the reader's memory
// follows: the peak of a child reading 4,000,000 lines that keep no row, and one line of 100 MB,
// against a child that reads nothing (goal: under 16 MB more); and the peak of a child that keeps
// the rows of a file of 1,000,000 lines, against the file's size (goal 3x). Then the reader,
// scoring that file into the rows it keeps, against splitting the file into lines and fields
// (goal 3x), and the same for the file with every field quoted. Then the confirmation list,
// loading 100,000 rows and sorting them, against filling a plain Qt item model with the same
// texts (goal 5x). A program to run by hand; it makes its files in a temp folder of its own and
// shows nothing unless QT_QPA_PLATFORM says otherwise.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "bench/BenchReport.h"
#include "book/CsvFile.h"
#include "book/CsvRowTable.h"
#include "editors/CImportConfirmDlg.h"
#include "editors/ImportTarget.h"
#include "framework/ListControl.h"
#include "framework/ModalDialogHook.h"
#include "platform/CodePageText.h"
#include "platform/ProcessLocale.h"
#include "ui/UiContext.h"

namespace {

constexpr int kFileLines = 1000000;
constexpr int kListRows = 100000;
constexpr int kRepeats = 3;
constexpr double kReaderGoal = 3.0;
constexpr double kListGoal = 5.0;
constexpr int kEmptyLines = 4000000;
constexpr std::size_t kLongLineBytes = 100u << 20;
constexpr double kMemoryGoalMb = 16.0;
constexpr double kKeptMemoryGoal = 3.0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

template <typename Work>
double Best(Work work) {
    double best = 1e9;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = Clock::now();
        work();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

std::string RandomWord(std::mt19937& random, std::size_t low, std::size_t high) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> length(low, high);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof(kLetters) - 2);
    std::string word(length(random), ' ');
    for (char& ch : word) {
        ch = kLetters[letter(random)];
    }
    return word;
}

// A mail program's export: name, mail address, phone, comment; a few rows with faults. With
// `quoteAll` every field is quoted, as some mail programs write them, and a few names hold a
// doubled quote.
std::string MakeCsv(int lines, bool quoteAll = false) {
    std::mt19937 random(20261224);
    const auto field = [quoteAll](const std::string& text) {
        return quoteAll ? "\"" + text + "\"" : text;
    };
    std::string text = quoteAll ? "\"Name\",\"E-mail\",\"Phone\",\"Comment\"\r\n"
                                : "Name,E-mail,Phone,Comment\r\n";
    for (int i = 0; i < lines; ++i) {
        const std::string name = RandomWord(random, 3, 9) + " " + RandomWord(random, 3, 9);
        const std::string odd = quoteAll ? "\"\"" + name + "\"\"" : "\"" + name + "\"";
        text += field(i % 97 == 0 ? odd : name) + "," +
                field(RandomWord(random, 4, 12) + "@example.com") + "," +
                field("+1 555 " + std::to_string(1000 + i % 9000)) + "," +
                field(i % 3 == 0 ? RandomWord(random, 5, 20) : std::string()) + "\r\n";
    }
    return text;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The same file read in large pieces and cut at every line end and every comma.
std::size_t SplitBaseline(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::vector<char> chunk(1 << 20);
    std::string carry;
    std::size_t fields = 0;
    const auto splitLine = [&fields](std::string_view line) {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = line.find(',', start);
            parts.push_back(line.substr(start, comma - start));
            if (comma == std::string_view::npos) {
                break;
            }
            start = comma + 1;
        }
        fields += parts.size();
    };
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        if (got == 0) {
            break;
        }
        std::string_view rest(chunk.data(), got);
        for (;;) {
            const std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                carry.append(rest);
                break;
            }
            carry.append(rest.substr(0, end));
            splitLine(carry);
            carry.clear();
            rest.remove_prefix(end + 1);
        }
    }
    if (!carry.empty()) {
        splitLine(carry);
    }
    std::fclose(file);
    return fields;
}

// A main list that takes nothing; the confirmation only reads and sorts here.
class NoTarget : public ImportTarget {
public:
    bool IsTextInListColumn(std::string_view, ui::Field) const override { return false; }
    bool IsNameInList(std::string_view) const override { return false; }
    bool IsNameInNamePairs(std::string_view, int) const override { return false; }
    std::string FindNameByName2(std::string_view) const override { return {}; }
    int CountAddressRows() const override { return 0; }
    bool GetMemberCandidates(std::span<book::GroupMember>) const override { return false; }
    int GetRowCount() const override { return 0; }
    int FindFreeNumber() const override { return 1; }
    int AddRecord(book::AddressEntry) override { return 0; }
    std::string MakeUniquePairName(std::string_view base, int) override {
        return std::string(base);
    }
    void Resort() override {}
    void SetDirty(bool) override {}
};

int LoadConfirmation(const ui::UiContext& context, const std::string& path) {
    NoTarget target;
    framework::ModalDialogHook hook;
    int rows = 0;
    hook.QueueStep([&rows](framework::ModalDialog& dialog) {
        rows = static_cast<CImportConfirmDlg&>(dialog).List().GetItemCount();
        framework::PressOk(dialog);
    });
    CImportConfirmDlg confirm(context, target);
    confirm.m_csvPath = path;
    confirm.m_columns = {.commentColumn = 3, .addressColumn = 1, .nameColumn = 0};
    confirm.DoModal();
    return rows;
}

// The same texts into a plain item model, one item per cell, decoded as the list shows them.
void PlainFill(const std::vector<book::AddressEntry>& rows, std::uint32_t codePage) {
    QStandardItemModel model(0, 4);
    for (const book::AddressEntry& row : rows) {
        QList<QStandardItem*> items;
        items << new QStandardItem(QString::fromLatin1(CImportConfirmDlg::MarkOf(row.checkLevel)))
              << new QStandardItem(platform::DecodeForDisplay(row.name, codePage))
              << new QStandardItem(platform::DecodeForDisplay(row.address, codePage))
              << new QStandardItem(platform::DecodeForDisplay(row.comment, codePage));
        model.appendRow(items);
    }
}

// The peak resident memory in MB of a child that runs `work`.
template <typename Work>
double ChildPeakMb(Work work) {
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Before any thread starts: the children fork from a process of one thread.
bool ReportMemory(const std::string& folder) {
    const std::string empty = folder + "/empty-lines.csv";
    const std::string longLine = folder + "/long-line.csv";
    std::string text = "Name,E-mail\n";
    text.reserve(text.size() + 2 * kEmptyLines);
    for (int i = 0; i < kEmptyLines; ++i) {
        text += ",\n";
    }
    if (!WriteFile(empty, text)) {
        return false;
    }
    text = "Name,E-mail,Comment\nAnn,ann@example.com,";
    text.append(kLongLineBytes, 'c');
    text += "\n";
    if (!WriteFile(longLine, text)) {
        return false;
    }
    const std::string million = folder + "/million.csv";
    text = MakeCsv(kFileLines);
    const double fileMb = static_cast<double>(text.size()) / (1 << 20);
    if (!WriteFile(million, text)) {
        return false;
    }
    text = std::string();
    text.shrink_to_fit();
    const book::CsvColumns columns{.commentColumn = 2, .addressColumn = 1, .nameColumn = 0};
    const double idle = ChildPeakMb([] {});
    const double many = ChildPeakMb(
        [&] { static_cast<void>(book::ReadCsvRows(empty, columns, book::Edition::Standard)); });
    const double one = ChildPeakMb(
        [&] { static_cast<void>(book::ReadCsvRows(longLine, columns, book::Edition::Standard)); });
    std::printf(
        "memory: idle child %.1f MB; %d lines keeping no row %.1f MB; one line of %zu MB "
        "%.1f MB\n",
        idle, kEmptyLines, many, kLongLineBytes >> 20, one);
    std::printf("csv memory: +%.1f MB and +%.1f MB over idle, goal under %.0f MB\n", many - idle,
                one - idle, kMemoryGoalMb);

    // Keeping every row of a million lines: in the row table, and (for comparison) as entries.
    const book::CsvColumns kept{.commentColumn = 3, .addressColumn = 1, .nameColumn = 0};
    const double table = ChildPeakMb([&] {
        book::CsvRowTable rows;
        static_cast<void>(book::ReadCsvRows(million, book::GuessCsvReadOptions(million), kept,
                                            book::Edition::Standard, rows));
    });
    const double entries = ChildPeakMb(
        [&] { static_cast<void>(book::ReadCsvRows(million, kept, book::Edition::Standard)); });
    std::printf("memory: a file of %.1f MB kept in the row table %.1f MB, as entries %.1f MB\n",
                fileMb, table - idle, entries - idle);
    bench::PrintGoal("csv memory kept", (table - idle) / fileMb, "the file's size",
                     kKeptMemoryGoal);

    // The whole import of the million lines as the operator meets it: the confirmation read,
    // sorted and filled, against a program with its window system up and nothing read.
    const auto withApplication = [](const auto& work) {
        return ChildPeakMb([&work] {
            int argc = 1;
            char name[] = "csv_bench";
            char* argv[] = {name, nullptr};
            QApplication app(argc, argv);
            work();
        });
    };
    const double shownIdle = withApplication([] {});
    const double shown = withApplication([&] {
        ui::UiContext context;
        static_cast<void>(LoadConfirmation(context, million));
    });
    std::printf("memory: the confirmation of %.1f MB %.1f MB over an idle window system\n", fileMb,
                shown - shownIdle);
    bench::PrintGoal("csv memory shown", (shown - shownIdle) / fileMb, "the file's size",
                     kKeptMemoryGoal);
    return true;
}

// Reads and scores `path` into a row table with the options guessed once, as the mapping dialog
// does before the confirmation reads; the rows are freed outside the measured time.
double ReadTable(const std::string& path, const book::CsvColumns& columns, std::size_t& kept) {
    const book::CsvReadOptions options = book::GuessCsvReadOptions(path);
    double best = 1e9;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        book::CsvRowTable rows;
        const auto start = Clock::now();
        static_cast<void>(book::ReadCsvRows(path, options, columns, book::Edition::Standard, rows));
        best = std::min(best, Seconds(Clock::now() - start));
        kept = rows.Size();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    {
        QTemporaryDir memoryFolder;
        if (!memoryFolder.isValid() || !ReportMemory(memoryFolder.path().toStdString())) {
            std::fprintf(stderr, "csv_bench: cannot write the memory files\n");
            return 1;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::SetCodePage(1252);
    QTemporaryDir folder;
    const std::string big = folder.filePath(QStringLiteral("big.csv")).toStdString();
    const std::string small = folder.filePath(QStringLiteral("list.csv")).toStdString();
    if (!folder.isValid() || !WriteFile(big, MakeCsv(kFileLines)) ||
        !WriteFile(small, MakeCsv(kListRows))) {
        std::fprintf(stderr, "csv_bench: cannot write the files\n");
        return 1;
    }

    const book::CsvColumns columns{.commentColumn = 3, .addressColumn = 1, .nameColumn = 0};
    std::size_t kept = 0;
    std::size_t fields = 0;
    const double guess = Best([&] { static_cast<void>(book::GuessCsvReadOptions(big)); });
    const double reader = ReadTable(big, columns, kept);
    const double baseline = Best([&] { fields = SplitBaseline(big); });
    std::printf(
        "reader: %zu rows kept in %.3f s (guessing the options %.3f s); baseline: %zu "
        "fields in %.3f s\n",
        kept, reader, guess, fields, baseline);
    double entries = 1e9;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        const auto start = Clock::now();
        const std::vector<book::AddressEntry> rows =
            book::ReadCsvRows(big, columns, book::Edition::Standard);
        entries = std::min(entries, Seconds(Clock::now() - start));
    }
    std::printf("reader: guessing and keeping the rows as entries %.3f s (%.2fx)\n", entries,
                entries / baseline);
    bench::PrintGoal("csv", reader / baseline, "splitting into fields", kReaderGoal);

    const std::string quoted = folder.filePath(QStringLiteral("quoted.csv")).toStdString();
    if (!WriteFile(quoted, MakeCsv(kFileLines, true))) {
        std::fprintf(stderr, "csv_bench: cannot write the files\n");
        return 1;
    }
    std::size_t quotedKept = 0;
    const double quotedReader = ReadTable(quoted, columns, quotedKept);
    const double quotedBaseline = Best([&] { fields = SplitBaseline(quoted); });
    std::printf("quoted reader: %zu rows kept in %.3f s; baseline: %zu fields in %.3f s\n",
                quotedKept, quotedReader, fields, quotedBaseline);
    bench::PrintGoal("csv quoted", quotedReader / quotedBaseline, "splitting into fields",
                     kReaderGoal);

    // "reader" as the argument measures the reader alone, for a profiler.
    if (argc > 1 && std::string_view(argv[1]) == "reader") {
        return 0;
    }
    ui::UiContext context;
    int listed = 0;
    const double list = Best([&] { listed = LoadConfirmation(context, small); });
    const std::vector<book::AddressEntry> rows =
        book::ReadCsvRows(small, columns, book::Edition::Standard);
    const double plain = Best([&] { PlainFill(rows, context.codePage); });
    std::printf("list: %d rows loaded and sorted in %.3f s; plain fill %.3f s\n", listed, list,
                plain);
    bench::PrintGoal("csv list", list / plain, "plain fill", kListGoal);
    return 0;
}
