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

    // Follows the links both ways, so a broken m_next or m_prev shows up.
    static void ExpectContents(CachedList<int>& list, const std::vector<int>& expected)
    {
        ASSERT_EQ(list.Size(), static_cast<int>(expected.size()));
        const int cachedIndex = list.CachedIndex();
        std::vector<int> forwards;
        for (auto* node = list.GetItem(0); node != nullptr; node = list.Next(node)) {
            forwards.push_back(node->m_data);
        }
        std::vector<int> backwards;
        for (auto* node = list.GetItem(list.Size() - 1); node != nullptr; node = list.Prev(node)) {
            backwards.push_back(node->m_data);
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
