#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/SideBySide.h"
#include "bench/arena/ArenaPeerRun.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/CrowdBaseline.h"
#include "engine/physics/BulletBaseline.h"

namespace dash {
namespace {

// The arena benchmark scene (bench/scenes/ArenaPeer.json) written straight on Bullet and DetourCrowd:
// the same boxes, agents, shots, hits, deaths and replacements, with nothing of the engine in between.
// What our frame costs beyond this is the engine's own overhead.
constexpr float kFrame = World::kStepFrameSeconds;
constexpr int kFramesPerRun = 1320;  // the peer's warm-up and measured frames
constexpr float kSpeed = 3.5f;
// The benchmark scene's crowd: pushing hard to keep apart, but only from the agents within 3 units, so
// that the horde packs round the player as tightly as bodies that collide do (the peer's).
constexpr float kSeparation = 16.f;
constexpr float kNeighbourRange = 3.f;
constexpr float kStoppingDistance = 1.f;
constexpr float kStoppingSlack = 0.25f;  // as our navigation's
constexpr int kHitsToDie = 10;
constexpr int kDeadFrames = 120;
constexpr int kFirePeriodFrames = 12;
constexpr int kBulletFrames = 180;
constexpr float kBulletForce = 40.f;
constexpr float kTurnSpeed = 0.5f;
constexpr float kGunSide = 0.7f;
constexpr glm::vec3 kPillars[] = {
    {-25.f, 1.5f, -25.f}, {25.f, 1.5f, -25.f}, {-25.f, 1.5f, 25.f}, {25.f, 1.5f, 25.f}};
// Bullet's collision groups: only bullets and hit boxes meet, as the scene's layers and masks let them.
constexpr int kGroupBullet = 16;
constexpr int kGroupHitBox = 32;

SurfaceGeometry arenaGeometry() {
    SurfaceGeometry geometry;
    geometry.addBox(glm::translate(glm::mat4(1.f), {0.f, -0.5f, 0.f}), glm::vec3(0.f), {100.f, 1.f, 100.f});
    for (const glm::vec3& pillar : kPillars)
        geometry.addBox(glm::translate(glm::mat4(1.f), pillar), glm::vec3(0.f), {8.f, 3.f, 8.f});
    return geometry;
}

class BareArena {
public:
    explicit BareArena(int enemies, int capacity) : crowd_(arenaGeometry(), SurfaceSettings{}, capacity) {
        physics_.add({{0.f, -0.5f, 0.f}, {100.f, 1.f, 100.f}, false, false, false, 1.f, true, 1, 0});
        for (const glm::vec3& pillar : kPillars)
            physics_.add({pillar, {8.f, 3.f, 8.f}, false, false, false, 1.f, true, 2, 0});
        player_ = physics_.add({{0.f, 1.f, 0.f}, {1.f, 2.f, 1.f}, false, false, true, 1.f, false, 4, 0});
        for (int i = 0; i < enemies; ++i)
            spawn();
    }

    bool ready() const { return crowd_.ready(); }
    long long hits() const { return hits_; }
    long long deaths() const { return deaths_; }

    void frame() {
        ++frame_;
        walk();
        turnAndFire();
        for (Shot& shot : shots_)
            physics_.push(shot.body, shot.forward * kBulletForce);
        physics_.step();
        countHits();
        retire();
    }

private:
    struct Enemy {
        int agent = -1;
        std::size_t hitBox = 0;
        int hits = 0;
        int deadSince = -1;
        bool stopped = false;
    };
    struct Shot {
        std::size_t body;
        glm::vec3 forward;
        int madeAt;
    };

    glm::vec3 spawnPoint() {
        for (;;) {
            const float angle = random_.range(0.f, glm::two_pi<float>());
            const float distance = random_.range(30.f, 50.f);
            const glm::vec3 point(std::cos(angle) * distance, 0.f, std::sin(angle) * distance);
            bool clear = std::abs(point.x) < 49.f && std::abs(point.z) < 49.f;
            for (const glm::vec3& pillar : kPillars)
                clear = clear && !(std::abs(point.x - pillar.x) < 6.f && std::abs(point.z - pillar.z) < 6.f);
            if (clear) return point;
        }
    }

    void spawn() {
        const glm::vec3 at = spawnPoint();
        Enemy enemy;
        enemy.agent = crowd_.add(at, {0.5f, 2.f, kSpeed, 8.f, kSeparation, kNeighbourRange});
        if (enemy.agent < 0) return;
        crowd_.aim(enemy.agent, glm::vec3(0.f));
        const glm::vec3 centre = at + glm::vec3(0.f, 1.f, 0.f);
        enemy.hitBox = physics_.add(
            {centre, {1.2f, 2.f, 1.2f}, false, true, true, 1.f, false, kGroupHitBox, kGroupBullet});
        own(enemy.hitBox, static_cast<int>(enemies_.size()));
        enemies_.push_back(enemy);
    }

    void own(std::size_t body, int enemy) {
        if (owner_.size() <= body) owner_.resize(body + 1, -1);
        owner_[body] = enemy;
    }

