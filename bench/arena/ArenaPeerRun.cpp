/*
 * Runs the arena benchmark scene headless at a fixed frame length and boils the run down to two
 * text lines. Opening a scene loads the content, wraps each scene builder so the run's size and
 * length replace the scene's own values, and starts a session in a temporary data directory. The
 * run then steps frames until the scene quits or a frame cap is reached, taking a census of
 * enemies along the way. Timing and hit counts come from components inside the scene, found after
 * the first frame.
 */
#include "bench/arena/ArenaPeerRun.h"

#include <cstdio>
#include <glm/geometric.hpp>
#include <memory>

#include "bench/arena/EnemyHits.h"
#include "bench/arena/EnemyPopulation.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneList.h"
#include "hosts/common/Session.h"

namespace dash {

namespace {

constexpr float kFrame = World::kStepFrameSeconds;
constexpr float kNear = 5.f;

// Returns the first match in object order, passing over holders that are inactive themselves or
// through a parent; null when there is none.
template <class T>
T* findComponent(World& world) {
    for (Object* object : world.objects())
        if (T* found = object->get<T>(); found && object->activeInHierarchy()) return found;
    return nullptr;
}

// The scene file fixes the scene; the run's size and length are the run's, set after the build and
// before any start-up reads them.
std::shared_ptr<SceneList> sized(const SceneList& scenes, const ArenaPeerOptions& options) {
    auto list = std::make_shared<SceneList>();
    for (int i = 0; i < scenes.size(); ++i) {
        SceneList::Builder build = scenes.at(i).build;
        // The builder and the options are captured by copy because the session calls this after
        // sized() has returned. Unlike findComponent, the loop inside also sets components on
        // inactive objects.
        list->add(scenes.at(i).name, [build, options](World& world) {
            build(world);
            for (Object* object : world.objects()) {
                if (auto* population = object->get<EnemyPopulation>()) population->enemies = options.enemies;
                if (auto* clock = object->get<FrameClock>()) {
                    clock->warmupFrames = options.warmupFrames;
                    clock->measuredFrames = options.measuredFrames;
                }
            }
        });
    }
    return list;
}

struct Census {
    double meanDistance = 0;
    int living = 0;
    int dead = 0;
    int near = 0;
    int bullets = 0;
};

// Counts active objects only. Distance is measured on the ground plane from the player, or from
// the origin when there is no player. An enemy 3 along x and 4 along z away is at 5, which is not
// below kNear and so not near. Dead enemies are counted but kept out of the mean, and with none
// living the mean is 0 rather than a division by zero.
Census census(World& world, const EnemyPopulation& population) {
    Census count;
    const Object* player = population.player.get();
    const glm::vec3 centre = player ? player->transform().position() : glm::vec3(0.f);
    double total = 0;
    for (Object* object : world.objects()) {
        if (!object->activeInHierarchy()) continue;
        if (object->tag() == "Bullet") ++count.bullets;
        const auto* hits = object->get<EnemyHits>();
        if (!hits) continue;
        if (hits->dead()) {
            ++count.dead;
            continue;
        }
        const glm::vec3 at = object->transform().position();
        const float distance = glm::length(glm::vec3(at.x - centre.x, 0.f, at.z - centre.z));
        total += static_cast<double>(distance);
        ++count.living;
        if (distance < kNear) ++count.near;
    }
    count.meanDistance = count.living > 0 ? total / count.living : 0.0;
    return count;
}

}  // namespace

std::unique_ptr<ArenaPeerScene> ArenaPeerScene::open(const ArenaPeerOptions& options, std::string& error) {
    std::shared_ptr<const Content> content = loadContent(options.contentDir, error);
    if (!content) return nullptr;
    // The constructor is private, so make_unique cannot reach it. The scene exists before the
    // session because its data_ member supplies the directory the session is given.
    std::unique_ptr<ArenaPeerScene> scene(new ArenaPeerScene());
    SessionOptions sessionOptions;
    sessionOptions.seed = options.seed;
    sessionOptions.dataDir = scene->data_.path();
    sessionOptions.content = content;
    sessionOptions.scenes = sized(*sceneListOf(content), options);
    scene->session_ = Session::open(sessionOptions, error);
    if (!scene->session_) return nullptr;
    return scene;
}

// The session goes before its data directory.
ArenaPeerScene::~ArenaPeerScene() {
    // Session is only forward-declared in the header; the unique_ptr needs the full type here to
    // delete it.
    session_.reset();
}

void ArenaPeerScene::frame() {
    session_->frame(kFrame);
}

World& ArenaPeerScene::world() {
    return session_->world();
}

bool ArenaPeerScene::quitRequested() const {
    return session_->quitRequested();
}

// Looks the population up on each call, so it holds no pointer between frames; 0 when no active
// one exists.
std::int64_t ArenaPeerScene::hits() {
    const EnemyPopulation* population = findComponent<EnemyPopulation>(world());
    return population ? population->hits() : 0;
}

std::int64_t ArenaPeerScene::deaths() {
    const EnemyPopulation* population = findComponent<EnemyPopulation>(world());
    return population ? population->deaths() : 0;
}

std::optional<ArenaPeerResult> runArenaPeer(const ArenaPeerOptions& options, std::string& error) {
    std::unique_ptr<ArenaPeerScene> scene = ArenaPeerScene::open(options, error);
    if (!scene) return std::nullopt;
    World& world = scene->world();

    ArenaPeerResult result;
    result.enemies = options.enemies;
    // Far more frames than the clock needs: a scene without a clock must still end.
    const std::int64_t limit =
        2 * (static_cast<std::int64_t>(options.warmupFrames) + options.measuredFrames) + 10;
    EnemyPopulation* population = nullptr;
    FrameClock* clock = nullptr;
    // With the default options the cap is 2 * (120 + 1200) + 10 = 2650 frames. Leaving the loop by
    // either condition is no proof of success; the clock is asked afterwards.
    for (std::int64_t frame = 1; frame <= limit && !scene->quitRequested(); ++frame) {
        scene->frame();
        // The first frame builds the scene, so a lookup before it would find nothing. Both
        // pointers are then used until the end, which requires that the scene and these two
        // objects outlive the loop.
        if (frame == 1) {
            population = findComponent<EnemyPopulation>(world);
            clock = findComponent<FrameClock>(world);
            if (!population || !clock) {
                error =
                    "the scene has no active EnemyPopulation and FrameClock: it is not the arena benchmark";
                return std::nullopt;
            }
            result.distanceStart = census(world, *population).meanDistance;
        }
        // With a warm-up of 120 this is taken after frame 121. With a warm-up of 0 it falls on
        // frame 1 and equals distanceStart.
        if (frame == options.warmupFrames + 1)
            result.distanceAfterWarmup = census(world, *population).meanDistance;
    }
    // The clock is null if the scene asked to quit before any frame ran. Both pointers are set
    // together, so passing this check also means population can be used below.
    if (!clock || !clock->done()) {
        error = "the frame clock did not collect its samples";
        return std::nullopt;
    }
    const Census end = census(world, *population);
    result.timing = clock->summary();
    // Hits and deaths are totals read once at the end, with nothing subtracted for the warm-up.
    result.hits = population->hits();
    result.deaths = population->deaths();
    result.frames = clock->frames();
    result.physicsSteps = world.service<PhysicsWorld>().steps();
    // Living plus dead, active ones only, to hold against the requested number of enemies.
    result.enemiesNow = end.living + end.dead;
    result.deadNow = end.dead;
    result.within5 = end.near;
    result.bulletsAlive = end.bullets;
    result.distanceEnd = end.meanDistance;
    return result;
}

// The casts to long long match the %lld conversions whatever type the fields have. snprintf cuts a
// line that outgrows the buffer instead of writing past it.
std::string resultLine(const ArenaPeerResult& result) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "dashfield-arena enemies=%d bullets_alive=%d frames=%zu median_us=%lld p99_us=%lld "
                  "mean_us=%.1f hits=%lld deaths=%lld",
                  result.enemies, result.bulletsAlive, result.timing.frames,
                  static_cast<long long>(result.timing.medianMicros),
                  static_cast<long long>(result.timing.p99Micros), result.timing.meanMicros,
                  static_cast<long long>(result.hits), static_cast<long long>(result.deaths));
    return line;
}

// Prints frames_run beside physics_steps so that the two can be compared directly, and takes the
// seed and warm-up from the options because the result does not carry them.
std::string checkLine(const ArenaPeerResult& result, const ArenaPeerOptions& options) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "# seed=%u warmup=%d frames_run=%lld physics_steps=%llu enemies_now=%d dist_start=%.1f "
                  "dist_after_warmup=%.1f dist_end=%.1f enemies_within_5=%d enemies_dead_now=%d",
                  options.seed, options.warmupFrames, static_cast<long long>(result.frames),
                  static_cast<unsigned long long>(result.physicsSteps), result.enemiesNow,
                  result.distanceStart, result.distanceAfterWarmup, result.distanceEnd, result.within5,
                  result.deadNow);
    return line;
}

}  // namespace dash
