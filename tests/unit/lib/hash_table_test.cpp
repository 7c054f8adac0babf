#include "lib/hash_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// A key, made from `prefix` and a number, whose probe starts at `home` in a table with `mask`.
std::string KeyWithHome(int home, int mask, const std::string& prefix)
{
    for (int n = 0;; ++n) {
        std::string key = prefix + std::to_string(n);
        if ((HashTable<int>::Hash(key.c_str()) & mask) == home) {
            return key;
        }
    }
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

int UsedSlots(const HashTable<int>& table)
{
    int used = 0;
    for (int slot = 0; slot < table.Size(); ++slot) {
        used += table.ValidIndex(slot) ? 1 : 0;
    }
    return used;
}

TEST(HashTable, HashIgnoresLetterCaseAndSpreadsSimilarNames)
{
    EXPECT_EQ(HashTable<int>::Hash(""), HashTable<int>::Hash(""));
    EXPECT_EQ(HashTable<int>::Hash("TabSize.cpp"), HashTable<int>::Hash("tabsize.CPP"));
    EXPECT_NE(HashTable<int>::Hash("a1"), HashTable<int>::Hash("A2"));

    // Names of one family must not share a handful of hash values: that turns a look-up into
    // a scan of one long probe run.
    std::vector<int> hashes;
    for (int n = 0; n < 1000; ++n) {
        for (const char* suffix : {"Colour", "Width"}) {
            const int hash = HashTable<int>::Hash(("Command" + std::to_string(n) + suffix).c_str());
            EXPECT_GE(hash, 0);
            EXPECT_LE(hash, 0xFFFF);
            hashes.push_back(hash);
        }
    }
    std::sort(hashes.begin(), hashes.end());
    const auto distinct = std::unique(hashes.begin(), hashes.end()) - hashes.begin();
    EXPECT_GT(distinct, 1900);
}

TEST(HashTable, EqualKeysAreBothKeptAndLookUpFindsFirstInserted)
{
    HashTable<int> table;
    table.PutData("Tab", 1);
    table.PutData("TAB", 2);
    EXPECT_EQ(table.Size(), 4);
    EXPECT_EQ(UsedSlots(table), 2);
    EXPECT_EQ(table.GetData("tab", 0), 1);

    table.PutData("other", 3);
    EXPECT_EQ(table.Size(), 8);
    EXPECT_EQ(table.GetData("tab", 0), 1);

    table.RemoveData("tAB");
    EXPECT_EQ(table.GetData("tab", 0), 2);
    table.RemoveData("tab");
    EXPECT_EQ(table.GetIndex("TAB"), -1);
    EXPECT_EQ(table.GetData("TAB", -7), -7);
    EXPECT_EQ(table.GetData("OTHER", 0), 3);
}

TEST(HashTable, OnlyLettersIgnoreCase)
{
    // "[" and "{" differ only in bit 5, like "A" and "a": same probe run, different keys.
    HashTable<int> table;
    table.PutData("[x]", 1);
    EXPECT_EQ(table.GetData("[X]", 0), 1);
    EXPECT_EQ(table.GetIndex("{x}"), -1);
}

TEST(HashTable, RemovalKeepsKeysThatProbedPastTheirSlotFindable)
{
    const int mask = 7;
    // Two keys start at `home`, the second probing on into home + 1, where a third key starts
    // and so probes on to home + 2. Home 7 wraps the run round to slot 0.
    for (int home : {2, 6, 7}) {
        const std::string keys[] = {KeyWithHome(home, mask, "a"), KeyWithHome(home, mask, "b"),
                                    KeyWithHome((home + 1) & mask, mask, "c")};
        for (int removed = 0; removed < 3; ++removed) {
            SCOPED_TRACE(testing::Message() << "home " << home << " removing " << keys[removed]);
            HashTable<int> table;
            for (int i = 0; i < 3; ++i) {
                table.PutData(keys[i].c_str(), i + 1);
            }
            ASSERT_EQ(table.Size(), mask + 1);
            ASSERT_EQ(table.GetIndex(keys[2].c_str()), (home + 2) & mask);

            table.RemoveData(keys[removed].c_str());
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(table.GetData(keys[i].c_str(), 0), i == removed ? 0 : i + 1) << keys[i];
            }
            EXPECT_EQ(UsedSlots(table), 2);
        }
    }
}

TEST(HashTable, KeysAreCopiedAndWalkedBySlot)
{
    HashTable<int> table;
    char name[] = "Name";
    const int slot = table.PutData(name, 4);
    name[0] = 'X';
    EXPECT_TRUE(table.ValidIndex(slot));
    EXPECT_STREQ(table.GetName(slot), "Name");
    EXPECT_EQ(table.GetData(slot), 4);
    EXPECT_EQ(table.GetData("NAME", 0), 4);
    EXPECT_EQ(table.GetIndex("Xame"), -1);
    EXPECT_FALSE(table.ValidIndex(-1));
    EXPECT_FALSE(table.ValidIndex(table.Size()));
}

TEST(HashTable, EmptyKeepsSizeAndFreesEverySlot)
{
    HashTable<int> table;
    for (int i = 0; i < 5; ++i) {
        table.PutData(std::to_string(i).c_str(), i);
    }
    const int size = table.Size();
    table.Empty();
    EXPECT_EQ(table.Size(), size);
    EXPECT_EQ(UsedSlots(table), 0);
    EXPECT_EQ(table.GetIndex("3"), -1);
    table.PutData("3", 33);
    EXPECT_EQ(table.GetData("3", 0), 33);

    // Run under the address sanitizer: a leak or a delete that does not match new fails.
    HashTable<char*> owned;
    owned.PutData("one", new char[4]{"one"});
    owned.PutData("two", new char[4]{"two"});
    owned.EmptyAndDelete();
    EXPECT_EQ(owned.GetIndex("one"), -1);
}

// Short keys over a few characters collide and repeat a lot, in both cases, so probe runs are
// long, wrap round the end of the table and hold equal keys; removals cut holes into them.
TEST(HashTable, RandomInsertsAndRemovalsMatchModel)
{
    std::mt19937 random(77);
    const std::string alphabet = "aAbB[{";
    std::vector<std::string> pool;
    for (char a : alphabet) {
        pool.emplace_back(1, a);
        for (char b : alphabet) {
            pool.push_back(std::string{a, b});
            pool.push_back(std::string{a, b, a});
        }
    }
    auto pick = [&]() -> const std::string& { return pool[random() % pool.size()]; };

    // The model: per key, ignoring case, its entries' items oldest first; a look-up answers
    // the oldest.
    HashTable<int> table;
    std::map<std::string, std::deque<int>> model;
    int modelSize = 0;
    auto expected = [&model](const std::string& key) {
        const auto entries = model.find(Lower(key));
        return entries == model.end() || entries->second.empty() ? -1 : entries->second.front();
    };

    for (int step = 0; step < 3000; ++step) {
        const std::string& key = pick();
        std::deque<int>& entries = model[Lower(key)];
        if (random() % 3 != 0) {
            table.PutData(key.c_str(), step);
            entries.push_back(step);
            ++modelSize;
        } else {
            table.RemoveData(key.c_str());
            if (!entries.empty()) {
                entries.pop_front();
                --modelSize;
            }
        }

        ASSERT_EQ(UsedSlots(table), modelSize) << "step " << step;
        ASSERT_LE(2 * UsedSlots(table), table.Size());
        for (const std::string& probe : pool) {
            ASSERT_EQ(table.GetData(probe.c_str(), -1), expected(probe))
                << "step " << step << " key " << probe;
        }
    }
}

}  // namespace
