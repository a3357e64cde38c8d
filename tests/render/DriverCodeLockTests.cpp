#include "render/programs/DriverCodeLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Waits (briefly spinning) until `done` holds.
template <class Condition>
void waitUntil(Condition done) {
    while (!done())
        std::this_thread::yield();
}

}  // namespace

// The builder takes the lock build after build; a main thread that tried and
// failed gets the next turn, before the builder takes it again.
TEST(DriverCodeLock, AFailedTryGetsTheTurnBeforeTheBuilderTakesItAgain) {
    DriverCodeLock lock;
    lock.lock();  // the builder, in a build
    EXPECT_FALSE(lock.try_lock());

    std::atomic<bool> builderAgain{false};
    std::atomic<bool> started{false};
    std::thread builder([&] {
        started = true;
        lock.lock();  // its next build
        builderAgain = true;
        lock.unlock();
    });
    waitUntil([&] { return started.load(); });
    lock.unlock();  // the first build ends
    EXPECT_TRUE(lock.try_lock());  // the main thread's retry
    EXPECT_FALSE(builderAgain);
    lock.unlock();
    builder.join();
    EXPECT_TRUE(builderAgain);
}

// A main thread that asked and never came back holds the builder up for one
// turn only.
TEST(DriverCodeLock, AnAbandonedTurnIsGivenBackToTheBuilder) {
    DriverCodeLock lock;
    lock.lock();
    EXPECT_FALSE(lock.try_lock());
    lock.unlock();
    const auto before = std::chrono::steady_clock::now();
    lock.lock();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10 * DriverCodeLock::turn);
    lock.unlock();
}

// A blocking wait of the main thread goes before a builder that waits too.
TEST(DriverCodeLock, LockFirstGoesBeforeAWaitingBuilder) {
    DriverCodeLock lock;
    lock.lock();
    std::atomic<int> order{0};
    std::atomic<int> mainAt{0};
    std::atomic<int> builderAt{0};
    std::thread main([&] {
        DriverCodeLockFirst held(lock);
        mainAt = ++order;
    });
    waitUntil([&] { return lock.waitingFirst() == 1; });
    std::thread builder([&] {
        lock.lock();
        builderAt = ++order;
        lock.unlock();
    });
    lock.unlock();
    main.join();
    builder.join();
    EXPECT_EQ(mainAt, 1);
    EXPECT_EQ(builderAt, 2);
}
