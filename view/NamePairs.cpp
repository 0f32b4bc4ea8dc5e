#include "view/NamePairs.h"

#include <algorithm>

#include "platform/MultiByte.h"

void NamePairs::AddNamePair(std::uint32_t key, std::string name, std::string name2) {
    m_pairs.push_back(NamePair{key, std::move(name), std::move(name2)});
    if (!m_indexStale) {
        m_firstOfKey.emplace(key, m_pairs.size() - 1);  // an earlier pair of the key stays first
    }
}

void NamePairs::ClearNamePairs() {
    m_pairs.clear();
    m_firstOfKey.clear();
    m_indexStale = false;
}

void NamePairs::RebuildIndex() const {
    m_firstOfKey.clear();
    m_firstOfKey.reserve(m_pairs.size());
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        m_firstOfKey.emplace(m_pairs[i].rowKey, i);
    }
    m_indexStale = false;
}

const NamePair* NamePairs::Find(std::uint32_t key) const {
    if (m_indexStale) {
        RebuildIndex();
    }
    const auto found = m_firstOfKey.find(key);
    return found == m_firstOfKey.end() ? nullptr : &m_pairs[found->second];
}

std::string NamePairs::FindNamePair(std::uint32_t key, int which) const {
    const NamePair* pair = Find(key);
    if (pair == nullptr) {
        return {};
    }
    return which == 1 ? pair->name : pair->name2;
}

void NamePairs::UpdateNamePair(std::uint32_t key, std::string name, std::string name2) {
    if (NamePair* pair = const_cast<NamePair*>(Find(key))) {
        pair->name = std::move(name);
        pair->name2 = std::move(name2);
    }
}

void NamePairs::RemoveNamePair(std::uint32_t key) {
    if (const NamePair* pair = Find(key)) {
        m_pairs.erase(m_pairs.begin() + (pair - m_pairs.data()));
        m_indexStale = true;
    }
}

bool NamePairs::IsNameInNamePairs(std::string_view text, int selector) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(), [&](const NamePair& pair) {
        return platform::MbsIEqual(selector == 1 ? pair.name : pair.name2, text);
    });
}

std::string NamePairs::FindNameByName2(std::string_view name2) const {
    for (const NamePair& pair : m_pairs) {
        if (platform::MbsCmp(pair.name2, name2) == 0) {
            return pair.name;
        }
    }
    return {};
}
