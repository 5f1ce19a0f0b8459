#pragma once

#include "engine/core/Registration.h"
#include "engine/look/AnimationPlayer.h"

namespace dash {

/// Cross-fades its object's animation player to one of the five clips of an enemy model; the operations
/// are there for controls and animation events.
class Animation_Test : public Behaviour {
    DASH_COMPONENT(Animation_Test, Behaviour)

    static constexpr const char* IDLE = "Anim_Idle";
    static constexpr const char* RUN = "Anim_Run";
    static constexpr const char* ATTACK = "Anim_Attack";
    static constexpr const char* DAMAGE = "Anim_Damage";
    static constexpr const char* DEATH = "Anim_Death";

    static void describe(Fields<Animation_Test>& f) {
        f.op("IdleAni", &Animation_Test::IdleAni)
            .op("RunAni", &Animation_Test::RunAni)
            .op("AttackAni", &Animation_Test::AttackAni)
            .op("DamageAni", &Animation_Test::DamageAni)
            .op("DeathAni", &Animation_Test::DeathAni);
    }

    void IdleAni() { anim->crossFade(IDLE); }
    void RunAni() { anim->crossFade(RUN); }
    void AttackAni() { anim->crossFade(ATTACK); }
    void DamageAni() { anim->crossFade(DAMAGE); }
    void DeathAni() { anim->crossFade(DEATH); }

protected:
    void onStart() override;

private:
    Ref<AnimationPlayer> anim;
};

}  // namespace dash
