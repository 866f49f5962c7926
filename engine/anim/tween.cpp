/*
 * Plays a list of steps, each holding tracks that run side by side. The builder calls append
 * tracks, and parallel() makes the next track join the last step instead of opening a new one.
 * advance() walks the list with the frame's time: it runs a step's start functions once, applies
 * progress to its tracks and carries unused time into the next step. Losing the bound node ends
 * the whole tween.
 */
#include "engine/anim/tween.h"

#include <algorithm>

namespace engine {

Tween& Tween::bind(Handle<Node> node) {
  bound_ = std::move(node);
  has_bound_ = true;
  return *this;
}

Tween::Step& Tween::step_for_new_track() {
  if (steps_.empty() || !next_parallel_) steps_.emplace_back();
  next_parallel_ = false;
  return steps_.back();
}

void Tween::add(Track track) {
  if (!has_bound_ && track.target) bind(track.target);
  step_for_new_track().tracks.push_back(std::move(track));
}

Tween& Tween::position(Handle<Node3D> target, Vec3 to, double duration) {
  // Shared because the start and apply functions are separate objects that both need the value. It
  // is read when the step begins, so a second move starts where the first one ended.
  auto from = std::make_shared<Vec3>();
  add({duration,
       [target, from] {
         if (auto* n = target.get()) *from = n->position();
       },
       [target, from, to](float t) {
         if (auto* n = target.get()) n->set_position(glm::mix(*from, to, t));
       },
       target});
  return *this;
}

Tween& Tween::rotation_degrees(Handle<Node3D> target, Vec3 to, double duration) {
  // Angles are mixed as plain numbers, not the short way round: 350 to 10 passes through 180.
  auto from = std::make_shared<Vec3>();
  add({duration,
       [target, from] {
         if (auto* n = target.get()) *from = n->rotation_degrees();
       },
       [target, from, to](float t) {
         if (auto* n = target.get()) n->set_rotation_degrees(glm::mix(*from, to, t));
       },
       target});
  return *this;
}

Tween& Tween::scale(Handle<Node3D> target, float to, double duration) {
  auto from = std::make_shared<float>();
  add({duration,
       [target, from] {
         if (auto* n = target.get()) *from = n->scale();
       },
       [target, from, to](float t) {
         if (auto* n = target.get()) n->set_scale(*from + (to - *from) * t);
       },
       target});
  return *this;
}

Tween& Tween::method(std::function<void(float)> apply, double duration) {
  add({duration, nullptr, std::move(apply), {}});
  return *this;
}

Tween& Tween::interval(double duration) {
  add({duration, nullptr, nullptr, {}});
  return *this;
}

Tween& Tween::callback(std::function<void()> fn) {
  // The function sits in the start slot, so after parallel() it runs when the shared step begins,
  // not when it ends.
  add({0, std::move(fn), nullptr, {}});
  return *this;
}

Tween& Tween::parallel() {
  next_parallel_ = true;
  return *this;
}

bool Tween::advance(double dt) {
  if (finished()) return false;
  while (current_ < steps_.size()) {
    if (has_bound_ && !bound_.valid()) {
      killed_ = true;
      return false;
    }
    Step& step = steps_[current_];
    if (!step.started) {
      step.started = true;
      for (auto& tr : step.tracks) {
        if (tr.start) tr.start();
        if (killed_) return false;
      }
    }
    step.elapsed += dt;
    double longest = 0;
    for (auto& tr : step.tracks) {
      longest = std::max(longest, tr.duration);
      if (!tr.apply) continue;
      // A zero duration jumps to 1 without dividing, and the cap makes an overshooting frame land
      // exactly on the end value.
      float t = tr.duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, step.elapsed / tr.duration));
      tr.apply(t);
    }
    // The tolerance absorbs rounding: ten frames of 0.1 add up to slightly less than 1.0, yet must
    // finish a one-second step.
    if (step.elapsed + 1e-12 < longest) return true;
    // The step is done: whatever time is left over goes to the next one.
    dt = step.elapsed - longest;
    ++current_;
  }
  finished_ = true;
  return false;
}

}  // namespace engine
