/*
 * Advances the frame clock by the dt handed in and answers static queries from the current
 * runtime's clock, giving zero when there is no runtime.
 */
#include "engine/time/Time.h"

#include "engine/scene/Runtime.h"

namespace Engine {

void Time::Advance(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    deltaTime = dt;
    // Uses the scale in force now; later changes leave earlier time untouched.
    runningTime += static_cast<double>(dt) * timeScale;
    unscaledRunningTime += dt;
    ++frameCount;
}

float Time::Delta() {
    return Runtime::Current() ? Runtime::Current()->GetTime().DeltaTime() : 0.0f;
}
double Time::Now() {
    return Runtime::Current() ? Runtime::Current()->GetTime().RunningTime() : 0.0;
}
uint64_t Time::Frame() {
    return Runtime::Current() ? Runtime::Current()->GetTime().FrameCount() : 0;
}

}  // namespace Engine
