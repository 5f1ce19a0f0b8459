/*
 * One table serves both the lookup by name and the list for messages, so the two cannot disagree.
 */
#include "engine/audio/Voice.h"

#include "engine/core/NamedValues.h"

namespace dash {

namespace {

// The names stand in the enum's order, and the size is taken from Blip as its last entry.
constexpr NamedValues<Voice, static_cast<std::size_t>(Voice::Blip) + 1> kVoices{
    {"coin", "money", "gift", "misteryBox", "obstacle", "shield", "shot", "enemyArrival", "enemyDeath",
     "reload", "gameOver", "music", "newBest", "purchase", "click", "blip"}};

}  // namespace

std::optional<Voice> voiceNamed(std::string_view name) {
    return kVoices.find(name);
}

std::string voiceNames() {
    return kVoices.list();
}

}  // namespace dash
