/*
 * Links and unlinks nodes: children_ holds the owning pointer and parent_ the raw way back, so
 * attach and remove_child change both together.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"

namespace engine {

void Node::attach(std::shared_ptr<Node> child) {
  if (!child || child.get() == this) return;
  // `child` is held by value here, which keeps the node alive while its former parent lets go.
  if (child->parent_) child->parent_->remove_child(child.get());
  child->parent_ = this;
  children_.push_back(std::move(child));
}

std::shared_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Taken out before the erase, so the caller decides whether the subtree lives on.
  std::shared_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

SceneTree* Node::tree() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  // Null for a detached subtree, whose top node has no tree set.
  return n->root_tree_;
}

void Node::queue_free() {
  if (queued_for_deletion_) return;
  queued_for_deletion_ = true;
  if (SceneTree* t = tree()) {
    t->queue_free(this);
  } else if (parent_) {
    // Not in a running tree: nothing draws it, so it can go at once.
    parent_->remove_child(this);
  }
}

}  // namespace engine
