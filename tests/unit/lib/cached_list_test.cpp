#include "lib/cached_list.h"

#include "lib/debug_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {

// A list at namespace scope must need no constructor code.
constinit CachedList<int> g_staticList;

class CachedListTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
    void TearDown() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    static void Fill(CachedList<int>& list, const std::vector<int>& items)
    {
        for (int item : items) {
            list.PutData(item);
        }
    }

    // Walks the list by index both ways, so a broken next or previous link shows up, and
    // leaves the cache where it was.
    static void ExpectContents(CachedList<int>& list, const std::vector<int>& expected)
    {
        ASSERT_EQ(list.Size(), static_cast<int>(expected.size()));
        const int cachedIndex = list.CachedIndex();
        std::vector<int> forwards;
        for (int i = 0; i < list.Size(); ++i) {
            forwards.push_back(list.GetItem(i)->m_data);
        }
        std::vector<int> backwards;
        for (int i = list.Size() - 1; i >= 0; --i) {
            backwards.push_back(list.GetItem(i)->m_data);
        }
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(forwards, expected);
        EXPECT_EQ(backwards, expected);
        if (cachedIndex >= 0) {
            list.GetItem(cachedIndex);  // restore the cache the walk moved
        }
    }
};

TEST_F(CachedListTest, StaticListStartsEmptyAndWorks)
{
    EXPECT_EQ(g_staticList.Size(), 0);
    EXPECT_EQ(g_staticList.CachedIndex(), -1);
    EXPECT_EQ(g_staticList.GetItem(0), nullptr);
    g_staticList.PutData(7);
    EXPECT_EQ(g_staticList.GetData(0), 7);
    g_staticList.Empty();
    EXPECT_EQ(g_staticList.CachedIndex(), -1);
}

TEST_F(CachedListTest, WalkingUpAndDownKeepsCacheOnEachIndex)
{
    CachedList<int> list;
    std::vector<int> items;
    for (int i = 0; i < 50; ++i) {
        items.push_back(i * 10);
    }
    Fill(list, items);

    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(list.GetData(i), i * 10);
        EXPECT_EQ(list.CachedIndex(), i);
    }
    for (int i = 49; i >= 0; --i) {
        EXPECT_EQ(list.GetData(i), i * 10);
        EXPECT_EQ(list.CachedIndex(), i);
    }
    // Jumps that start from the first node, the last node or the cached one all land right.
    for (int i : {40, 3, 25, 49, 0, 30, 31, 12}) {
        EXPECT_EQ(list.GetData(i), i * 10);
        EXPECT_EQ(list.CachedIndex(), i);
    }
}

TEST_F(CachedListTest, InvalidIndexGivesNullAndLeavesCacheAlone)
{
    CachedList<const char*> list;
    list.PutData("a");
    list.PutData("b");
    list.PutData("c");
    list.GetItem(1);
    for (int index : {-1, 3, 4, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(list.GetItem(index), nullptr);
        EXPECT_EQ(list.GetData(index), nullptr);
        EXPECT_EQ(list.CachedIndex(), 1);
    }
    CachedList<int> empty;
    EXPECT_EQ(empty.GetData(0), 0);
    EXPECT_EQ(empty.CachedIndex(), -1);
}

TEST_F(CachedListTest, RemovalMovesCacheToNeighbour)
{
    struct Case {
        int size;
        int cachedBefore;
        int removeIndex;
        int cachedAfter;  // -1: the list is left empty
    };
    const Case cases[] = {
        {1, 0, 0, -1},  // the only node
        {4, 0, 0, 0},   // the first node: the new first node is cached
        {4, 3, 0, 0},
        {4, 3, 3, 2},  // the last node: the previous node is cached
        {4, 0, 2, 1},  // a middle node away from the cache
        {4, 3, 1, 0},
        {4, 2, 9, 2},  // not a valid index: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " cached " << c.cachedBefore
                                        << " remove " << c.removeIndex);
        CachedList<int> list;
        std::vector<int> model;
        for (int i = 0; i < c.size; ++i) {
            model.push_back(100 + i);
        }
        Fill(list, model);
        list.GetItem(c.cachedBefore);

        list.RemoveData(c.removeIndex);
        if (c.removeIndex < c.size) {
            model.erase(model.begin() + c.removeIndex);
        }

        EXPECT_EQ(list.CachedIndex(), c.cachedAfter);
        if (c.cachedAfter >= 0) {
            // The cached node and its index agree: a lookup there takes no step.
            EXPECT_EQ(list.GetData(c.cachedAfter), model[c.cachedAfter]);
        }
        ExpectContents(list, model);
    }
}

