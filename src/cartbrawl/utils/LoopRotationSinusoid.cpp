/*
 * Each frame rebuilds the rotation from the Euler angles stored in Start plus a sine offset per
 * axis, so rounding errors never build up in the pose.
 */
#include "cartbrawl/utils/LoopRotationSinusoid.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

void LoopRotationSinusoid::Register(platform::TypeRegistry& registry) {
    registry.Component<LoopRotationSinusoid>("LoopRotationSinusoid")
        .Field("speed", &LoopRotationSinusoid::speed)
        .Field("angle", &LoopRotationSinusoid::angle);
}

void LoopRotationSinusoid::Start() { originalRotation = GetTransform().LocalEulerAngles(); }

void LoopRotationSinusoid::Update() {
    // The phase is in radians: a speed of 2 over a 0.5 s frame adds 1, and with an angle of 10
    // that axis then stands sin(1) × 10, about 8.4 degrees, off its start.
    amount += speed * platform::Time::deltaTime();
    GetTransform().SetLocalEulerAngles({originalRotation.x + std::sin(amount.x) * angle,
                                        originalRotation.y + std::sin(amount.y) * angle,
                                        originalRotation.z + std::sin(amount.z) * angle});
}
