/*
 * Draws the simulated advertisement over the game and lets the player close a rewarded one early.
 * Each call asks the service afresh: a show in progress gets the full-screen card, otherwise the
 * last one to end may get the reward notice. Nothing is remembered here between frames; movement,
 * fades and the countdown come from the world's unscaled time and the seconds the service has
 * left.
 */
#include "hosts/desktop/AdCard.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/SimulatedAds.h"
#include "engine/core/World.h"
#include "hosts/desktop/ScreenOverlay.h"
#include "hosts/desktop/UiText.h"

namespace dash {

namespace {

constexpr float kRewardNoticeSeconds = 1.8f;

// A rewarded video watched to its end: the coins jump while the scene starts again, so the player is
// told why, for a moment, over the HUD (text only: no layer over the screen).
void drawRewardNotice(const World& world, const SimulatedAds& ads, const UiFonts& fonts) {
    const EndedAd* ended = ads.lastEnded();
    // A skipped video or a plain advertisement brought no reward, so neither gets the notice.
    if (ended == nullptr || !ended->rewarded || ended->result != AdResult::Finished) return;
    const auto age = static_cast<float>(world.unscaledTime() - ended->at);
    if (age < 0.f || age > kRewardNoticeSeconds) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // A 450 x 800 screen has scale 1. The smaller ratio wins so that the text fits both ways: 900
    // x 1200 gives min(2, 1.5) = 1.5.
    const float scale = std::min(screen.x / 450.f, screen.y / 800.f);
    // It pops in a little larger than it stays, and fades out over its last half second.
    const float pop = 1.f + 0.35f * std::max(0.f, 1.f - age / 0.18f);
    // Full until 1.3 s, then down to nothing at 1.8 s: at age 1.55 s it is 0.25 / 0.5 = 0.5, an
    // alpha of 127.
    const float fade = std::clamp((kRewardNoticeSeconds - age) / 0.5f, 0.f, 1.f);
    const auto alpha = static_cast<int>(255.f * fade);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    drawText(list, fonts, "REWARD EARNED!", {screen.x * 0.5f, screen.y * 0.3f - age * 18.f * scale},
             {40.f * scale * pop, IM_COL32(255, 214, 64, alpha), true});
}

}  // namespace

bool drawAdCard(World& world, const UiFonts& fonts, const HostInputNote& note) {
    // Only a game that asked for advertising has the service; the card never creates it.
    SimulatedAds* ads = world.findService<SimulatedAds>();
    const ShowingAd* showing = ads ? ads->showing() : nullptr;
    if (showing == nullptr) {
        if (ads) drawRewardNotice(world, *ads, fonts);
        return false;
    }

    const ScreenOverlay overlay("##advertisement");
    const ImVec2 screen = overlay.screen;
    const float scale = overlay.scale;
    ImDrawList& list = overlay.list;
    // The corners go clockwise from the upper left, so the first colour runs along the top and the
    // second along the bottom. Both are opaque and hide the game.
    list.AddRectFilledMultiColor({0.f, 0.f}, screen, IM_COL32(36, 18, 74, 255), IM_COL32(36, 18, 74, 255),
                                 IM_COL32(200, 60, 110, 255), IM_COL32(200, 60, 110, 255));
    // Something that moves, as a video would.
    const float t = static_cast<float>(world.unscaledTime());
    // Each circle has its own speed and starting phase, so they drift apart instead of swaying as
    // one. Their centres stay between 12% and 88% of the width.
    for (int i = 0; i < 6; ++i) {
        const float phase = t * (0.6f + 0.15f * static_cast<float>(i)) + static_cast<float>(i) * 1.7f;
        const ImVec2 at{screen.x * (0.5f + 0.38f * std::sin(phase)),
                        screen.y * (0.2f + 0.12f * static_cast<float>(i))};
        list.AddCircleFilled(at, (30.f + 8.f * static_cast<float>(i)) * scale, IM_COL32(255, 255, 255, 22));
    }

    const ImVec2 centre{screen.x * 0.5f, screen.y * 0.42f};
    TextStyle title{46.f * scale, IM_COL32(255, 236, 120, 255), true};
    drawText(list, fonts, showing->rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT",
             {centre.x, screen.y * 0.16f}, title);
    TextStyle small{22.f * scale, IM_COL32(255, 255, 255, 230), true};
    drawText(list, fonts,
             showing->rewarded ? "Watch to the end for your reward" : "The game goes on in a moment",
             {centre.x, screen.y * 0.23f}, small);

    // A ring that empties as the show runs out.
    const float total = std::max(showing->secondsLeft, SimulatedAds::kShowSeconds);
    // total is never less than secondsLeft, so a show with more left than kShowSeconds keeps a
    // full ring until it drops below that.
    const float left = std::clamp(showing->secondsLeft / total, 0.f, 1.f);
    const float radius = 78.f * scale;
    list.AddCircleFilled(centre, radius, IM_COL32(0, 0, 0, 90), 64);
    constexpr float kPi = 3.14159265f;
    // Angles start at the top and grow clockwise, as y points down: with left at 0.25 the arc runs
    // from twelve to three o'clock. The stroke spans radii 67 to 77 before scaling, just inside
    // the disc of 78.
    list.PathArcTo(centre, radius - 6.f * scale, -kPi * 0.5f, -kPi * 0.5f + 2.f * kPi * left, 64);
    list.PathStroke(IM_COL32(255, 236, 120, 255), 0, 10.f * scale);
    // Rounded up, so 2.1 seconds reads 3 and 0 appears only when no time is left.
    const int seconds = static_cast<int>(std::ceil(showing->secondsLeft));
    drawText(list, fonts, std::to_string(seconds), centre, {80.f * scale, IM_COL32_WHITE, true});
    drawText(list, fonts, "seconds left", {centre.x, centre.y + radius + 28.f * scale}, small);

    if (showing->rewarded) {
        const float side = 52.f * scale;
        const ImVec2 min{screen.x - side - 16.f * scale, 16.f * scale};
        const ImVec2 max{min.x + side, min.y + side};
        // The button takes the click but draws nothing, so the disc and cross below are painted
        // over the same square.
        ImGui::SetCursorScreenPos(min);
        const bool closed = ImGui::InvisibleButton("##close", {side, side});
        // Asks about the last item submitted, so no other ImGui item may come between it and the
        // button.
        const bool hovered = ImGui::IsItemHovered();
        list.AddCircleFilled({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, side * 0.5f,
                             hovered ? IM_COL32(255, 255, 255, 90) : IM_COL32(0, 0, 0, 110));
        const float a = side * 0.2f;
        const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
        list.AddLine({c.x - a, c.y - a}, {c.x + a, c.y + a}, IM_COL32_WHITE, 4.f * scale);
        list.AddLine({c.x - a, c.y + a}, {c.x + a, c.y - a}, IM_COL32_WHITE, 4.f * scale);
        drawText(list, fonts, "skip: no reward", {screen.x - 84.f * scale, max.y + 16.f * scale},
                 {16.f * scale, IM_COL32(255, 255, 255, 200), true});
        // Left until the card is drawn, when showing is no longer read. note is empty by default,
        // and calling an empty std::function throws.
        if (closed) {
            ads->closeEarly();
            if (note) note("ads", {"skip"});
        }
    }
    return true;
}

}  // namespace dash
