// The editor's own load and sort paths against a plain Qt item model that holds the same texts:
// - side load: LoadSide of a mail working copy (the count, the read, the rows and the sort that
//   ends every load), against filling a QStandardItemModel with the same rows and sorting it;
// - name sort: the Japanese edition's sort of column 0 by the first names, against
//   std::stable_sort of the same names' collation keys made beforehand;
// - list sort: the sort of column 0 by the list's text order, against std::stable_sort of the
//   same texts by the same order.
// Each at 1,000, 10,000 and 100,000 rows, the list sort also at 1,000,000; the goals hold at
// 100,000, the list sort's at 1,000,000. `--max-rows N` stops at a smaller size. The view runs
// without its main window, on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStringDecoder>
#include <QTreeView>
#include <QtGlobal>

#include "bench/BenchReport.h"
#include "bench/ScratchFolder.h"
#include "book/AddressEntry.h"
#include "book/CAddrConfigDoc.h"
#include "book/DataFile.h"
#include "book/GroupTable.h"
#include "framework/CommandSet.h"
#include "framework/ListControl.h"
#include "framework/MessageBoxHook.h"
#include "platform/ProcessLocale.h"
#include "platform/SortCollation.h"
#include "ui/MainView.h"
#include "ui/RowTexts.h"
#include "ui/SideModel.h"
#include "ui/UiContext.h"
#include "view/CAddrConfigView.h"
#include "view/TextOrder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kSizes[] = {1000, 10000, 100000};
constexpr std::size_t kGoalSize = 100000;
// The list sort is also measured, and held to its goal, at a million rows, where a cost per
// comparison beyond the comparison itself shows.
constexpr std::size_t kListSortGoalSize = 1000000;
constexpr int kRepeats = 3;
constexpr double kLoadGoal = 5.0;
constexpr double kNameSortGoal = 5.0;
constexpr double kListSortGoal = 3.0;

struct Edition {
    std::uint32_t languageId;
    std::uint32_t codePage;
    const char* converter;  // the same code page for the plain model's own decoder
};

constexpr Edition kEnglish{platform::kLanguageEnglish, 1252, "windows-1252"};
constexpr Edition kJapanese{platform::kLanguageJapanese, 932, "windows-31j"};

// The edition in use and its sort order, for the editor's context and the plain model's
// comparisons.
const Edition* g_edition = &kEnglish;
std::uint32_t g_sortLocale = 0x0409;

void UseEdition(const Edition& edition) {
    g_edition = &edition;
    platform::SetCodePage(edition.codePage);
    g_sortLocale = platform::SortLocaleFor(edition.languageId, edition.codePage);
}

// The main window's side of the view, without a window: the row count goes nowhere.
class BenchHost : public MainWindowHost {
public:
    framework::CommandSet& Commands() override { return m_commands; }
    void SetView(MainView* /*view*/) override {}
    void EnableApply(bool /*enable*/) override {}
    void SetRowCountText(const QString& /*text*/) override {}
    QString WindowTitle() const override { return {}; }

private:
    framework::CommandSet m_commands;
};

std::string RandomText(std::mt19937& random, std::size_t low, std::size_t high) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    std::uniform_int_distribution<std::size_t> length(low, high);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof(kLetters) - 2);
    std::string text(length(random), ' ');
    for (char& ch : text) {
        ch = kLetters[letter(random)];
    }
    return text;
}

// Katakana of code page 932: lead byte 0x83, trail bytes 0x40 to 0x96.
std::string RandomKana(std::mt19937& random) {
    std::uniform_int_distribution<int> length(2, 7);
    std::uniform_int_distribution<int> trail(0x40, 0x96);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        int byte = trail(random);
        byte = byte == 0x7F ? 0x80 : byte;
        text += '\x83';
        text += static_cast<char>(byte);
    }
    return text;
}

