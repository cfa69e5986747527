#pragma once
// What a read of the store came back with: the value, nothing (no such row), or a failure of
// the storage itself. Callers must never answer a failure as "not found": a game that hears
// "no such account" makes a fresh one and uploads it over the stored one.

#include <optional>
#include <utility>

namespace svc {

template <class T>
class Stored {
public:
    static Stored found(T value) { return Stored(std::move(value)); }
    static Stored missing() { return Stored(false); }
    static Stored failure() { return Stored(true); }

    bool isFound() const { return value.has_value(); }
    bool failed() const { return broken; }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }

private:
    explicit Stored(T v) : value(std::move(v)) {}
    explicit Stored(bool broken) : broken(broken) {}

    std::optional<T> value;
    bool broken = false;
};

}  // namespace svc
