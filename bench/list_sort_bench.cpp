// Sorting the list control by a callback that finds both rows by key and compares their texts,
// as the main view sorts its rows, against std::sort of the same texts with the same comparison.
// The goal is that the list costs at most five times the plain sort. A program to run by hand;
// it shows a window on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QtGlobal>

#include "framework/ListControl.h"
#include "platform/MultiByte.h"
#include "platform/ProcessLocale.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRepeats = 3;
constexpr double kGoal = 5.0;

using Clock = std::chrono::steady_clock;
using Compare = int (*)(std::string_view, std::string_view);

struct Book {
    std::vector<std::string> names;
    std::vector<std::string> numbers;
    std::vector<std::string> addresses;
};

std::string RandomText(std::mt19937& random, std::size_t low, std::size_t high) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-";
    std::uniform_int_distribution<std::size_t> length(low, high);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof(kLetters) - 2);
    std::string text(length(random), ' ');
    for (char& ch : text) {
        ch = kLetters[letter(random)];
    }
    return text;
}

Book MakeBook() {
    std::mt19937 random(20240601);
    Book book;
    for (int i = 0; i < kRows; ++i) {
        book.names.push_back(RandomText(random, 4, 16));
        book.numbers.push_back(std::to_string(1 + i % 100));
        book.addresses.push_back(RandomText(random, 8, 40) + "@example.com");
    }
    return book;
}

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

double Fill(framework::ListControl& list, const Book& book) {
    list.DeleteAllItems();
    const auto start = Clock::now();
    for (int i = 0; i < kRows; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int row = list.InsertItem(i, book.names[index], 0, static_cast<std::uint32_t>(i));
        list.SetItemText(row, 1, book.numbers[index]);
        list.SetItemText(row, 2, book.addresses[index]);
        list.SetItemText(row, 3, book.names[index]);
    }
    return Seconds(Clock::now() - start);
}

double SortList(framework::ListControl& list, Compare compare) {
    const auto start = Clock::now();
    list.SortItems([&list, compare](std::uint32_t key1, std::uint32_t key2) {
        const int row1 = list.FindItemByKey(key1);
        const int row2 = list.FindItemByKey(key2);
        if (row2 < 0) {
            return 0;
        }
        const int result = compare(list.GetItemText(row1, 0), list.GetItemText(row2, 0));
        return result < 0 ? -1 : result > 0 ? 1 : 0;
    });
    return Seconds(Clock::now() - start);
}

double SortPlain(std::vector<std::string>& texts, Compare compare) {
    const auto start = Clock::now();
    std::sort(texts.begin(), texts.end(),
              [compare](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
    return Seconds(Clock::now() - start);
}

int CompareCaseless(std::string_view a, std::string_view b) {
    return platform::MbsICmp(a, b);
}

int CompareBytes(std::string_view a, std::string_view b) {
    return a.compare(b);
}

// Best of a few runs of each, from the same unsorted rows every time. False when the list's
// order is not the plain sort's.
bool Measure(framework::ListControl& list, const Book& book, Compare compare, double& listTime,
             double& plainTime) {
    listTime = 1e9;
    plainTime = 1e9;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        Fill(list, book);
        listTime = std::min(listTime, SortList(list, compare));
        std::vector<std::string> texts = book.names;
        plainTime = std::min(plainTime, SortPlain(texts, compare));
        for (int row = 0; row < kRows; ++row) {
            if (compare(list.GetItemText(row, 0), texts[static_cast<std::size_t>(row)]) != 0) {
                return false;
            }
        }
    }
    return true;
}

double PerRow(double seconds, double unit) {
    return seconds / kRows * unit;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    platform::SetCodePage(1252);

    const Book book = MakeBook();
    framework::ListControl list;
    list.InsertColumn(0, "Name", 120);
    list.InsertColumn(1, "Number", 60);
    list.InsertColumn(2, "Address", 200);
    list.InsertColumn(3, "Comment", 300);
    list.resize(700, 500);
    list.show();
    QCoreApplication::processEvents();

    const double fill = Fill(list, book);
    std::printf("fill: %d rows, %.2f us per row\n", kRows, PerRow(fill, 1e6));

    // The caseless order is the one the list's own search uses; the byte order leaves the least
    // to the comparison itself and so shows the list's share most plainly: that is the goal's.
    double listTime = 0;
    double plainTime = 0;
    if (!Measure(list, book, CompareCaseless, listTime, plainTime)) {
        std::fprintf(stderr, "the list's order differs from the plain sort's\n");
        return 1;
    }
    std::printf("caseless order: list %.0f ns per row, plain %.0f ns per row, %.2fx\n",
                PerRow(listTime, 1e9), PerRow(plainTime, 1e9), listTime / plainTime);

    if (!Measure(list, book, CompareBytes, listTime, plainTime)) {
        std::fprintf(stderr, "the list's order differs from the plain sort's\n");
        return 1;
    }
    std::printf("byte order:     list %.0f ns per row, plain %.0f ns per row\n",
                PerRow(listTime, 1e9), PerRow(plainTime, 1e9));
    std::printf("list sort: %.2fx of plain sort, goal %.0fx\n", listTime / plainTime, kGoal);
    return 0;
}