// Mail destinations in registration order, names in no order. No white space: the reader trims
// it, and the plain model must hold what the editor reads back.
std::vector<book::AddressEntry> MakeEntries(std::size_t count, bool japanese) {
    std::mt19937 random(20240601u + static_cast<unsigned>(count));
    std::vector<book::AddressEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        book::AddressEntry& entry = entries[i];
        entry.kind = book::MailAddress;
        entry.regNo = static_cast<std::int32_t>(i + 1);
        entry.name = RandomText(random, 4, 16);
        entry.address = RandomText(random, 8, 30) + "@example.com";
        entry.comment = RandomText(random, 0, 40);
        if (japanese) {
            entry.name2 = RandomKana(random);
        }
    }
    return entries;
}

// The mail working copy of the entries, written once per edition and size.
std::string WriteWorkingCopy(const bench::ScratchFolder& folder, const Edition& edition,
                             const std::vector<book::AddressEntry>& entries) {
    const std::string path = folder.FilePath("mail-" + std::to_string(edition.languageId) + "-" +
                                             std::to_string(entries.size()) + ".dat");
    book::GroupTable groups(book::EditionOf(edition.languageId));
    bench::WriteFileOrExit(path, book::DataFile(groups).FormatBook(entries));
    return path;
}

// A row of the plain model: its texts decoded once, ordered by the list's own text order.
class BytesItem : public QStandardItem {
public:
    BytesItem(std::string bytes, QStringDecoder& decoder)
        : QStandardItem(
              decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))),
          m_bytes(std::move(bytes)) {}

    bool operator<(const QStandardItem& other) const override {
        return CompareTexts(m_bytes, static_cast<const BytesItem&>(other).m_bytes, g_sortLocale,
                            platform::CodePage()) < 0;
    }

private:
    std::string m_bytes;
};

// The plain model in a view of its own, shown like the list, so that both pay for a view.
struct PlainList {
    QStandardItemModel model;
    QTreeView view;

    PlainList() {
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        view.setModel(&model);
        view.resize(720, 480);
        view.show();
        QCoreApplication::processEvents();
    }

    void Clear() {
        model.clear();
        model.setColumnCount(4);
        QCoreApplication::processEvents();
    }

    // The rows as the mail side shows them, in the given order.
    double Fill(const std::vector<book::AddressEntry>& entries, const Edition& edition) {
        QStringDecoder decoder(edition.converter);
        const auto start = Clock::now();
        for (const book::AddressEntry& entry : entries) {
            const QList<QStandardItem*> row{
                new BytesItem(entry.name, decoder),
                new BytesItem(ui::ThreeDigits(entry.regNo), decoder),
                new BytesItem(entry.address, decoder),
                new BytesItem(entry.comment, decoder),
            };
            model.appendRow(row);
        }
        return bench::SecondsSince(start);
    }

    double Sort() {
        const auto start = Clock::now();
        model.sort(0);
        return bench::SecondsSince(start);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < model.rowCount(); ++row) {
            names.push_back(model.item(row, 0)->text().toStdString());
        }
        return names;
    }
};

// The editor's view over a document, without the main window, on the mail columns, in the
// edition in use.
struct EditorList {
    ui::UiContext context = ContextOfEdition();
    BenchHost host;
    CAddrConfigDoc document{book::EditionOf(context.languageId)};
    CAddrConfigView view{document, context, host};

    static ui::UiContext ContextOfEdition() {
        ui::UiContext context;
        context.languageId = g_edition->languageId;
        context.codePage = platform::CodePage();
        context.sortLocale = g_sortLocale;
        return context;
    }

    EditorList() {
        view.resize(720, 480);
        view.show();
        view.SetDisplayMode(book::Side::Mail);  // the first call makes the mail columns
        QCoreApplication::processEvents();
    }

    // Records and columns go, as a switch of sides takes them.
    void Clear() {
        view.SetDisplayMode(book::Side::Pc);
        view.SetDisplayMode(book::Side::Mail);
        QCoreApplication::processEvents();
    }

    double Load(const std::string& path) {
        const auto start = Clock::now();
        view.LoadSide(path, book::Side::Mail);
        return bench::SecondsSince(start);
    }

