#pragma once
#include <memory>

namespace engine {

// A weak reference to a display object that reads as empty once the object has been
// removed, even while some other code still keeps its memory alive. Game code keeps
// sprites only through handles, so nothing can reach a removed sprite.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  Handle(const Handle<U>& o) : p_(o.weak()) {}

  std::shared_ptr<T> lock() const {
    auto s = p_.lock();
    return (s && !s->removed()) ? s : nullptr;
  }
  explicit operator bool() const { return lock() != nullptr; }
  void reset() { p_.reset(); }
  const std::weak_ptr<T>& weak() const { return p_; }
  bool sameAs(const void* raw) const {
    auto s = p_.lock();
    return s && s.get() == raw;
  }
  template <class U>
  Handle<U> as() const {
    return Handle<U>(std::dynamic_pointer_cast<U>(p_.lock()));
  }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace engine