    void walk() {
        for (Enemy& enemy : enemies_) {
            if (enemy.deadSince >= 0) continue;
            const float distance = glm::length(crowd_.position(enemy.agent));
            if (!enemy.stopped && distance <= kStoppingDistance) {
                enemy.stopped = true;
                crowd_.stop(enemy.agent);
            } else if (enemy.stopped && distance > kStoppingDistance + kStoppingSlack) {
                enemy.stopped = false;
                crowd_.aim(enemy.agent, glm::vec3(0.f));
            }
        }
        crowd_.update(kFrame);
        const glm::quat upright(1.f, 0.f, 0.f, 0.f);
        for (const Enemy& enemy : enemies_) {
            if (enemy.deadSince >= 0) continue;
            const glm::vec3 centre = crowd_.position(enemy.agent) + glm::vec3(0.f, 1.f, 0.f);
            physics_.place(enemy.hitBox, centre, upright);
        }
    }

    void turnAndFire() {
        yaw_ += kTurnSpeed * kFrame;
        const glm::quat facing = glm::angleAxis(yaw_, glm::vec3(0.f, 1.f, 0.f));
        physics_.place(player_, {0.f, 1.f, 0.f}, facing);
        if (frame_ % kFirePeriodFrames != 0) return;
        const glm::vec3 forward = facing * glm::vec3(0.f, 0.f, 1.f);
        const glm::vec3 right = facing * glm::vec3(1.f, 0.f, 0.f);
        for (const float side : {-kGunSide, kGunSide}) {
            const glm::vec3 at = right * side + glm::vec3(0.f, 1.f, 0.f);
            const std::size_t body = physics_.add(
                {at, {0.2f, 0.2f, 0.2f}, true, true, false, 1.f, false, kGroupBullet, kGroupHitBox});
            physics_.place(body, at, facing);
            own(body, -1);
            shots_.push_back({body, forward, frame_});
        }
    }

    void countHits() {
        for (const auto& [a, b] : physics_.entered()) {
            const int enemyIndex = owner_[a] >= 0 ? owner_[a] : owner_[b];
            if (enemyIndex < 0) continue;
            Enemy& enemy = enemies_[static_cast<std::size_t>(enemyIndex)];
            if (enemy.deadSince >= 0) continue;
            ++hits_;
            if (++enemy.hits < kHitsToDie) continue;
            ++deaths_;
            enemy.deadSince = frame_;
            crowd_.stop(enemy.agent);
            physics_.remove(enemy.hitBox);
            owner_[enemy.hitBox] = -1;
        }
    }

    void retire() {
        std::erase_if(shots_, [&](const Shot& shot) {
            if (frame_ - shot.madeAt < kBulletFrames) return false;
            physics_.remove(shot.body);
            return true;
        });
        for (std::size_t i = 0; i < enemies_.size(); ++i) {
            Enemy& enemy = enemies_[i];
            if (enemy.deadSince < 0 || frame_ - enemy.deadSince < kDeadFrames) continue;
            crowd_.remove(enemy.agent);
            // The last enemy takes the free place, and a new one comes at the end.
            enemies_[i] = enemies_.back();
            enemies_.pop_back();
            if (i < enemies_.size() && enemies_[i].deadSince < 0)
                own(enemies_[i].hitBox, static_cast<int>(i));
            spawn();
            --i;
        }
    }

    CrowdBaseline crowd_;
    BulletBaseline physics_;
    Random random_{1};
    std::vector<Enemy> enemies_;
    std::vector<Shot> shots_;
    std::vector<int> owner_;  // body index -> enemy index for hit boxes, -1 for the rest
    std::size_t player_ = 0;
    float yaw_ = glm::pi<float>();  // facing -z, as the scene's player
    int frame_ = 0;
    long long hits_ = 0;
    long long deaths_ = 0;
};

struct OurArena {
    explicit OurArena(int enemies) {
        ArenaPeerOptions options;
        options.enemies = enemies;
        options.warmupFrames = kFramesPerRun;
        options.measuredFrames = kFramesPerRun;
        options.contentDir = DASH_SOURCE_DIR "/bench";
        std::string error;
        scene = ArenaPeerScene::open(options, error);
    }
    std::unique_ptr<ArenaPeerScene> scene;
};

// Both arenas in one run, frame for frame, so that machine load hits them alike. Each run is the peer's
// length from the start: the walk-in, the crowding and the deaths are all in it. Each side's hits and
// deaths say whether the two did the same work; the time column is our frame alone.
void BM_ArenaOverheadRatio(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    auto ours = std::make_unique<OurArena>(enemies);
    auto bare = std::make_unique<BareArena>(enemies, enemies + 16);
    if (!ours->scene || !bare->ready()) {
        state.SkipWithError("the arena could not be made");
        return;
    }
    bench::SideBySide timer;
    long long ourHits = 0;
    long long ourDeaths = 0;
    long long bareHits = 0;
    long long bareDeaths = 0;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ == kFramesPerRun) {
            ourHits += ours->scene->hits();
            ourDeaths += ours->scene->deaths();
            bareHits += bare->hits();
            bareDeaths += bare->deaths();
            ours = std::make_unique<OurArena>(enemies);
            bare = std::make_unique<BareArena>(enemies, enemies + 16);
            frames = 1;
        }
        timer.frame(
            state, [&] { ours->scene->frame(); }, [&] { bare->frame(); });
    }
    timer.report(state, "bare_frame_ms");
    state.counters["our_hits"] = static_cast<double>(ourHits + ours->scene->hits());
    state.counters["our_deaths"] = static_cast<double>(ourDeaths + ours->scene->deaths());
    state.counters["bare_hits"] = static_cast<double>(bareHits + bare->hits());
    state.counters["bare_deaths"] = static_cast<double>(bareDeaths + bare->deaths());
}
BENCHMARK(BM_ArenaOverheadRatio)
    ->Arg(200)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(kFramesPerRun)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dash
