#include "view/NamePairs.h"

#include <algorithm>

#include "platform/MultiByte.h"

void NamePairs::AddNamePair(std::uint32_t key, std::string name, std::string name2) {
    m_pairs.push_back(NamePair{key, std::move(name), std::move(name2)});
}

const NamePair* NamePairs::Find(std::uint32_t key) const {
    auto it = std::find_if(m_pairs.begin(), m_pairs.end(),
                           [key](const NamePair& pair) { return pair.rowKey == key; });
    return it == m_pairs.end() ? nullptr : &*it;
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
    auto it = std::find_if(m_pairs.begin(), m_pairs.end(),
                           [key](const NamePair& pair) { return pair.rowKey == key; });
    if (it != m_pairs.end()) {
        m_pairs.erase(it);
    }
}

int NamePairs::IsNameInNamePairs(std::string_view text, int selector) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(),
                       [&](const NamePair& pair) {
                           return platform::MbsCmp(selector == 1 ? pair.name : pair.name2, text) ==
                                  0;
                       })
               ? 1
               : 0;
}

std::string NamePairs::FindNameByName2(std::string_view name2) const {
    for (const NamePair& pair : m_pairs) {
        if (platform::MbsCmp(pair.name2, name2) == 0) {
            return pair.name;
        }
    }
    return {};
}