    double ClickHeader(int column) {
        const auto start = Clock::now();
        view.OnColumnClick(column);
        return bench::SecondsSince(start);
    }

    int Rows() const { return view.List().GetItemCount(); }

    // Column 0 as the operator reads it, or the first names of the Japanese edition.
    std::vector<std::string> Names(bool firstNames) const {
        std::vector<std::string> names;
        const framework::ListControl& list = view.List();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            names.push_back(firstNames ? view.RecordShown(row)->entry.name
                                       : list.GetItemText(row, 0));
        }
        return names;
    }
};

void Fail(const char* what, std::size_t size) {
    std::fprintf(stderr, "view_bench: %s at %zu rows\n", what, size);
    std::exit(1);
}

struct Result {
    std::vector<bench::GrowthPoint> measured;
    std::vector<bench::GrowthPoint> baseline;

    void Add(std::size_t size, double seconds, double baseSeconds) {
        measured.push_back({size, seconds});
        baseline.push_back({size, baseSeconds});
    }

    void Print(const char* name, const char* measuredText, const char* baselineText, double goal,
               std::size_t goalSize = kGoalSize) const {
        bench::PrintGrowth(std::string(name) + " (" + measuredText + ")", measured);
        bench::PrintGrowth(std::string(name) + " baseline (" + baselineText + ")", baseline);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            if (measured[i].size == goalSize && baseline[i].seconds > 0) {
                bench::PrintGoal(name, measured[i].seconds / baseline[i].seconds, baselineText,
                                 goal);
                return;
            }
        }
        bench::PrintNotMeasured(name, "stopped before " + std::to_string(goalSize) + " rows");
    }
};

void PrintStep(const char* name, std::size_t size, double seconds, double baseSeconds) {
    std::printf("  %s at %zu rows: %.2f ms against %.2f ms, %.2fx\n", name, size, seconds * 1e3,
                baseSeconds * 1e3, seconds / baseSeconds);
    std::fflush(stdout);
}

// The sort of column 0 after a sort by number, against std::stable_sort of the same texts.
void MeasureListSort(EditorList& editor, const std::string& path, std::size_t size, Result& list) {
    std::vector<std::string> unsorted;
    const double sortTime = bench::BestOf(kRepeats, [&] {
        editor.Clear();
        editor.Load(path);
        editor.ClickHeader(1);  // by number, the names in no order
        unsorted = editor.Names(false);
        return editor.ClickHeader(0);
    });
    std::vector<std::string> sorted;
    const double referenceTime = bench::BestOf(kRepeats, [&] {
        sorted = unsorted;
        const auto start = Clock::now();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const std::string& a, const std::string& b) {
                             return CompareTexts(a, b, g_sortLocale, platform::CodePage()) < 0;
                         });
        return bench::SecondsSince(start);
    });
    if (editor.Names(false) != sorted) {
        Fail("the list's order differs from std::stable_sort's", size);
    }
    PrintStep("list sort", size, sortTime, referenceTime);
    list.Add(size, sortTime, referenceTime);
}

