#include "engine/scene/Component.h"

#include "engine/scene/Runtime.h"
#include "engine/time/Routine.h"

namespace Engine {

Component::~Component() {
    Expire();
}

const std::string& Component::Name() const {
    static const std::string empty;
    return node ? node->Name() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf == enabled) return;
    enabledSelf = enabled;
    if (Runtime* rt = Runtime::Current()) rt->ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabledSelf && !destroying && node && !node->IsDestroying() && node->ActiveInHierarchy();
}

void Component::Destroy() {
    if (Runtime* rt = Runtime::Current()) rt->Destroy(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Runtime* rt = Runtime::Current();
    if (!rt || destroying) return {};
    return rt->Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->Routines().StopAllOwnedBy(this);
}

}  // namespace Engine
