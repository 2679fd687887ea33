#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace rb {

// Gives an object a token that references watch: once the object is gone the token expires and
// every reference to it reads as empty.
class Lifetime {
public:
    std::weak_ptr<const void> Token() const { return token; }
    void EndLifetime() { token.reset(); }

private:
    std::shared_ptr<const char> token = std::make_shared<const char>('\0');
};

// A non-owning reference to a scene object or component that reads as empty once its target has
// been destroyed or its scene unloaded.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}          // NOLINT: empty reference
    Ref(T* target) : ptr(target) {  // NOLINT: implicit like a pointer
        if (target != nullptr) token = target->LifetimeToken();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return (ptr != nullptr && !token.expired()) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    void Reset() { *this = Ref(); }

private:
    T* ptr = nullptr;
    std::weak_ptr<const void> token;
};

}  // namespace rb
