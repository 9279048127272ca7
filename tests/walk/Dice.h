#pragma once

#include <QList>

#include <cstdint>

namespace quarvo::walk {

// The walk's only source of chance: the same seed gives the same throws on every machine.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 when n is not positive).
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    template <class T>
    const T& pick(const QList<T>& items) { return items[below(static_cast<int>(items.size()))]; }
    // An index drawn with the given weights (none positive: 0).
    int weighted(const QList<int>& weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int roll = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (roll < weights[i])
                return i;
            roll -= weights[i];
        }
        return 0;
    }

private:
    std::uint64_t state_;
};

}  // namespace quarvo::walk
