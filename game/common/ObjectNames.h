#pragma once

#include <string_view>

namespace dash::names {

/// Scene objects the game finds by name.
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kObstacleManager = "ObstacleManager";
inline constexpr std::string_view kBackgroundMusic = "BackgroundMusic";
inline constexpr std::string_view kMainCharacter = "MainCharacter";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kCanvas = "Canvas";
/// Children of the character that wear the skin's hand material.
inline constexpr std::string_view kLeftHand = "LeftHand";
inline constexpr std::string_view kRightHand = "RightHand";

/// Controls and signs the bots press or read, as a player would.
inline constexpr std::string_view kPlayButton = "PlayButton";
inline constexpr std::string_view kRewardButton = "RewardButton";
inline constexpr std::string_view kFireButton = "FireButton";
inline constexpr std::string_view kRestartButton = "RestartButton";
inline constexpr std::string_view kGameOverMenu = "GameOverMenu";
inline constexpr std::string_view kWaveSign = "WaveSign";
inline constexpr std::string_view kLoseMoneyText = "LoseMoneyText";

}  // namespace dash::names
