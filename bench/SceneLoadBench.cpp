#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/core/ComponentClass.h"
#include "engine/core/World.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/Scenes.h"
#include "engine/store/SettingsStore.h"

namespace dash {
namespace {

constexpr int kObjects = 1000;
constexpr int kChildrenPerRoot = 9;

/// Behaviours of content scenes read saved keys at start; memory is enough for timing a load.
class MemoryStore : public SettingsStore {
public:
    int readInt(std::string_view key, int fallback) override {
        const auto found = ints_.find(std::string(key));
        return found == ints_.end() ? fallback : found->second;
    }
    SaveResult writeInt(std::string_view key, int value) override {
        ints_[std::string(key)] = value;
        return {};
    }
    std::string readString(std::string_view key, std::string_view fallback) override {
        const auto found = strings_.find(std::string(key));
        return found == strings_.end() ? std::string(fallback) : found->second;
    }
    SaveResult writeString(std::string_view key, std::string_view value) override {
        strings_[std::string(key)] = std::string(value);
        return {};
    }

private:
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

class ScratchFile {
public:
    ScratchFile(const std::string& name, const std::string& text) {
        std::string pattern = (std::filesystem::temp_directory_path() / "dashfield-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        path_ = dir_ / name;
        std::ofstream(path_) << text;
    }
    ~ScratchFile() {
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

/// A track-like scene of `count` objects: roots of 9 children, each with a look; every tenth object is
/// a button with a label and two bindings, and (once physics is linked) every object has a collider.
/// Written indented, as a person keeps a scene file.
std::string trackScene(int count) {
    using Json = nlohmann::json;
    const bool physics = ComponentRegistry::instance().find("BoxCollider") != nullptr;
    Json objects = Json::array();
    for (int id = 1; id <= count; ++id) {
        const bool root = (id - 1) % (kChildrenPerRoot + 1) == 0;
        const int rootId = id - (id - 1) % (kChildrenPerRoot + 1);
        Json components = Json::array();
        components.push_back(
            {{"class", "Look"},
             {"fields",
              {{"mesh", id % 2 ? "box" : "sphere"}, {"material", "Grass"}, {"colour", "#3C9A3C"}}}});
        if (physics)
            components.push_back(
                {{"class", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}, {"isTrigger", id % 3 == 0}}}});
        if (id % 10 == 5) {
            components.push_back(
                {{"class", "TextLabel"}, {"fields", {{"text", "Coins : 0"}, {"colour", {1, 1, 1, 1}}}}});
            components.push_back(
                {{"class", "Button"},
                 {"fields",
                  {{"label", {{"object", id}, {"component", "TextLabel"}}},
                   {"onClick",
                    Json::array({{{"object", rootId}, {"operation", "SetActive"}, {"argument", false}},
                                 {{"object", id}, {"operation", "SetActive"}, {"argument", true}}})}}}});
        }
        objects.push_back({{"id", id},
                           {"name", "Piece" + std::to_string(id)},
                           {"tag", id % 7 ? "Untagged" : "Obstacle"},
                           {"active", id % 13 != 0},
                           {"parent", root ? Json(nullptr) : Json(rootId)},
                           {"position", {0.f, 0.5f, static_cast<float>(id) * 2.f}},
                           {"rotation", {0, id % 360, 0}},
                           {"scale", {1, 1, 1}},
                           {"components", components}});
    }
    const Json scene = {{"scene", "Track"},
                        {"materials", Json::array({{{"name", "Grass"}, {"colour", "#3C9A3C"}}})},
                        {"objects", objects}};
    return scene.dump(2);
}

std::optional<SceneDescription> readAndParse(const std::filesystem::path& file, benchmark::State& state) {
    std::string text, error;
    if (!readContentFile(file, text, error)) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    auto scene = parseScene(text, file.filename().string(), error);
    if (!scene) state.SkipWithError(error.c_str());
    return scene;
}

/// A scene load as the game does it: the list's builder, applied at the start of a frame.
void load(World& world, const SceneDescription& scene) {
    auto list = std::make_shared<SceneList>();
    list->add(scene.name, [&scene](World& into) { buildScene(scene, into); });
    setScenes(world, list);
    loadScene(world, 0);
    world.runFrame(0.f);
}

void BM_ParseThousandObjectScene(benchmark::State& state) {
    const ScratchFile file("Thousand.json", trackScene(kObjects));
    for (auto _ : state)
        benchmark::DoNotOptimize(readAndParse(file.path(), state));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file.path()));
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ParseThousandObjectScene)->Unit(benchmark::kMillisecond);

// Read, parse, check, create every object and run the load's creation hooks (first frame).
void BM_LoadThousandObjectScene(benchmark::State& state) {
    const ScratchFile file("Thousand.json", trackScene(kObjects));
    MemoryStore store;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        world->setStore(&store);
        const auto scene = readAndParse(file.path(), state);
        if (!scene) break;
        load(*world, *scene);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

// Building a scene of N objects from its parsed description (the frame that applies the load), the first
// frame of play after it (its physics step meets every new box) and unloading it again (the frame that
// applies an empty scene), each timed alone: each should cost the same per object at every size. The time
// column is the load; the counters give each per object.
void BM_LoadAndUnloadObjects(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::string text = trackScene(count);
    std::string error;
    const auto scene = parseScene(text, "Track.json", error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto list = std::make_shared<SceneList>();
    list->add(scene->name, [&scene](World& into) { buildScene(*scene, into); });
    list->add("Empty", [](World&) {});
    MemoryStore store;
    World world;
    world.setStore(&store);
    setScenes(world, list);
    using Clock = std::chrono::steady_clock;
    Clock::duration loading{};
    Clock::duration playing{};
    Clock::duration unloading{};
    for (auto _ : state) {
        loadScene(world, 0);
        const auto start = Clock::now();
        world.runFrame(0.f);
        const auto loaded = Clock::now();
        world.runFrame(World::kStepFrameSeconds);
        const auto played = Clock::now();
        loadScene(world, "Empty");
        world.runFrame(0.f);
        const auto unloaded = Clock::now();
        loading += loaded - start;
        playing += played - loaded;
        unloading += unloaded - played;
        state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
    }
    const double perObject = 1e6 / (static_cast<double>(state.iterations()) * count);
    state.counters["load_us_per_object"] = std::chrono::duration<double>(loading).count() * perObject;
    state.counters["first_frame_us_per_object"] = std::chrono::duration<double>(playing).count() * perObject;
    state.counters["unload_us_per_object"] = std::chrono::duration<double>(unloading).count() * perObject;
    state.counters["file_bytes_per_object"] = static_cast<double>(text.size()) / count;
}
BENCHMARK(BM_LoadAndUnloadObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void loadContentScene(benchmark::State& state, const std::string& name) {
    const std::filesystem::path content = std::filesystem::path(DASH_SOURCE_DIR) / "content";
    // The game's materials and clips, as the game has them before any scene loads.
    std::string error;
    const auto looks = loadContent(content, error);
    if (!looks) return state.SkipWithError(error.c_str());
    MemoryStore store;
    for (auto _ : state) {
        auto world = std::make_unique<World>();
        world->setStore(&store);
        useLooksOf(*world, looks);
        const auto scene = readAndParse(content / "scenes" / (name + ".json"), state);
        if (!scene) break;
        load(*world, *scene);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

// One benchmark per listed content scene, named after it.
[[maybe_unused]] const bool kContentScenesRegistered = [] {
    std::string error;
    const auto order = readSceneList(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    if (order)
        for (const std::string& name : order->names)
            benchmark::RegisterBenchmark(("BM_LoadContentScene/" + name).c_str(), loadContentScene, name)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace dash
