#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    void ClearNamePairs();
    // Whether some pair's name (selector 1) or second name (selector 0) is `text`, letter case
    // ignored by the one rule of platform/NameFolding.h, as the list and the groups compare names.
    bool IsNameInNamePairs(std::string_view text, int selector) const;
    // The name of the first pair whose second name is exactly `name2`, or empty.
    std::string FindNameByName2(std::string_view name2) const;
    // The first pair with the key, or nothing; in constant time, for the sort, which asks for
    // every row.
    const NamePair* Find(std::uint32_t key) const;
    std::size_t size() const { return m_pairs.size(); }

private:
    void RebuildIndex() const;

    std::vector<NamePair> m_pairs;
    // The position of the first pair of each key. Kept up to date as pairs are added, rebuilt on
    // the first lookup after a removal moved the pairs behind it.
    mutable std::unordered_map<std::uint32_t, std::size_t> m_firstOfKey;
    mutable bool m_indexStale = false;
};
