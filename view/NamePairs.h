#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The Japanese edition's two names of each row, keyed by the row's key, in insertion order;
// lookups take the first match.
struct NamePair {
    std::uint32_t rowKey = 0;
    std::string name;
    std::string name2;
};

class NamePairs {
public:
    void AddNamePair(std::uint32_t key, std::string name, std::string name2);
    // `name` when `which` is 1, `name2` otherwise; empty when no pair has the key.
    std::string FindNamePair(std::uint32_t key, int which) const;
    void UpdateNamePair(std::uint32_t key, std::string name, std::string name2);
    void RemoveNamePair(std::uint32_t key);
    void ClearNamePairs() { m_pairs.clear(); }
    // 1 when some pair's name (selector 1) or second name (selector 0) is exactly `text`.
    int IsNameInNamePairs(std::string_view text, int selector) const;
    // The name of the first pair whose second name is exactly `name2`, or empty.
    std::string FindNameByName2(std::string_view name2) const;
    // The pair of the key, or nothing; for the sort, which asks for every comparison.
    const NamePair* Find(std::uint32_t key) const;
    std::size_t size() const { return m_pairs.size(); }

private:
    std::vector<NamePair> m_pairs;
};
