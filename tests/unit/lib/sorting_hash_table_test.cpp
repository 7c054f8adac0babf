/*
 * Tests SortingHashTable, which finds entries by key and also links them in a chain sorted by key,
 * ignoring case. The ordering tests fill a table through PutData, read the chain back with Walk
 * and compare it with a list ordered independently. Equal keys coexist: the chain holds the newest
 * first, while look-up and removal take the oldest. The fixture resets the global dialog and
 * assertion state that the size-limit test relies on.
 */
#include "lib/sorting_hash_table.h"

#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Folding to lower case decides where '_' (95) sorts: before 'a' (97), though it comes after 'Z'
// (90).
std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The entries in chain order, checking that the chain holds every used slot once.
std::vector<std::pair<std::string, int>> Walk(const SortingHashTable<int>& table)
{
    std::vector<std::pair<std::string, int>> entries;
    for (int slot = table.OrderedFirst(); slot != -1; slot = table.OrderedNext(slot)) {
        EXPECT_TRUE(table.ValidIndex(slot));
        entries.emplace_back(table.GetName(slot), table.GetData(slot));
        // A chain with more entries than the table has slots must revisit one; without the break
        // the walk would never end.
        if (entries.size() > static_cast<size_t>(table.Size())) {
            ADD_FAILURE() << "the chain loops";
            break;
        }
    }
    int used = 0;
    for (int slot = 0; slot < table.Size(); ++slot) {
        used += table.ValidIndex(slot) ? 1 : 0;
    }
    // A revisited slot would have looped and failed above, so equal counts mean that no used slot
    // is left out of the chain.
    EXPECT_EQ(used, static_cast<int>(entries.size()));
    return entries;
}

class SortingHashTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Queued answers and the silenced flag are global, so they are reset on both sides of a
        // test to keep one from affecting the next.
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
    void TearDown() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
};

TEST_F(SortingHashTableTest, WalkIsInKeyOrderIgnoringCaseAcrossGrowth)
{
    const std::vector<std::string> sorted = {"_under", "alpha", "Beta", "beta2", "Delta", "echo",
                                             "FOXTROT", "golf", "Hotel", "india", "juliet", "KILO",
                                             "lima", "Mike", "november", "oscar", "Papa"};
    std::vector<std::string> shuffled = sorted;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));

    SortingHashTable<int> table;
    for (const std::string& key : shuffled) {
        table.PutData(key.c_str(), 0);
    }
    // Seventeen keys need 64 slots, as a table is filled at most half: 32 slots hold 16.
    EXPECT_EQ(table.Size(), 64);  // grown four times

    std::vector<std::string> walked;
    for (const auto& entry : Walk(table)) {
        walked.push_back(entry.first);
    }
    EXPECT_EQ(walked, sorted);
}

TEST_F(SortingHashTableTest, NewKeyGoesBeforeEqualKeysAndLookUpStillFindsFirst)
{
    SortingHashTable<int> table;
    table.PutData("b", 0);
    table.PutData("Tab", 1);
    table.PutData("TAB", 2);
    table.PutData("a", 0);
    table.PutData("tab", 3);
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 0}, {"b", 0}, {"tab", 3}, {"TAB", 2}, {"Tab", 1}};
    EXPECT_EQ(Walk(table), expected);
    EXPECT_EQ(table.GetData("tAb", 0), 1);

    // Growth keeps both orders: the chain's and the look-up's.
    char key[8];
    // Twenty more keys, all sorting after "tab", make 25 and force growth to 64 slots; the first
    // five chain entries must not move.
    for (int i = 0; i < 20; ++i) {
        snprintf(key, sizeof(key), "z%d", i);
        table.PutData(key, 0);
    }
    const auto walked = Walk(table);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), walked.begin()));
    EXPECT_EQ(table.GetData("tAb", 0), 1);
}

TEST_F(SortingHashTableTest, RandomInsertsAndRemovalsKeepChainSorted)
{
    std::mt19937 random(31);
    const std::string alphabet = "aAbBcC_";
    std::vector<std::string> pool;
    // Gives 56 spellings but only 20 distinct keys once case is ignored, so equal keys pile up
    // quickly.
    for (char a : alphabet) {
        pool.emplace_back(1, a);
        for (char b : alphabet) {
            pool.push_back(std::string{a, b});
        }
    }

    SortingHashTable<int> table;
    // In chain order: ascending ignoring case, the newest of equal keys first.
    std::vector<std::pair<std::string, int>> model;
    auto lessNoCase = [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); };

    for (int step = 0; step < 2000; ++step) {
        const std::string& key = pool[random() % pool.size()];
        if (random() % 3 != 0) {
            // The step number as value tells apart entries whose keys are equal.
            table.PutData(key.c_str(), step);
            const auto at = std::find_if(model.begin(), model.end(), [&](const auto& entry) {
                return !lessNoCase(entry.first, key);
            });
            model.insert(at, {key, step});
        } else {
            table.RemoveData(key.c_str());
            // The entry removed is the one inserted first: the last of its equals in the chain.
            int oldest = -1;
            // No early exit, as the last match is the oldest. With no match the model stays
            // unchanged, and so must the table.
            for (int i = 0; i < static_cast<int>(model.size()); ++i) {
                if (Lower(model[i].first) == Lower(key)) {
                    oldest = i;
                }
            }
            if (oldest >= 0) {
                model.erase(model.begin() + oldest);
            }
        }
        ASSERT_EQ(Walk(table), model) << "step " << step;
    }
}

TEST_F(SortingHashTableTest, TableStopsAt32768SlotsWithAssertion)
{
    // Keys arrive in descending order, so each goes to the front of the chain at once.
    SortingHashTable<int> table;
    char key[8];
    for (int i = 16383; i >= 0; --i) {
        // Zero padding makes text order equal number order; unpadded, "10" would sort before "9".
        snprintf(key, sizeof(key), "%05d", i);
        ASSERT_GE(table.PutData(key, i), 0);
    }
    EXPECT_EQ(table.Size(), 32768);
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());

    // Queued before the call, so that the assertion dialog is answered No and PutData goes on to
    // return -1.
    QueueMessageDialogAnswer(ResultNo);
    EXPECT_EQ(table.PutData("extra", 0), -1);
    const auto dialogs = TakeAnsweredMessageDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].text.find("Hashtable grew too large"), std::string::npos);

    int count = 0;
    int previous = -1;
    for (int slot = table.OrderedFirst(); slot != -1; slot = table.OrderedNext(slot)) {
        // Values equal key numbers, so the chain must read 0, 1, 2 up to 16383; a gap, swap or
        // loop fails at once.
        ASSERT_EQ(table.GetData(slot), previous + 1);
        previous = table.GetData(slot);
        ++count;
    }
    EXPECT_EQ(count, 16384);
    EXPECT_EQ(table.GetIndex("extra"), -1);
}

TEST_F(SortingHashTableTest, EmptyClearsChain)
{
    SortingHashTable<char*> table;
    table.PutData("b", new char[2]{"b"});
    table.PutData("a", new char[2]{"a"});
    table.EmptyAndDelete();
    EXPECT_EQ(table.OrderedFirst(), -1);
    table.PutData("c", nullptr);
    EXPECT_STREQ(table.GetName(table.OrderedFirst()), "c");
    // The sole entry must end the chain; a link kept from before the emptying would show here.
    EXPECT_EQ(table.OrderedNext(table.OrderedFirst()), -1);
}

}  // namespace
