// The HUD on the screens of phones and tablets: every scene laid out and its texts measured with the
// game's own type, as the window draws them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/HudLayout.h"
#include "engine/ui/TextLabel.h"
#include "hosts/desktop/LabelText.h"
#include "tests/support/GameSession.h"

namespace dash {
namespace {

struct Screen {
    const char* name;
    int width, height;
};

// Portrait phones from 9:16 to 9:21, at the reference size and at a phone's density, and a tablet.
constexpr Screen kScreens[] = {
    {"9:16", 450, 800},         {"9:16 dense", 1080, 1920}, {"9:19.5", 450, 975},
    {"9:20 dense", 1080, 2400}, {"9:21", 1080, 2520},       {"3:4 tablet", 1536, 2048},
};

// One piece of text on the screen: whose it is, and the rectangle its letters cover.
struct DrawnText {
    std::string owner;
    const Widget* button = nullptr;  // the button it is the caption of
    ImVec2 min, max;
};

bool overlap(ImVec2 aMin, ImVec2 aMax, ImVec2 bMin, ImVec2 bMax) {
    return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}

class HudFit : public test::GameSession {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        std::string note;
        fonts.load(test::kContent, note);
        // The game's own type, read from its content through SDL's file streams.
        ASSERT_TRUE(fonts.hasTrueType()) << note;
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // Every text of the HUD on `screen`, as the painter places it.
    std::vector<DrawnText> texts(const std::vector<PlacedWidget>& hud, ImVec2 screen) {
        const float scale = hudScale({screen.x, screen.y});
        std::vector<DrawnText> found;
        const auto add = [&](const TextLabel& label, const ScreenBox& box, float fitWidth,
                             const Widget* button) {
            if (label.text().empty()) return;
            const PlacedText text = placeLabelText(fonts, label, {box.min.x, box.min.y},
                                                   {box.max.x, box.max.y}, fitWidth, scale, screen);
            found.push_back(
                {label.object().name() + " \"" + label.text() + "\"", button, text.min(), text.max()});
        };
        for (const PlacedWidget& placed : hud) {
            if (placed.kind == PlacedWidget::Kind::Label)
                add(static_cast<const TextLabel&>(*placed.widget), placed.box, placed.box.size().x, nullptr);
            if (placed.kind != PlacedWidget::Kind::Button) continue;
            const auto& button = static_cast<const Button&>(*placed.widget);
            const TextLabel* caption = button.caption();
            if (caption && caption->enabled() && caption->object().activeInHierarchy())
                add(*caption, placed.box, captionWidth(placed.box.size().x), &button);
        }
        return found;
    }

    UiFonts fonts;
};

// A five-digit coin total and best distance, on every scene's opening screen: each text stays on the
// screen, clear of every control but its own and of every other text; each control is on the screen.
TEST_F(HudFit, EveryTextFitsOnEveryPhoneScreen) {
    for (const char* scene : {"MainMenu", "Runner", "Arena", "Shop"}) {
        session.reset();
        openAt(scene, [](SqliteStore& store) {
            store.writeInt("Coins", 99999);
            store.writeInt("BestDistance", 99999);
        });
        for (const Screen& size : kScreens) {
            SCOPED_TRACE(std::string(scene) + " on " + size.name);
            const ImVec2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
            const std::vector<PlacedWidget> hud = layOutHud(world(), {screen.x, screen.y});
            const std::vector<DrawnText> drawn = texts(hud, screen);
            for (const DrawnText& text : drawn) {
                EXPECT_TRUE(text.min.x >= 0.f && text.min.y >= 0.f && text.max.x <= screen.x &&
                            text.max.y <= screen.y)
                    << text.owner << " runs off the screen";
                for (const PlacedWidget& placed : hud) {
                    if (placed.kind != PlacedWidget::Kind::Button || placed.widget == text.button) continue;
                    EXPECT_FALSE(overlap(text.min, text.max, {placed.box.min.x, placed.box.min.y},
                                         {placed.box.max.x, placed.box.max.y}))
                        << text.owner << " runs under " << placed.widget->object().name();
                }
                for (const DrawnText& other : drawn) {
                    if (&other >= &text) break;
                    EXPECT_FALSE(overlap(text.min, text.max, other.min, other.max))
                        << text.owner << " runs into " << other.owner;
                }
            }
            for (const PlacedWidget& placed : hud) {
                if (!placed.catchesTouches || placed.kind == PlacedWidget::Kind::Image) continue;
                EXPECT_TRUE(placed.box.min.x >= 0.f && placed.box.min.y >= 0.f &&
                            placed.box.max.x <= screen.x && placed.box.max.y <= screen.y)
                    << placed.widget->object().name() << " is not all on the screen";
            }
        }
    }
}

}  // namespace
}  // namespace dash
