#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace dash {
namespace {

// As many writes as a long play session makes; the longest of them is the frame stall to watch.
constexpr int kWrites = 10000;
constexpr int kKeys = 64;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dashfield-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> gameKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back("level" + std::to_string(i) + ".best");
    return keys;
}

// Times each write on its own; reports the median and the longest as counters.
template <typename Write>
void timeWrites(benchmark::State& state, Write&& write) {
    const auto keys = gameKeys();
    // Writes come in bursts of state.range(0), with state.range(1) microseconds of game between
    // bursts (not timed): the pauses let checkpoints finish and the log start over.
    const auto burst = state.range(0);
    const auto pause = std::chrono::microseconds(state.range(1));
    std::vector<double> micros;
    micros.reserve(kWrites);
    int value = 0;
    for (auto _ : state) {
        const auto& key = keys[static_cast<std::size_t>(value) % keys.size()];
        const auto start = std::chrono::steady_clock::now();
        write(key, value++);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        if (pause.count() > 0 && value % burst == 0) std::this_thread::sleep_for(pause);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["longest_us"] = micros.back();
}

void BM_SettingsWrite(benchmark::State& state) {
    ScratchDir dir;
    std::string report;
    auto store = SqliteStore::open(dir.path() / "settings.db", &report);
    if (!store) {
        state.SkipWithError(report.c_str());
        return;
    }
    timeWrites(state, [&](const std::string& key, int value) { store->writeInt(key, value); });
}
// Back to back; one write per 200 us; bursts of 300 writes 20 ms apart.
#define DASH_WRITE_PATTERNS         \
    ArgNames({"burst", "pause_us"}) \
        ->Args({kWrites, 0})        \
        ->Args({1, 200})            \
        ->Args({300, 20000})        \
        ->Iterations(kWrites)       \
        ->UseManualTime()           \
        ->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_SettingsWrite)->DASH_WRITE_PATTERNS;

// The same write with SQLite checkpointing inside the commit that fills the log (its default):
// the stall the background checkpointer of SqliteStore exists to avoid.
void BM_SqliteWriteWithInlineCheckpoint(benchmark::State& state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    const auto file = dir.path() / "settings.db";
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(
            db,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL)"
            " WITHOUT ROWID",
            nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO settings (key, kind, value) VALUES (?1, 'int', ?2)"
                           " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
    } else {
        timeWrites(state, [&](const std::string& key, int value) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, value);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        });
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteWriteWithInlineCheckpoint)->DASH_WRITE_PATTERNS;

}  // namespace
}  // namespace dash
