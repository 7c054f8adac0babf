// Opening and closing a profile section, beside what the same work costs without the profiler.

#include "lib/profile_section.h"
#include "lib/profiler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>

namespace {

// The tags the editor uses, so that the look-up runs in a table of realistic size.
constexpr const char* kTags[] = {
    "InputManagerAdvance", "GuiManagerAdvance", "Render", "GuiManagerRender", "Flip", "Sleep",
    "Debugger", "DocViewManager", "DocView", "Gutter", "SelectionBlock", "Text", "CloseGadget",
    "Scrollbars", "FillBackground", "ContainerTabbed", "MenuBar", "StatusBar", "EditBox",
    "TextButton", "TickBox", "CommandHistory", "ResultsView", "RenderPathLabel",
    "UpdateWindowTitle", "Profiler"};

// Long enough that a std::string of it no longer fits inside the string object.
constexpr const char* kTag = "GuiManagerRender";

void AddAllTags(Profiler& profiler)
{
    for (const char* tag : kTags) {
        ProfileSection section(tag, profiler);
    }
}

// Under an expanded parent: the look-up, two clock readings and the figures.
void ProfileSectionTimed(benchmark::State& state)
{
    Profiler profiler;
    AddAllTags(profiler);
    for (auto _ : state) {
        ProfileSection section(kTag, profiler);
    }
    benchmark::DoNotOptimize(profiler.RootElement().FindOrAddChild(kTag)->m_currentNumCalls);
}

// Under a collapsed parent: the look-up alone.
void ProfileSectionUntimed(benchmark::State& state)
{
    Profiler profiler;
    ProfileSection collapsed("Render", profiler);
    AddAllTags(profiler);
    for (auto _ : state) {
        ProfileSection section(kTag, profiler);
    }
}

// The peer: the two clock readings any timing takes.
void SteadyClockPair(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(end - start);
    }
}

// The peer of the look-up: a standard map keyed by a string made from the tag on every call.
void StdMapTagLookUp(benchmark::State& state)
{
    std::unordered_map<std::string, int> calls;
    for (const char* tag : kTags) {
        calls[tag] = 0;
    }
    for (auto _ : state) {
        ++calls[std::string(kTag)];
    }
    benchmark::DoNotOptimize(calls[kTag]);
}

}  // namespace

BENCHMARK(ProfileSectionTimed);
BENCHMARK(ProfileSectionUntimed);
BENCHMARK(SteadyClockPair);
BENCHMARK(StdMapTagLookUp);
