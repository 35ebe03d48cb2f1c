#pragma once
// Behaviour classes by name, for the scene loader: one line a class.
//   registry.add<drag2>("drag2");
// A name added twice is an error at start; an unknown name is an error that names it.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/behaviour.hpp"

namespace sc {

class Registry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    template <class T> void add(const std::string& name) {
        add(name, [] { return std::make_unique<T>(); });
    }
    void add(const std::string& name, Factory f) {
        if (!factories_.emplace(name, std::move(f)).second)
            throw std::logic_error("behaviour class \"" + name + "\" registered twice");
    }
    // nullptr for an unknown name.
    std::unique_ptr<Behaviour> create(const std::string& name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool knows(const std::string& name) const { return factories_.count(name) != 0; }
    const std::map<std::string, Factory>& all() const { return factories_; }

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace sc
