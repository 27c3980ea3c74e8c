/*
 * Keeps a thread-local pointer to the recording in use and a stack of open stages; entering or
 * leaving a stage first charges the time since the last switch to the innermost one.
 */
#include "engine/core/LoadStages.h"

namespace engine {

namespace {
thread_local LoadStages* tCurrent = nullptr;
}

LoadStages::Recording::Recording(LoadStages& stages) : previous_(tCurrent) {
    tCurrent = &stages;
}

LoadStages::Recording::~Recording() {
    tCurrent = previous_;
}

LoadStages::Scope::Scope(const char* name) : stages_(tCurrent) {
    if (stages_) stages_->enter(name);
}

LoadStages::Scope::~Scope() {
    if (stages_) stages_->leave();
}

double LoadStages::ms(const std::string& name) const {
    for (const Stage& s : stages_)
        if (s.name == name) return s.ms;
    return 0;
}

// If A enters at 0 ms, B enters at 10, B leaves at 15 and A at 18, A gets 10 + 3 = 13 ms and B
// gets 5.
void LoadStages::charge(Clock::time_point now) {
    if (!open_.empty())
        stages_[open_.back()].ms += std::chrono::duration<double, std::milli>(now - since_).count();
    since_ = now;
}

void LoadStages::enter(const char* name) {
    charge(Clock::now());
    size_t i = 0;
    while (i < stages_.size() && stages_[i].name != name)
        ++i;
    if (i == stages_.size()) stages_.push_back({name, 0});
    open_.push_back(i);
}

void LoadStages::leave() {
    charge(Clock::now());
    if (!open_.empty()) open_.pop_back();
}

}  // namespace engine
