// Look equality and hashing (the renderer's and thumbnail cache's keys), the
// JSON coding of a full desktop history, and one store change through to the
// defaults file on disk.
#include "BenchMain.h"
#include "model/Look.h"
#include "model/Store.h"
#include "platform/Defaults.h"
#include "platform/VirtualTime.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Look sampleLook(int i) {
    Look look;
    look.pattern = Pattern(i % 36);
    look.palette = i;
    look.seed = float(i) * 0.37f;
    look.warp = 1.0f + float(i) * 0.01f;
    look.imagePath = QStringLiteral("/home/user/.local/share/Tobrenvalt/Photos/photo-%1.jpg").arg(i);
    look.custom = std::vector<Rgb>{0x112233, 0x445566, 0x778899, 0xaabbcc, 0xddeeff};
    return look;
}

std::vector<Look> sampleHistory() {
    std::vector<Look> looks;
    for (int i = 0; i < Store::historyCap; ++i)
        looks.push_back(sampleLook(i));
    return looks;
}

void LookEquality(benchmark::State& state) {
    const Look a = sampleLook(3);
    const Look b = sampleLook(3);  // equal: every field is compared
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(LookEquality);

void LookHash(benchmark::State& state) {
    const Look look = sampleLook(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(qHash(look));
}
BENCHMARK(LookHash);

void EncodeHistory(benchmark::State& state) {
    const auto history = sampleHistory();
    for (auto _ : state)
        benchmark::DoNotOptimize(LookCoding::encodeLooks(history));
}
BENCHMARK(EncodeHistory);

void DecodeHistory(benchmark::State& state) {
    const QByteArray data = *LookCoding::encodeLooks(sampleHistory());
    for (auto _ : state)
        benchmark::DoNotOptimize(LookCoding::decodeLooks(data));
}
BENCHMARK(DecodeHistory);

// A store with a full desktop history and some presets, so the defaults file
// is as large as a well-used one.
struct UsedStore {
    QTemporaryDir dir;
    VirtualTime time;
    VirtualTime::Scope scope{time};
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    Store store{defaults};

    UsedStore() {
        store.setDesktopHistory(sampleHistory());
        std::vector<Preset> presets;
        for (int i = 0; i < 12; ++i)
            presets.push_back(Preset{QUuid::createUuid(), QStringLiteral("Preset %1").arg(i), sampleLook(i), true});
        store.setPresets(presets);
    }
};

void StoreLookChangeToDisk(benchmark::State& state) {
    UsedStore used;
    int i = 0;
    for (auto _ : state) {
        used.store.setLook(sampleLook(++i));
        used.store.flushSave();
    }
}
BENCHMARK(StoreLookChangeToDisk)->Unit(benchmark::kMicrosecond);

void StoreDesktopHistorySave(benchmark::State& state) {
    UsedStore used;
    for (auto _ : state)
        used.store.saveDesktopHistory();
}
BENCHMARK(StoreDesktopHistorySave)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
