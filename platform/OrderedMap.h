#pragma once
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Quorvel::BrightmereApp::Platform {

// A map that keeps its keys in insertion order. Lookups are linear: the maps
// it stands for (report properties, composite values, folder maps) are small.
template <typename K, typename V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& [k, v] : init) insert(k, v);
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    iterator find(const K& key) {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
    }
    bool contains(const K& key) const { return find(key) != items_.end(); }

    // Adds a new key at the end; false when the key is already there.
    bool insert(const K& key, V value) {
        if (contains(key)) return false;
        items_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds a key the caller knows is not there yet (read from a unique
    // source), without the linear look for it.
    void append(const K& key, V value) { items_.emplace_back(key, std::move(value)); }
    // Replaces the value in place, or appends the key.
    void set(const K& key, V value) {
        auto it = find(key);
        if (it != items_.end()) it->second = std::move(value);
        else items_.emplace_back(key, std::move(value));
    }
    bool remove(const K& key) {
        auto it = find(key);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == items_.end()) throw std::out_of_range("key not found");
        return it->second;
    }
    V& at(const K& key) {
        auto it = find(key);
        if (it == items_.end()) throw std::out_of_range("key not found");
        return it->second;
    }
    std::optional<V> value(const K& key) const {
        auto it = find(key);
        if (it == items_.end()) return std::nullopt;
        return it->second;
    }
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != items_.end()) return it->second;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(items_.size());
        for (const auto& p : items_) out.push_back(p.first);
        return out;
    }

    bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

private:
    std::vector<value_type> items_;
};

} // namespace Quorvel::BrightmereApp::Platform
