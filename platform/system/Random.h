#pragma once

#include <functional>

namespace platform {

// Seeds the random generator from the clock.
void seedRandomFromClock();

// A random integer between `low` and `high`, both included, each value equally likely.
int randomBetween(int low, int high);

// Tests decide the picks: while set, randomBetween returns what the function gives for the bounds.
void setRandomForTesting(std::function<int(int low, int high)> pick);

} // namespace platform
