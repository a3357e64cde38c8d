/*
 * Checks that a Binding passes reads and writes to its functions, and how the constant, stored and
 * empty kinds treat a write.
 */
#include "ui/Binding.h"

#include <gtest/gtest.h>

TEST(Binding, ReadsAndWritesThroughItsFunctions) {
    int stored = 3;
    const Binding<int> binding([&] { return stored; }, [&](const int& value) { stored = value; });
    EXPECT_EQ(binding.get(), 3);
    binding.set(7);
    EXPECT_EQ(stored, 7);
    EXPECT_EQ(binding.get(), 7);
}

TEST(Binding, ConstantIgnoresWritesAndStoredKeepsThem) {
    const auto constant = Binding<double>::constant(0.5);
    constant.set(2);
    EXPECT_EQ(constant.get(), 0.5);

    const auto stored = Binding<bool>::stored(false);
    const Binding<bool> copy = stored;  // copies share the value
    copy.set(true);
    EXPECT_TRUE(stored.get());
}

TEST(Binding, EmptyBindingIsHarmless) {
    const Binding<int> empty;
    EXPECT_FALSE(empty.isValid());
    // With no function to ask, get() falls back to 0 for an int, and the write below is dropped.
    EXPECT_EQ(empty.get(), 0);
    empty.set(4);
}
