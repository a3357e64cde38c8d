#pragma once

#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/RandomSource.h"
#include "platform/VirtualTime.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <memory>

// A look that differs from the default one by its seed.
inline Look lookWithSeed(float seed) {
    Look look;
    look.seed = seed;
    return look;
}
inline Look lookWithPhoto(const QString& path, float seed = 12) {
    Look look = lookWithSeed(seed);
    look.imagePath = path;
    return look;
}

// A store over temporary defaults in virtual time, with a record of every key
// the defaults wrote and a way to launch again over the same file.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() { watchWrites(); }

    Store& launch() {
        store.reset();
        store = std::make_unique<Store>(*defaults);
        return *store;
    }
    // Ends the store and reads the file again, as a new launch would.
    Store& relaunch() {
        store.reset();
        defaults.reload();
        watchWrites();
        return launch();
    }
    int writesOf(const QString& key) const { return int(writes.count(key)); }

    VirtualTime time{1000.0};
    VirtualTime::Scope scope{time};
    TempDefaults defaults;
    QStringList writes;
    std::unique_ptr<Store> store;

private:
    void watchWrites() {
        defaults->onChange = [this](const QString& key) { writes.append(key); };
    }
};

// Reproducible draws for random looks (splitmix64).
class CountingRandom final : public RandomSource {
public:
    uint64_t next64() override {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint64_t state = 1;
};