TEST_F(CachedListTest, PutDataAtIndexPrependsInsertsAndAppends)
{
    struct Case {
        int index;
        std::vector<int> expected;
        int cachedAfter;
    };
    const Case cases[] = {
        {0, {9, 1, 2, 3}, 2},  // in front: the cached node (at 1) moves up one
        {1, {1, 9, 2, 3}, 1},  // in the middle: the new node is cached at its index
        {2, {1, 2, 9, 3}, 2},
        {3, {1, 2, 3, 9}, 1},  // at the size: appended, the cache stays
        {7, {1, 2, 3, 9}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CachedList<int> list;
        Fill(list, {1, 2, 3});
        list.GetItem(1);
        list.PutDataAtIndex(9, c.index);
        EXPECT_EQ(list.CachedIndex(), c.cachedAfter);
        ExpectContents(list, c.expected);
    }

    CachedList<int> empty;
    empty.PutDataAtIndex(5, 0);
    EXPECT_EQ(empty.CachedIndex(), 0);
    ExpectContents(empty, {5});
}

TEST_F(CachedListTest, PutDataAtNegativeIndexAssertsAndStoresNothing)
{
    CachedList<int> list;
    Fill(list, {1, 2, 3});
    QueueMessageDialogAnswer(ResultNo);

    list.PutDataAtIndex(9, -2);

    const auto dialogs = TakeAnsweredMessageDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_NE(dialogs[0].text.find("PutDataAtIndex: GetItem failed"), std::string::npos);
    ExpectContents(list, {1, 2, 3});
}

// Every operation against a vector, with the links and the cache checked after each.
TEST_F(CachedListTest, RandomEditsMatchVectorModel)
{
    std::mt19937 random(20240611);
    CachedList<int> list;
    std::vector<int> model;
    auto below = [&random](int limit) {
        return static_cast<int>(random() % static_cast<unsigned>(limit));
    };

    for (int step = 0; step < 4000; ++step) {
        const int size = static_cast<int>(model.size());
        const int item = step + 1;  // never 0, the value for a missing index
        const int operation = below(6);
        switch (operation) {
        case 0:
            list.PutData(item);
            model.push_back(item);
            break;
        case 1:
        case 2: {
            const int index = operation == 1 ? 0 : below(size + 2);
            if (index == 0 && below(2) == 0) {
                list.PutDataAtStart(item);
            } else {
                list.PutDataAtIndex(item, index);
            }
            model.insert(model.begin() + std::min(index, size), item);
            break;
        }
        case 3:
            if (size > 0) {
                const int index = below(size);
                list.RemoveData(index);
                model.erase(model.begin() + index);
            }
            break;
        default: {
            const int index = below(size + 2) - 1;
            const int cachedBefore = list.CachedIndex();
            const int expected = index >= 0 && index < size ? model[index] : 0;
            ASSERT_EQ(list.GetData(index), expected) << "step " << step;
            ASSERT_EQ(list.CachedIndex(), expected != 0 ? index : cachedBefore);
            break;
        }
        }
        ASSERT_EQ(list.Size(), static_cast<int>(model.size()));
        if (model.empty()) {
            ASSERT_EQ(list.CachedIndex(), -1);
        } else {
            ASSERT_TRUE(list.ValidIndex(list.CachedIndex())) << "step " << step;
        }
        if (step % 97 == 0) {
            ExpectContents(list, model);
        }
    }
    ExpectContents(list, model);
}

// A list against a vector through long runs of random edits, lookups and walks that grow it,
// shrink it, empty it and fill it again, so freed slots are reused in every order and links
// are written down, changed and dropped again. After each batch every item is checked, by
// walks both ways and by jumps, and so is its node's address: nodes never move.
template <class T, class MakeItem>
void RunModel(uint32_t seed, int steps, MakeItem makeItem)
{
    std::mt19937 random(seed);
    auto below = [&random](int limit) {
        return static_cast<int>(random() % static_cast<unsigned>(limit));
    };
    CachedList<T> list;
    std::vector<T> model;
    std::vector<const void*> nodes;  // model[i]'s node
    int next = 1;

    auto checkAll = [&](int step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const int size = static_cast<int>(model.size());
        ASSERT_EQ(list.Size(), size);
        if (size == 0) {
            ASSERT_EQ(list.CachedIndex(), -1);
            ASSERT_EQ(list.GetItem(0), nullptr);
            ASSERT_EQ(list.LinkBytesForTesting(), 0u);
            return;
        }
        const int cachedIndex = list.CachedIndex();
        ASSERT_TRUE(list.ValidIndex(cachedIndex));
        for (int i = 0; i < size; ++i) {
            const auto* node = list.GetItem(i);
            ASSERT_EQ(node, nodes[i]) << "forwards at " << i;
            ASSERT_EQ(node->m_data, model[i]) << "forwards at " << i;
        }
        for (int i = size - 1; i >= 0; --i) {
            const auto* node = list.GetItem(i);
            ASSERT_EQ(node, nodes[i]) << "backwards at " << i;
            ASSERT_EQ(node->m_data, model[i]) << "backwards at " << i;
        }
        for (int jump = 0; jump < 8; ++jump) {
            const int i = below(size);
            ASSERT_EQ(list.GetItem(i), nodes[i]) << "jump to " << i;
            ASSERT_EQ(list.CachedIndex(), i);
        }
        ASSERT_EQ(list.GetItem(cachedIndex), nodes[cachedIndex]);
    };

    // Phases: growing, shrinking, and draining to empty; the list reaches well over a page of
    // link slots and many blocks.
    enum class Phase { Grow, Shrink, Drain };
    Phase phase = Phase::Grow;
    for (int step = 0; step < steps; ++step) {
        if (step % 700 == 0) {
            const int pick = below(10);
            phase = pick < 5 ? Phase::Grow : pick < 8 ? Phase::Shrink : Phase::Drain;
        }
        const int size = static_cast<int>(model.size());
        const int cachedBefore = list.CachedIndex();
        const int insertWeight = phase == Phase::Grow ? 70 : phase == Phase::Shrink ? 30 : 5;
        const int roll = below(100);
        if (phase == Phase::Drain && size == 0) {
            phase = Phase::Grow;  // empty: fill it again
        }
        if (roll < insertWeight) {
            const T item = makeItem(next++);
            const int kind = below(4);
            int index;
            if (kind == 0) {
                list.PutData(item);
                index = size;
                ASSERT_EQ(list.CachedIndex(), size == 0 ? 0 : cachedBefore);
            } else if (kind == 1) {
                list.PutDataAtStart(item);
                index = 0;
                ASSERT_EQ(list.CachedIndex(), cachedBefore + 1);
            } else {
                // Near the cache as an editor inserts, or anywhere, or past the end.
                index = kind == 2 && size > 0 ? std::clamp(cachedBefore + below(5) - 1, 0, size)
                                               : below(size + 3);
                list.PutDataAtIndex(item, index);
                const bool middle = index > 0 && index < size;
                index = std::min(index, size);
                ASSERT_EQ(list.CachedIndex(), middle           ? index
                                              : size == 0      ? 0
                                              : index == 0     ? cachedBefore + 1
                                                               : cachedBefore);
            }
            model.insert(model.begin() + index, item);
            const auto* node = list.GetItem(index);
            ASSERT_NE(node, nullptr);
            nodes.insert(nodes.begin() + index, node);
        } else if (roll < 90) {
            if (size == 0) {
                list.RemoveData(0);  // nothing to remove
                ASSERT_EQ(list.Size(), 0);
                continue;
            }
            const int where = below(3);
            const int index = where == 0   ? below(size)
                              : where == 1 ? std::min(cachedBefore + below(3), size - 1)
                                           : (below(2) == 0 ? 0 : size - 1);
            list.RemoveData(index);
            model.erase(model.begin() + index);
            nodes.erase(nodes.begin() + index);
            ASSERT_EQ(list.CachedIndex(), size == 1 ? -1 : index == 0 ? 0 : index - 1);
        } else if (roll < 95) {
            // A short walk from the cache, either way, as the display draws lines.
            if (size > 0) {
                const bool forwards = below(2) == 0;
                const int length = below(20);
                for (int k = 0, i = cachedBefore; k < length && i >= 0 && i < size; ++k) {
                    ASSERT_EQ(list.GetItem(i), nodes[i]);
                    ASSERT_EQ(list.GetItem(i)->m_data, model[i]);
                    i += forwards ? 1 : -1;
                }
            }
        } else {
            const int index = below(size + 4) - 2;
            const bool valid = index >= 0 && index < size;
            const auto* node = list.GetItem(index);
            ASSERT_EQ(node, valid ? nodes[index] : nullptr);
            ASSERT_EQ(list.GetData(index), valid ? model[index] : T{});
            ASSERT_EQ(list.CachedIndex(), valid ? index : cachedBefore);
        }
        ASSERT_EQ(list.Size(), static_cast<int>(model.size()));
        if (step % 16 == 0 || model.empty()) {
            checkAll(step);
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
    checkAll(steps);
    list.Empty();
    ASSERT_EQ(list.Size(), 0);
    ASSERT_EQ(list.LinkBytesForTesting(), 0u);
}

TEST_F(CachedListTest, RandomOperationsMatchModel)
{
    RunModel<int>(20250103, 30000, [](int n) { return n; });
}

TEST_F(CachedListTest, RandomOperationsMatchModelWithPointerSizedData)
{
    RunModel<long long>(7, 12000, [](int n) { return static_cast<long long>(n) << 33; });
}

// Data that owns memory: under the address sanitizer a node destroyed twice, or not at all,
// or a free slot taken for a node, fails.
TEST_F(CachedListTest, RandomOperationsMatchModelWithStrings)
{
    RunModel<std::string>(99, 6000, [](int n) {
        return std::string(static_cast<size_t>(n % 40), 'x') + std::to_string(n);
    });
}

// A list built by appending, as a file load builds a document, keeps no links: its nodes are
// their data and nothing more.
TEST_F(CachedListTest, AppendedListKeepsNoLinks)
{
    static_assert(sizeof(CachedList<void*>::Node) == sizeof(void*));
    CachedList<int> list;
    for (int i = 0; i < 200000; ++i) {
        list.PutData(i);
    }
    const auto* firstNode = list.GetItem(0);
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
    for (int i : {0, 199999, 100000, 5, 199990}) {
        EXPECT_EQ(list.GetData(i), i);
    }
    // Taking items off the end and putting them back follows the slots too.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1000; ++i) {
            list.RemoveData(list.Size() - 1);
        }
        for (int i = 0; i < 1000; ++i) {
            list.PutData(199000 + i);
        }
    }
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
    // So does taking items off the front, or putting them back into the slots just freed.
    for (int i = 0; i < 10; ++i) {
        list.RemoveData(0);
    }
    for (int i = 9; i >= 0; --i) {
        list.PutDataAtStart(i);
    }
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
    for (int i = 0; i < list.Size(); ++i) {
        ASSERT_EQ(list.GetData(i), i);
    }

    // An insertion in the middle writes down the links of the nodes about it and of the new
    // node, in a page or two of 1 KiB each.
    list.PutDataAtIndex(-1, 150000);
    EXPECT_GT(list.LinkBytesForTesting(), 0u);
    EXPECT_LE(list.LinkBytesForTesting(), 3 * 1024u);
    EXPECT_EQ(list.GetData(150000), -1);
    EXPECT_EQ(list.GetData(150001), 150000);
    EXPECT_EQ(list.GetData(149999), 149999);
    // Away from the edit, the ends still grow and shrink in slot order without writing links.
    const size_t editedBytes = list.LinkBytesForTesting();
    for (int i = 0; i < 10; ++i) {
        list.RemoveData(0);
    }
    for (int i = 9; i >= 0; --i) {
        list.PutDataAtStart(i);
    }
    for (int i = 0; i < 10000; ++i) {
        list.PutData(200000 + i);
    }
    for (int i = 0; i < 5000; ++i) {
        list.RemoveData(list.Size() - 1);
    }
    EXPECT_EQ(list.LinkBytesForTesting(), editedBytes);
    EXPECT_EQ(list.Size(), 205001);
    EXPECT_EQ(list.GetData(0), 0);
    EXPECT_EQ(list.GetData(205000), 204999);

    // Once the list is empty its links go, and its slots start over from the first, so a list
    // built again keeps no links and takes no more memory.
    while (list.Size() > 0) {
        list.RemoveData(list.Size() / 2);
    }
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
    for (int i = 0; i < 5000; ++i) {
        list.PutData(i);
    }
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
    EXPECT_EQ(list.GetItem(0), firstNode);
    list.Empty();
    for (int i = 0; i < 5000; ++i) {
        list.PutData(i);
    }
    EXPECT_EQ(list.LinkBytesForTesting(), 0u);
}

// A short list pays for its links in pages no larger than its first block.
TEST_F(CachedListTest, ShortListKeepsLinksInSmallPage)
{
    CachedList<int> list;
    Fill(list, {1, 2, 3});
    list.PutDataAtIndex(9, 1);
    EXPECT_EQ(list.LinkBytesForTesting(), 16 * 8u);
    ExpectContents(list, {1, 9, 2, 3});
}

TEST_F(CachedListTest, EmptyAndDeleteFreesOwnedItems)
{
    // Run under the address sanitizer: a leak or a delete that does not match new fails.
    CachedList<char*> strings;
    strings.PutData(new char[6]{"hello"});
    strings.PutData(new char[1]{});
    strings.EmptyAndDelete();
    EXPECT_EQ(strings.Size(), 0);

    CachedList<std::string*> objects;
    objects.PutData(new std::string(100, 'x'));
    objects.EmptyAndDelete();
    EXPECT_EQ(objects.CachedIndex(), -1);
}

TEST_F(CachedListTest, MillionNodeListFreesWithoutDeepRecursion)
{
    CachedList<int> list;
    for (int i = 0; i < 1000000; ++i) {
        list.PutData(i);
    }
    EXPECT_EQ(list.GetData(999999), 999999);
    list.Empty();
    EXPECT_EQ(list.Size(), 0);
}

}  // namespace
