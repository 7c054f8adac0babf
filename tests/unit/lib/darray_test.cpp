/*
 * Checks how DArray grows, pops and frees its items, with each test using arrays of its own so
 * that no state passes between tests.
 */
#include "lib/darray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DArray, CapacityDoublesFromOneAndItemsSurviveGrowth)
{
    DArray<int> array;
    EXPECT_EQ(array.Capacity(), 0);
    // Capacity after each insertion: the third item takes it from 2 to 4, the fourth still fits,
    // and the ninth doubles 8 to 16.
    const int expectedCapacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(array.PutData(i * 3), i);
        EXPECT_EQ(array.Capacity(), expectedCapacity[i]) << "after " << i + 1 << " items";
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(array.GetData(i), i * 3);
    }

    // Empty gives up the storage as well as the items, so growth starts again from one.
    array.Empty();
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Size(), 0);
    EXPECT_EQ(array.PutData(5), 0);
    EXPECT_EQ(array.Capacity(), 1);
}

TEST(DArray, PopTakesLastFirstAndGivesNullWhenEmpty)
{
    int a = 1;
    int b = 2;
    DArray<int*> stack;
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.PutData(&a);
    stack.PutData(&b);
    EXPECT_EQ(stack.Pop(), &b);
    EXPECT_EQ(stack.Pop(), &a);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Size(), 0);
    EXPECT_EQ(stack.PutData(&b), 0);

    DArray<int> numbers;
    // For plain values an empty pop gives 0, just as a stored 0 would, so only Size tells the two
    // apart.
    EXPECT_EQ(numbers.Pop(), 0);
}

TEST(DArray, EmptyAndDeleteFreesOwnedItemsAndSkipsNulls)
{
    // Run under the address sanitizer: a leak or a delete that does not match new fails.
    DArray<char*> strings;
    strings.PutData(new char[4]{"abc"});
    strings.PutData(nullptr);
    strings.PutData(new char[1]{});
    strings.EmptyAndDelete();
    EXPECT_EQ(strings.Size(), 0);
    EXPECT_EQ(strings.Capacity(), 0);

    DArray<std::string*> objects;
    objects.PutData(new std::string(64, 'y'));
    objects.EmptyAndDelete();
    EXPECT_EQ(objects.Size(), 0);
}

}  // namespace
