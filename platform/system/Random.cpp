/*
 * Draws integers from one engine shared by the whole process, seeded from the random device on
 * first use and again from the clock on request. A function set by a test takes the engine's
 * place.
 */
#include "platform/system/Random.h"

#include <chrono>
#include <random>

namespace platform {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}
std::function<int(int, int)>& testPick() {
    static std::function<int(int, int)> pick;
    return pick;
}
} // namespace

void seedRandomFromClock() {
    // The clock's finest count, so two draws within one second still get different seeds.
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator().seed(static_cast<std::mt19937_64::result_type>(now));
}

int randomBetween(int low, int high) {
    // Reversed bounds give low before a test's function is asked; the distribution below requires
    // low <= high.
    if (high < low)
        return low;
    if (testPick())
        return testPick()(low, high);
    std::uniform_int_distribution<int> distribution(low, high);
    return distribution(generator());
}

void setRandomForTesting(std::function<int(int, int)> pick) {
    testPick() = std::move(pick);
}

} // namespace platform
