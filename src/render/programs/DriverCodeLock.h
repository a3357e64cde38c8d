#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Held while a GL driver compiles a shader program or loads its machine code,
// in any context: llvmpipe (Mesa 22) crashes when two contexts do it at once.
// The shader builder takes it for every build, one after another, so a plain
// mutex would let it take the lock back before the main thread, which only
// tries it at idle moments, ever got a turn. Here the main thread goes first:
// a try that fails asks for the next turn, and a blocking wait of its own
// (lockFirst) goes before the builder's.
class DriverCodeLock {
public:
    // How long the builder leaves the lock to a main thread that asked for
    // it before taking it anyway (a main thread that asked and then found
    // nothing to do never comes back).
    static constexpr std::chrono::milliseconds turn{100};

    // The builder's: waits for the holder, for lockFirst waiters and for a
    // main thread that asked for its turn.
    void lock();
    // The main thread's at idle: takes the lock if it is free, else asks for
    // the next turn and returns false (try again shortly).
    bool try_lock();
    // The main thread's when it cannot wait for an idle moment: waits for the
    // holder only.
    void lockFirst();
    void unlock();

    // Threads waiting in lockFirst (tests).
    int waitingFirst();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    int waitingFirst_ = 0;
    bool asked_ = false;
    std::chrono::steady_clock::time_point askedAt_;
};

// Holds a DriverCodeLock with lockFirst for a scope.
class DriverCodeLockFirst {
public:
    explicit DriverCodeLockFirst(DriverCodeLock& lock) : lock_(lock) { lock_.lockFirst(); }
    ~DriverCodeLockFirst() { lock_.unlock(); }
    DriverCodeLockFirst(const DriverCodeLockFirst&) = delete;
    DriverCodeLockFirst& operator=(const DriverCodeLockFirst&) = delete;

private:
    DriverCodeLock& lock_;
};
