#pragma once
// Repeatable bytes of every value, for coders and transfers that must carry
// any byte unchanged.
#include <cstddef>
#include <random>
#include <string>

namespace mailtest {

inline std::string RandomBytes(std::size_t ACount, unsigned ASeed = 7) {
    std::mt19937 random(ASeed);
    std::string data;
    for (std::size_t i = 0; i < ACount; ++i)
        data += static_cast<char>(random() & 0xFF);
    return data;
}

} // namespace mailtest
