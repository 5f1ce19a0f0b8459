#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dash {

/// The sounds a host's synthesizer makes; the asset manifest gives each sound of the content its voice.
enum class Voice {
    Coin,
    Money,
    Gift,
    MisteryBox,
    Obstacle,
    Shield,
    Shot,
    EnemyArrival,
    EnemyDeath,
    Reload,
    GameOver,
    Music,
    NewBest,
    Purchase,
    Click,
    Blip
};

/// The voice of that manifest name ("coin", "enemyArrival", ...), or nothing.
std::optional<Voice> voiceNamed(std::string_view name);

/// Every voice's manifest name, for messages: "coin", "money", ...
std::string voiceNames();

}  // namespace dash
