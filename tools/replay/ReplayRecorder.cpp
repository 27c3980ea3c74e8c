/*
 * Turns the frames Input hands over into lines of text, sent through out_ to a file or to memory.
 * Repeated and idle frames only raise a counter; frame, react and note flush the counters before
 * writing a line of their own, which keeps the lines in the order of play. world_ doubles as the
 * recording flag: attach sets it and finish clears it.
 */
#include "tools/replay/ReplayRecorder.h"

#include <cstring>

#include "engine/core/World.h"
#include "engine/data/TextQuote.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"

ReplayRecorder::~ReplayRecorder() {
    finish();
}

bool ReplayRecorder::attach(engine::World& world, std::string& error) {
    if (file_.empty()) {
        out_ = &memory_;
    } else {
        fileOut_.open(file_, std::ios::binary | std::ios::trunc);
        if (!fileOut_) {
            error = "cannot write the replay " + engine::TextQuote::of(file_, 200) + ": " +
                    std::strerror(errno);
            return false;
        }
        out_ = &fileOut_;
    }
    *out_ << ReplayFile::headerText(start_);
    *out_ << "screen " << static_cast<int>(screen_.x) << " " << static_cast<int>(screen_.y) << "\n";
    world_ = &world;
    // The callback holds `this`, so finish must remove it before the recorder goes away.
    engine::Input::of(world).setRecorder(
        [this](float dt, std::span<const engine::InputEvent> events) { frame(dt, events); });
    return true;
}

std::string ReplayRecorder::runsText() const {
    std::string lines;
    if (again_ > 0) lines += "again " + std::to_string(again_) + "\n";
    if (idle_ > 0) lines += "idle " + std::to_string(idle_) + "\n";
    return lines;
}

void ReplayRecorder::flushRuns() {
    *out_ << runsText();
    again_ = idle_ = 0;
}

void ReplayRecorder::frame(float dt, std::span<const engine::InputEvent> events) {
    if (observer_) observer_(frames_ + 1);
    const engine::Vec2 screen = world_->system<engine::UiSystem>().screenSize();
    // haveDt_ makes the first frame write its dt line even if dt equals the initial 0.
    if (!haveDt_ || dt != dt_) {
        flushRuns();
        *out_ << "dt " << ReplayFile::number(dt) << "\n";
        dt_ = dt;
        haveDt_ = true;
    }
    if (screen != screen_) {
        flushRuns();
        *out_ << "screen " << static_cast<int>(screen.x) << " " << static_cast<int>(screen.y)
              << "\n";
        screen_ = screen;
    }
    ++frames_;
    // A frame of more events than a file may hold keeps the first ones (no window sends so many).
    if (events.size() > ReplayFile::kMaxEventsPerFrame)
        events = events.first(ReplayFile::kMaxEventsPerFrame);
    if (events.empty()) {
        // At most one of again_ and idle_ is above zero, so a run of repeats is written before
        // idle frames are counted.
        if (again_ > 0) flushRuns();
        lastLine_.clear();
        ++idle_;
        return;
    }
    std::string line = ReplayFile::eventsLine(events);
    // Frames A, A, A, empty, A give the line A, "again 2", "idle 1" and the line A once more. A dt
    // or screen line leaves lastLine_ alone, so repeats are still counted across it.
    if (idle_ == 0 && line == lastLine_) {
        ++again_;
        return;
    }
    flushRuns();
    *out_ << line << "\n";
    lastLine_ = std::move(line);
}

void ReplayRecorder::react(const std::string& state) {
    // Before any frame there is no frame to stage it in; no bot reacts so early.
    if (!world_ || frames_ == 0) return;
    flushRuns();
    *out_ << ReplayFile::reactLine(state) << "\n";
    // The frames after it repeat no line across it.
    lastLine_.clear();
}

void ReplayRecorder::note(const std::string& text) {
    if (!world_) return;
    flushRuns();
    std::string line = text;
    // A line break would end the comment and leave the rest as a line of its own.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    *out_ << "# " << line << "\n";
    lastLine_.clear();
}

std::string ReplayRecorder::text() const {
    // Once finished, memory_ already has its end line; while recording, the pending counts are
    // added to the copy only.
    if (!world_) return memory_.str();
    return memory_.str() + runsText() + "end " + std::to_string(frames_) + "\n";
}

void ReplayRecorder::finish() {
    if (!world_) return;
    // Reaches Input through world_, so the world must still be alive here, even when the
    // destructor makes the call.
    engine::Input::of(*world_).setRecorder({});
    flushRuns();
    *out_ << "end " << frames_ << "\n";
    if (fileOut_.is_open()) fileOut_.close();
    world_ = nullptr;
}
