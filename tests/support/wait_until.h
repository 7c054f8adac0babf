#pragma once

#include <functional>

// Seconds a test waits for another thread or process; generous for sanitised builds on a loaded
// machine.
constexpr double kPatience = 20.0;

// Polls the condition every 10 ms until it holds (true) or the seconds run out (false).
bool WaitUntil(const std::function<bool()>& condition, double seconds = kPatience);
