#pragma once
// Property animations: steps run one after another; a step marked parallel
// runs together with the one before it. Values move at constant speed. A
// tween whose bound node was freed simply ends, without its final calls.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/node3d.h"

namespace engine {

class Tween {
 public:
  // The tween ends when this node is freed (defaults to the first target).
  Tween& bind(Handle<Node> node);

  Tween& position(Handle<Node3D> target, Vec3 to, double duration);
  Tween& rotation_degrees(Handle<Node3D> target, Vec3 to, double duration);
  Tween& scale(Handle<Node3D> target, float to, double duration);
  // Calls apply(t) with t from 0 to 1 over the duration.
  Tween& method(std::function<void(float)> apply, double duration);
  Tween& interval(double duration);
  Tween& callback(std::function<void()> fn);
  // The next step runs together with the previous one.
  Tween& parallel();

  void kill() { killed_ = true; }
  bool finished() const { return finished_ || killed_; }

  // Advances by dt seconds; returns false once finished.
  bool advance(double dt);

 private:
  struct Track {
    double duration = 0;
    std::function<void()> start;   // captures the from-value when the step begins
    std::function<void(float)> apply;
    Handle<Node> target;           // the track stops when this is gone
  };
  struct Step {
    std::vector<Track> tracks;
    double elapsed = 0;
    bool started = false;
  };
  Step& step_for_new_track();
  void add(Track track);

  std::vector<Step> steps_;
  std::size_t current_ = 0;
  bool next_parallel_ = false;
  bool finished_ = false;
  bool killed_ = false;
  bool has_bound_ = false;
  Handle<Node> bound_;
};

}  // namespace engine
