// A shown grid driven by a long seeded sequence of public operations and
// real key events, checked after every step against a plain model (the
// walk itself is the grid walk fuzz target's; its corpus is replayed with
// the others).
#include "grid/fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> WalkBytes(unsigned Seed) {
    std::mt19937 Random(Seed);
    std::vector<std::uint8_t> Bytes(1000);
    for (auto& Byte : Bytes)
        Byte = static_cast<std::uint8_t>(Random() & 0xFF);
    return Bytes;
}

TEST(GridWalk, SeededWalksOfOperationsOnAShownGridMatchThePlainModel) {
    for (unsigned Seed : {6u, 7u, 8u, 12u, 15u, 18u, 24u, 25u, 29u, 32u, 42u, 45u, 50u, 57u, 68u,
                          71u, 128u, 205u, 222u}) {
        const std::vector<std::uint8_t> Bytes = WalkBytes(Seed);
        EXPECT_EQ(grid::fuzz::WalkGrid(Bytes.data(), Bytes.size()), "") << "seed " << Seed;
    }
}

// Seeds of the wide walk that once found a fault, and a few more.
TEST(GridWalk, WideWalksKeepTheGridWholeAndItsWindowAsAFullRepaintDrawsIt) {
    for (unsigned Seed :
         {1u, 2u, 4u, 8u, 9u, 16u, 21u, 22u, 42u, 53u, 73u, 94u,
          102u, 103u, 107u, 108u, 133u, 134u, 171u, 195u, 270u, 291u, 322u, 371u,
          382u, 401u, 439u, 457u, 486u, 510u, 512u, 525u, 560u, 598u, 690u, 768u,
          800u, 824u, 988u, 1397u, 1492u}) {
        const std::vector<std::uint8_t> Bytes = WalkBytes(Seed);
        EXPECT_EQ(grid::fuzz::WalkGridWidely(Bytes.data(), Bytes.size()), "") << "seed " << Seed;
    }
}

// The long run outside CI, e.g. under the sanitizers:
//   GRID_WALK_SEEDS=1000 GRID_WALK_FIRST_SEED=1 grid_tests --gtest_filter=GridWalk.WideWalksOfSeedsFromTheEnvironment
// Each seed is named on standard error before it runs, so that a crash
// names its seed.
TEST(GridWalk, WideWalksOfSeedsFromTheEnvironment) {
    const char* Count = std::getenv("GRID_WALK_SEEDS");
    if (!Count) GTEST_SKIP() << "GRID_WALK_SEEDS gives the number of seeds to walk";
    const char* First = std::getenv("GRID_WALK_FIRST_SEED");
    const unsigned long From = First ? std::strtoul(First, nullptr, 10) : 1;
    const unsigned long Seeds = std::strtoul(Count, nullptr, 10);
    int Failed = 0;
    for (unsigned long Seed = From; Seed < From + Seeds; ++Seed) {
        std::fprintf(stderr, "grid walk seed %lu\n", Seed);
        const std::vector<std::uint8_t> Bytes = WalkBytes(static_cast<unsigned>(Seed));
        const std::string Found = grid::fuzz::WalkGridWidely(Bytes.data(), Bytes.size());
        if (!Found.empty()) ++Failed;
        EXPECT_EQ(Found, "") << "seed " << Seed;
    }
    std::fprintf(stderr, "grid walk: %lu seeds from %lu, %d failed\n", Seeds, From, Failed);
}

} // namespace
