#pragma once
// Intrusive reference counting: Ref is the base of every node, action, listener and texture;
// RefPtr<T> holds one reference. Objects whose count reaches zero while a RefFreeScope is open
// (the Director keeps one open for the whole frame) are freed when the outermost scope closes,
// so nothing is freed while it is being visited, updated or dispatched to. Main thread only.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    void retain() { ++referenceCount_; }
    // At zero the object is deleted, at once or when the outermost RefFreeScope closes.
    void release();
    unsigned getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    // A copy is a new object: it starts with no references of its own.
    Ref(const Ref&) {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() = default;

private:
    friend class RefFreeScope;
    unsigned referenceCount_ = 0;
    bool pendingFree_ = false;
};

// While one of these lives, objects released to zero wait; the outermost one frees them.
class RefFreeScope {
public:
    RefFreeScope();
    ~RefFreeScope();
    RefFreeScope(const RefFreeScope&) = delete;
    RefFreeScope& operator=(const RefFreeScope&) = delete;

    // Objects waiting to be freed (for tests).
    static size_t pendingCount();
    static bool isOpen();

private:
    friend class Ref;
    static void defer(Ref* object);
    static void drain();
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a new reference (a freshly made object goes from 0 to 1).
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    // Upcasts only (RefPtr<Sprite> -> RefPtr<Node>); dynamicRefCast goes the other way.
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible<U*, T*>::value>>
    RefPtr(RefPtr<U>&& other) noexcept : object_(other.detach()) {}
    ~RefPtr() {
        if (object_) object_->release();
    }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void reset(T* object = nullptr) { RefPtr(object).swap(*this); }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }
    // Gives up the reference without releasing it (the caller now owns it).
    T* detach() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    T* object_ = nullptr;
};

template <class T, class U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() != b.get();
}
template <class T, class U>
bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}
template <class T, class U>
bool operator==(const U* b, const RefPtr<T>& a) {
    return a.get() == b;
}
template <class T, class U>
bool operator!=(const RefPtr<T>& a, const U* b) {
    return a.get() != b;
}
template <class T, class U>
bool operator!=(const U* b, const RefPtr<T>& a) {
    return a.get() != b;
}
template <class T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return !a;
}
template <class T>
bool operator!=(const RefPtr<T>& a, std::nullptr_t) {
    return static_cast<bool>(a);
}

// A list of references from RefPtrs or raw pointers of any subclass (for variadic factories
// such as Sequence::create(a, b, c)).
template <class T, class... Items>
std::vector<RefPtr<T>> makeRefList(Items&&... items) {
    std::vector<RefPtr<T>> list;
    list.reserve(sizeof...(items));
    (list.push_back(RefPtr<T>(std::forward<Items>(items))), ...);
    return list;
}

// Downcast that keeps the reference (null when the object is not a T).
template <class T, class U>
RefPtr<T> dynamicRefCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace eng
