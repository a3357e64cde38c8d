#pragma once

#include <functional>
#include <memory>
#include <utility>

// Read and write access to one value that lives elsewhere (the store, a
// view's state). Controls take a Binding and never reach the model itself.
template <class T>
class Binding {
public:
    Binding() = default;
    Binding(std::function<T()> get, std::function<void(const T&)> set) : get_(std::move(get)), set_(std::move(set)) {}

    // A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        return Binding([value] { return value; }, [](const T&) {});
    }
    // A binding over a value of its own, for previews and tests.
    static Binding stored(T initial) {
        auto box = std::make_shared<T>(std::move(initial));
        return Binding([box] { return *box; }, [box](const T& value) { *box = value; });
    }

    bool isValid() const { return bool(get_) && bool(set_); }
    T get() const { return get_ ? get_() : T{}; }
    void set(const T& value) const {
        if (set_)
            set_(value);
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
};
