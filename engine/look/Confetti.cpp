#include "engine/look/Confetti.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace dash {

namespace {
// Red, orange, yellow, green, blue, violet and pink: paper a party throws.
constexpr Colour kPartyPalette[] = {
    {0.95f, 0.26f, 0.21f, 1.f}, {1.f, 0.6f, 0.1f, 1.f},    {1.f, 0.87f, 0.2f, 1.f}, {0.3f, 0.8f, 0.35f, 1.f},
    {0.2f, 0.55f, 1.f, 1.f},    {0.62f, 0.35f, 0.9f, 1.f}, {1.f, 0.45f, 0.75f, 1.f}};
// A cap on one burst: a scene asking for millions of pieces gets a clear message, not a stall.
constexpr int kMostPieces = 5000;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

Confetti::Confetti(const Confetti& other)
    : Component(other),
      count(other.count),
      speed(other.speed),
      spread(other.spread),
      lifetime(other.lifetime),
      gravity(other.gravity),
      drag(other.drag),
      pieceSize(other.pieceSize),
      ground(other.ground),
      colours(other.colours),
      burstOnStart(other.burstOnStart) {}

void Confetti::burst() {
    ++pendingBursts_;
    if (system_) system_->started(*this);
}

void Confetti::onAttached() {
    system_ = &world().service<ConfettiSystem>();
    // Ids follow creation order, so a headless run with the same seed throws the same pieces.
    seed_ = static_cast<std::uint32_t>(id()) * 2654435761u;
    if (pendingBursts_ > 0 || startPending_) system_->started(*this);
}

void Confetti::onDetached() {
    if (system_) system_->stopped(*this);
    system_ = nullptr;
    pieces_.clear();
    pendingBursts_ = 0;
    startPending_ = false;
}

void Confetti::onLiveChanged(bool live) {
    if (!live || burstOnce_) return;
    burstOnce_ = true;
    startPending_ = true;
    if (system_) system_->started(*this);
}

Colour Confetti::colourOf(std::size_t index) const {
    return palette_[index % palette_.size()];
}

void Confetti::throwPieces() {
    if (count > kMostPieces) {
        world().log("confetti of " + object().name() + ": " + std::to_string(count) +
                    " pieces is too many; it throws " + std::to_string(kMostPieces));
    }
    const int pieces = std::clamp(count, 0, kMostPieces);
    // Read at each burst: a behaviour may recolour its confetti before it bursts.
    palette_.clear();
    for (const std::string& text : colours) {
        if (const auto colour = Colour::parse(text)) {
            palette_.push_back(*colour);
        } else if (!reportedColour_) {
            reportedColour_ = true;
            world().log("confetti of " + object().name() + ": colour \"" + text +
                        "\" is not #RRGGBB; it is left out");
        }
    }
    if (palette_.empty()) palette_.assign(std::begin(kPartyPalette), std::end(kPartyPalette));
    Random random(seed_++);
    const glm::vec3 from = object().transform().position();
    const float cone = glm::radians(std::clamp(spread, 0.f, 180.f));
    pieces_.reserve(pieces_.size() + static_cast<std::size_t>(pieces));
    for (int i = 0; i < pieces; ++i) {
        Piece piece;
        // Directions spread evenly over the cap of the cone, not bunched at its axis.
        const float up = random.range(std::cos(cone), 1.f);
        const float around = random.range(0.f, kTwoPi);
        const float side = std::sqrt(std::max(0.f, 1.f - up * up));
        const glm::vec3 direction(side * std::cos(around), up, side * std::sin(around));
        piece.position = from;
        piece.velocity = direction * speed * random.range(0.5f, 1.f);
        const glm::vec3 axis(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f));
        piece.spinAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : glm::vec3(0.f, 1.f, 0.f);
        piece.turn = glm::angleAxis(random.range(0.f, kTwoPi), piece.spinAxis);
        piece.spin = random.range(4.f, 12.f);
        piece.life = std::max(lifetime, 0.f) * random.range(0.7f, 1.f);
        piece.colour = colourOf(static_cast<std::size_t>(i));
        pieces_.push_back(piece);
    }
}

bool Confetti::step(float seconds) {
    if (startPending_ && burstOnStart) ++pendingBursts_;
    startPending_ = false;
    for (; pendingBursts_ > 0; --pendingBursts_)
        throwPieces();
    // Drag as an exact decay over the step, so that the fall does not depend on the frame rate's steps.
    const float slowing = std::exp(-std::max(drag, 0.f) * seconds);
    for (Piece& piece : pieces_) {
        piece.age += seconds;
        if (piece.resting) continue;
        piece.velocity.y -= gravity * seconds;
        piece.velocity *= slowing;
        piece.position += piece.velocity * seconds;
        piece.turn = glm::normalize(glm::angleAxis(piece.spin * seconds, piece.spinAxis) * piece.turn);
        if (piece.position.y <= ground && piece.velocity.y <= 0.f) {
            piece.position.y = ground;
            piece.velocity = glm::vec3(0.f);
            // Paper lands flat.
            piece.turn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.f, 0.f, 0.f)) *
                         glm::angleAxis(piece.spin, glm::vec3(0.f, 0.f, 1.f));
            piece.resting = true;
        }
    }
    std::erase_if(pieces_, [](const Piece& piece) { return piece.age >= piece.life; });
    return !pieces_.empty();
}

// ---------------------------------------------------------------- the system

void ConfettiSystem::started(Confetti& confetti) {
    if (std::find(active_.begin(), active_.end(), &confetti) == active_.end()) active_.push_back(&confetti);
}

void ConfettiSystem::stopped(Confetti& confetti) {
    std::erase(active_, &confetti);
}

void ConfettiSystem::simulate(World& /*world*/, float gameDeltaSeconds) {
    if (!(gameDeltaSeconds > 0.f)) return;  // time scale 0: the pieces hang where they are
    std::erase_if(active_, [&](Confetti* confetti) { return !confetti->step(gameDeltaSeconds); });
}

}  // namespace dash
