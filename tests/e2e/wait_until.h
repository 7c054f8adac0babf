#pragma once

#include <functional>

// Seconds an end-to-end test waits for the editor; generous for sanitised builds on a loaded
// machine.
constexpr double kPatience = 20.0;

// Polls the condition every 10 ms until it holds (true) or the patience runs out (false).
bool WaitUntil(const std::function<bool()>& condition);
