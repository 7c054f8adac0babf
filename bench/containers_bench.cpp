// The editor's containers beside their standard-library peers, measured in the same run.

#include "lib/cached_list.h"
#include "lib/hash_table.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Makes the list hold 0 .. count - 1, appended one by one as a file load appends lines.
void Refill(CachedList<int>& list, int count)
{
    list.Empty();
    for (int i = 0; i < count; ++i) {
        list.PutData(i);
    }
}

// Times summing the list by index, from the first item to the last or back.
void TimeIndexWalk(benchmark::State& state, CachedList<int>& list, bool backwards)
{
    const int size = list.Size();
    for (auto _ : state) {
        long sum = 0;
        for (int n = 0; n < size; ++n) {
            sum += list.GetData(backwards ? size - 1 - n : n);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * size);
}

// An index loop over a CachedList: the cached node makes each index one pointer step.
void CachedListIndexWalk(benchmark::State& state)
{
    CachedList<int> list;
    Refill(list, static_cast<int>(state.range(0)));
    TimeIndexWalk(state, list, false);
}

// The same loop from the last index down to the first.
void CachedListBackwardWalk(benchmark::State& state)
{
    CachedList<int> list;
    Refill(list, static_cast<int>(state.range(0)));
    TimeIndexWalk(state, list, true);
}

// A forward index loop over a list whose every other node was inserted in the middle, as
// edits leave a document: its nodes do not follow each other in memory.
void CachedListEditedIndexWalk(benchmark::State& state)
{
    const int half = static_cast<int>(state.range(0)) / 2;
    CachedList<int> list;
    Refill(list, half);
    for (int i = 0; i < half; ++i) {
        list.PutDataAtIndex(i, 2 * i + 1);
    }
    TimeIndexWalk(state, list, false);
}

// Building a list by appending, as a file load does, and emptying it again.
void CachedListAppend(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CachedList<int> list;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            list.PutData(i);
        }
        benchmark::DoNotOptimize(list.GetItem(count - 1));
        list.Empty();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Building a list by putting each item in front.
void CachedListPrepend(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CachedList<int> list;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            list.PutDataAtStart(i);
        }
        benchmark::DoNotOptimize(list.GetItem(0));
        list.Empty();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Times `edit(list, i)` for each i below the benchmark's count, on a list refilled with
// `sizeFactor` times that many items before each round and looked into at its start.
template <typename Edit>
void TimeEdits(benchmark::State& state, int sizeFactor, Edit edit)
{
    const int count = static_cast<int>(state.range(0));
    CachedList<int> list;
    for (auto _ : state) {
        state.PauseTiming();
        Refill(list, sizeFactor * count);
        list.GetItem(0);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            edit(list, i);
        }
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Inserting after every item of an appended list, walking down it through the cache: the
// editor splitting lines one after another.
void CachedListInsertInMiddle(benchmark::State& state)
{
    TimeEdits(state, 1, [](CachedList<int>& list, int i) { list.PutDataAtIndex(i, 2 * i + 1); });
}

// Removing every other item of an appended list, walking down it through the cache.
void CachedListRemoveFromMiddle(benchmark::State& state)
{
    TimeEdits(state, 2, [](CachedList<int>& list, int i) { list.RemoveData(i + 1); });
}

// Inserting a run of items one after another in the middle of an appended list: a paste of
// many lines.
void CachedListInsertRun(benchmark::State& state)
{
    const int middle = static_cast<int>(state.range(0)) / 2;
    TimeEdits(state, 1,
              [middle](CachedList<int>& list, int i) { list.PutDataAtIndex(i, middle + i); });
}

// Removing a run of items at one index in the middle of an appended list: deleting many lines.
void CachedListRemoveRun(benchmark::State& state)
{
    const int middle = static_cast<int>(state.range(0)) / 2;
    TimeEdits(state, 2, [middle](CachedList<int>& list, int) { list.RemoveData(middle); });
}

// Removing the first item until the list is empty.
void CachedListRemoveFromFront(benchmark::State& state)
{
    TimeEdits(state, 1, [](CachedList<int>& list, int) { list.RemoveData(0); });
}

// The peer: iterating a std::list.
void StdListIterate(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::list<int> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(i);
    }
    for (auto _ : state) {
        long sum = 0;
        for (int item : list) {
            sum += item;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// What an index loop over a linked list costs without a cache: each index walks from the head.
void StdListNaiveIndexWalk(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::list<int> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(i);
    }
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < count; ++i) {
            // std::next steps node by node from begin(), so one pass over n elements takes
            // n(n-1)/2 steps: 499,500 for 1,000 elements.
            sum += *std::next(list.begin(), i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Folds A to Z only, whatever the locale: 'Q' becomes 'q', while digits, punctuation and the bytes
// of UTF-8 sequences come back unchanged.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Has to agree with NoCaseEqual: both go through FoldCase, so "Width" and "WIDTH" hash alike and
// compare equal. Changing the folding in one alone would make the map miss keys it holds. Both
// declare is_transparent, which the map requires before find accepts a string_view.
struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const
    {
        size_t hash = 14695981039346656037u;  // FNV-1a
        for (char c : text) {
            // The cast keeps a byte above 127 from being sign-extended where char is signed, which
            // would flip the upper bits of the hash. The multiplication is unsigned and wraps by
            // design.
            hash = (hash ^ static_cast<unsigned char>(FoldCase(c))) * 1099511628211u;
        }
        return hash;
    }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        // Different lengths settle the answer at once, and equal lengths let the loop index b by
        // a's size.
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (FoldCase(a[i]) != FoldCase(b[i])) {
                return false;
            }
        }
        return true;
    }
};

// Names of the kind the editor keys its tables by (commands, settings, profiler scopes).
std::vector<std::string> MakeKeys(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        // Gives Command0Colour, Command1Width, Command2Colour and so on; the number makes each key
        // distinct, so no entry replaces another.
        keys.push_back("Command" + std::to_string(i) + (i % 2 == 0 ? "Colour" : "Width"));
    }
    return keys;
}

void HashTableLookUp(benchmark::State& state)
{
    const std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)));
    HashTable<int> table;
    for (size_t i = 0; i < keys.size(); ++i) {
        table.PutData(keys[i].c_str(), static_cast<int>(i));
    }
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys) {
            sum += table.GetData(key.c_str(), 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}

// The peer: std::unordered_map with a case-blind FNV-1a hash, looked up without copying keys.
void UnorderedMapLookUp(benchmark::State& state)
{
    const std::vector<std::string> keys = MakeKeys(static_cast<int>(state.range(0)));
    std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> map;
    for (size_t i = 0; i < keys.size(); ++i) {
        map.emplace(keys[i], static_cast<int>(i));
    }
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys) {
            const auto found = map.find(std::string_view(key));
            sum += found != map.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(keys.size()));
}

BENCHMARK(CachedListIndexWalk)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListBackwardWalk)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListEditedIndexWalk)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListAppend)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListPrepend)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListInsertInMiddle)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListRemoveFromMiddle)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListInsertRun)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListRemoveRun)->Arg(1000)->Arg(100000);
BENCHMARK(CachedListRemoveFromFront)->Arg(1000)->Arg(100000);
BENCHMARK(StdListIterate)->Arg(1000)->Arg(100000);
BENCHMARK(StdListNaiveIndexWalk)->Arg(1000)->Arg(10000);
BENCHMARK(HashTableLookUp)->Arg(100)->Arg(1000);
BENCHMARK(UnorderedMapLookUp)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
