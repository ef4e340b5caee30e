/*
 * Couples a flag with a named timer on the owner: hold starts it, release cancels it.
 */
#include "shell/scene_lock.h"

void SceneLock::hold(pv::Seconds releaseAfter) {
    held_ = true;
    owner_.after(releaseAfter, name_, [this] { held_ = false; });
}

bool SceneLock::take(pv::Seconds releaseAfter) {
    if (held_) return false;
    hold(releaseAfter);
    return true;
}

void SceneLock::release() {
    held_ = false;
    owner_.cancel(name_);
}
