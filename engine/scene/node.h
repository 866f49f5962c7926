#pragma once
// The scene tree: every 3D object and interface control is a Node owned by its
// parent. Everything else holds weak Handles, which read as gone once the node
// has been freed at the end of a frame.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneTree;

class Node : public std::enable_shared_from_this<Node> {
 public:
  explicit Node(std::string name = {}) : name(std::move(name)) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;

  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }

  // Attaches `child` (detaching it from a former parent) and returns it.
  template <class T>
  T* add_child(std::shared_ptr<T> child) {
    T* raw = child.get();
    attach(std::move(child));
    return raw;
  }
  // Removes `child` from this node at once; returns the owning pointer.
  std::shared_ptr<Node> remove_child(Node* child);

  // Detaches the node from its parent at the end of the current frame, and
  // with it the whole subtree. Handles to any of them then read as gone.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_for_deletion_; }

  // The tree the node is attached to (through its root), or null.
  SceneTree* tree() const;

  virtual const char* type_name() const { return "Node"; }

 private:
  friend class SceneTree;
  void attach(std::shared_ptr<Node> child);

  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  bool queued_for_deletion_ = false;
  SceneTree* root_tree_ = nullptr;  // set on the root node only
};

// A weak, non-owning reference to a node.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* node) {  // NOLINT: implicit on purpose, records take raw results of factories
    if (node) ref_ = std::static_pointer_cast<T>(node->shared_from_this());
  }
  Handle(const std::shared_ptr<T>& node) : ref_(node) {}
  template <class U>
  Handle(const Handle<U>& other) : ref_(other.weak()) {}

  // The node, or null when it was never set or has been freed.
  T* get() const { return ref_.lock().get(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return !ref_.expired(); }
  bool valid() const { return !ref_.expired(); }
  void reset() { ref_.reset(); }
  const std::weak_ptr<T>& weak() const { return ref_; }

 private:
  std::weak_ptr<T> ref_;
};

template <class T, class... Args>
std::shared_ptr<T> make_node(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine
