#pragma once
#include <string_view>
#include <type_traits>

namespace platform {

// One numeric property that a tween animates, reached through a getter/setter pair on an object.
// A tween never looks properties up by reflection: each kind of target names its properties through
// an overload of
//
//     TweenProperty tweenProperty(Kind* target, std::string_view name);
//
// declared in the namespace of Kind (argument-dependent lookup finds it), which answers an empty
// property for a name it does not know. A derived kind may add names and hand the rest to its base's
// overload. Class-wide values use a tag type as their target:
//
//     struct StarValues {};  // the target identity of the star field's statics
//     TweenProperty tweenProperty(StarValues*, std::string_view name) {
//         if (name == "speed") return TweenProperty::of(Hvezdy::speed);
//         return {};
//     }
struct TweenProperty {
    void* object = nullptr;
    double (*get)(const void* object) = nullptr;
    void (*set)(void* object, double value) = nullptr;

    explicit operator bool() const { return get != nullptr && set != nullptr; }
    double read() const { return get(object); }
    void write(double v) const { set(object, v); }

    // A property through a const getter and a setter member function: of<&T::x, &T::setX>(object).
    template <auto Getter, auto Setter, class T> static TweenProperty of(T* object) {
        return TweenProperty{object,
                             [](const void* o) -> double {
                                 return static_cast<double>((static_cast<const T*>(o)->*Getter)());
                             },
                             [](void* o, double v) { (static_cast<T*>(o)->*Setter)(v); }};
    }
    // A property that is a plain variable (a class-wide value, a member field).
    template <class V> static TweenProperty of(V& value) {
        static_assert(std::is_arithmetic_v<V>);
        return TweenProperty{
            &value, [](const void* o) -> double { return static_cast<double>(*static_cast<const V*>(o)); },
            [](void* o, double v) { *static_cast<V*>(o) = static_cast<V>(v); }};
    }
};

// The identity under which tweens of a target are found and removed: the address of the whole
// object, so that one object seen through different bases has one identity.
template <class T> const void* tweenIdentity(const T* target) {
    if constexpr (std::is_polymorphic_v<T>)
        return target ? dynamic_cast<const void*>(target) : nullptr;
    else
        return static_cast<const void*>(target);
}

} // namespace platform
