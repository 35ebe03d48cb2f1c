#pragma once
// Weak references to engine-owned things (objects, behaviours). A tween,
// delayed call or routine keeps a Handle and is dropped once the thing it
// refers to is gone, instead of calling into freed memory.

#include <memory>

namespace sc {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* p) : p_(p), life_(p ? p->lifetime().watch() : std::weak_ptr<char>{}) {}

    T* get() const { return life_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool same(const T* o) const { return get() == o && o != nullptr; }

private:
    T* p_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace sc
