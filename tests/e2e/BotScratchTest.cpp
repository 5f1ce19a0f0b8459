/*
 * Plays the game with the bot at the controls for a chosen stretch of game time and prints what
 * came of it, checking nothing except that the session opens. Environment variables steer it:
 * BOT_SECONDS switches it on and sets the length, and the others choose the seed, a trace file,
 * the stored control choice and a position log. Each pass lets the bot act first and then steps
 * the session by a fixed 1/60 s, so game time does not depend on how fast the machine is.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include "engine/scene/ContentLoader.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/look/Camera.h"
#include "game/runner/Bot.h"
#include "hosts/headless/Session.h"
#include "tests/support/TempDir.h"
namespace dash {
TEST(BotScratch, Run) {
    const char* secondsText = std::getenv("BOT_SECONDS");
    const char* seedText = std::getenv("BOT_SEED");
    if (!secondsText) GTEST_SKIP();
    test::TempDir dir;
    std::string error;
    SessionOptions options;
    options.scenes = loadContent(std::filesystem::path(DASH_SOURCE_DIR) / "content", error);
    options.dataDir = dir.path();
    options.seed = seedText ? std::atoi(seedText) : 1;
    if (std::getenv("BOT_TRACEFILE")) options.tracePath = std::getenv("BOT_TRACEFILE");
    auto session = Session::open(options, error);
    ASSERT_TRUE(session) << error;
    if (std::getenv("BOT_SLIDER")) session->store().writeString("ControllsChoice", "Slider");
    auto bot = makeBot(session->world(), options.seed);
    // Game seconds become fixed frames: "2.5" gives 150, however long they take on the clock.
    const int frames = static_cast<int>(std::atof(secondsText) * 60);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        bot->beforeFrame(session->world()); session->frame(1.f / 60.f);
        if (std::getenv("BOT_TRACE") && i % 10 == 0) {
            World& w = session->world();
            Object* p = w.find("Player");
            if (!p) continue;
            glm::vec3 at = p->transform().position();
            std::printf("t=%.2f x=%.2f y=%.2f z=%.1f tilt=%.2f |", w.time(), at.x, at.y, at.z, w.input().tiltX());
            // Lists active obstacles from 2 units behind the player to 30 ahead, as sideways
            // position, distance ahead and width.
            for (Object* o : w.objects()) if (o->activeInHierarchy() && o->tag()=="Obstacle") {
                glm::vec3 q = o->transform().position(); if (q.z - at.z < 30 && q.z - at.z > -2) std::printf(" (%.1f,%.1f w%.1f)", q.x, q.z-at.z, o->transform().lossyScale().x);
            }
            std::printf("\n");
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << bot->account() << "wall " << wall << " s\n";
    for (const auto& [name, n] : session->eventCounts()) std::cout << name << " " << n << "\n";
    std::cout << "coins " << session->store().readInt("Coins", 0) << " best " << session->store().readInt("BestDistance", 0) << "\n";
}
}