// The side load and the list sort of the English edition, over the same books. The list sort is
// set against std::stable_sort of the same texts by the same order, the least a sort can cost:
// the plain Qt model's own sort of 100,000 rows turned quadratic when it ran a second time.
void MeasureLoadAndListSort(const bench::ScratchFolder& folder,
                            const std::vector<std::size_t>& sizes, Result& load, Result& list) {
    UseEdition(kEnglish);
    EditorList editor;
    PlainList plain;
    for (const std::size_t size : sizes) {
        const std::vector<book::AddressEntry> entries = MakeEntries(size, false);
        const std::string path = WriteWorkingCopy(folder, kEnglish, entries);
        const double loadTime = bench::BestOf(kRepeats, [&] {
            editor.Clear();
            const double seconds = editor.Load(path);
            if (editor.Rows() != static_cast<int>(size)) {
                Fail("the side did not load whole", size);
            }
            return seconds;
        });
        const double fillTime = bench::BestOf(kRepeats, [&] {
            plain.Clear();
            return plain.Fill(entries, kEnglish) + plain.Sort();
        });
        // The plain model holds decoded texts; the entries are ASCII, so they compare as bytes.
        if (editor.Names(false) != plain.Names()) {
            Fail("the loaded side is not in the plain model's order", size);
        }
        plain.Clear();
        PrintStep("side load", size, loadTime, fillTime);
        load.Add(size, loadTime, fillTime);

        MeasureListSort(editor, path, size, list);
    }
    if (sizes.empty() || sizes.back() < kGoalSize) {
        return;
    }
    // A million rows for the list sort alone: the plain model's fill is not measured there.
    const std::vector<book::AddressEntry> entries = MakeEntries(kListSortGoalSize, false);
    MeasureListSort(editor, WriteWorkingCopy(folder, kEnglish, entries), kListSortGoalSize, list);
}

// Collation keys of the Japanese edition's first names, made with Qt alone.
std::vector<QCollatorSortKey> NameKeys(const std::vector<std::string>& names) {
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringDecoder decoder(kJapanese.converter);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        keys.push_back(collator.sortKey(
            decoder.decode(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())))));
    }
    return keys;
}

void MeasureNameSort(const bench::ScratchFolder& folder, const std::vector<std::size_t>& sizes,
                     Result& result) {
    UseEdition(kJapanese);
    EditorList editor;
    for (const std::size_t size : sizes) {
        const std::vector<book::AddressEntry> entries = MakeEntries(size, true);
        const std::string path = WriteWorkingCopy(folder, kJapanese, entries);
        std::vector<std::string> unsorted;
        const double sort = bench::BestOf(kRepeats, [&] {
            editor.Clear();
            editor.Load(path);
            editor.ClickHeader(1);
            unsorted = editor.Names(true);
            return editor.ClickHeader(0);
        });
        const std::vector<QCollatorSortKey> keys = NameKeys(unsorted);
        std::vector<std::size_t> order(size);
        const double keySort = bench::BestOf(kRepeats, [&] {
            std::iota(order.begin(), order.end(), std::size_t{0});
            const auto start = Clock::now();
            std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
                return keys[a].compare(keys[b]) < 0;
            });
            return bench::SecondsSince(start);
        });
        std::vector<std::string> expected;
        for (const std::size_t from : order) {
            expected.push_back(unsorted[from]);
        }
        if (editor.Names(true) != expected) {
            Fail("the name sort differs from the order of the collation keys", size);
        }
        PrintStep("name sort", size, sort, keySort);
        result.Add(size, sort, keySort);
    }
}

std::vector<std::size_t> SizesUpTo(std::size_t maxRows) {
    std::vector<std::size_t> sizes;
    for (const std::size_t size : kSizes) {
        if (size <= maxRows) {
            sizes.push_back(size);
        }
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::size_t maxRows = kGoalSize;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--max-rows") == 0) {
            maxRows = static_cast<std::size_t>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    QApplication app(argc, argv);
    // The books hold more than a side keeps, which the view reports at the first load of each:
    // the report is answered here instead of waiting for an operator.
    framework::MessageBoxHook boxes;
    const bench::ScratchFolder folder("brevia-view-bench");
    const std::vector<std::size_t> sizes = SizesUpTo(maxRows);

    Result load;
    Result list;
    MeasureLoadAndListSort(folder, sizes, load, list);
    Result names;
    MeasureNameSort(folder, sizes, names);

    std::printf("\nBest real time of %d runs:\n", kRepeats);
    load.Print("side load", "LoadSide in 1033", "Qt model fill and sort", kLoadGoal);
    names.Print("name sort", "column 0 in 1041", "stable_sort on keys", kNameSortGoal);
    list.Print("list sort", "column 0 in 1033", "stable_sort of the texts", kListSortGoal,
               kListSortGoalSize);
    return 0;
}
