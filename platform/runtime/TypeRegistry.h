#pragma once
// The reflection registry: each component type registers its name, its typed fields (with their
// defaults) and its methods callable by name. Scene files, calls by name, messages, the automation
// protocol and the debug overlay all read this one list. Main thread only.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Object.h"

namespace tw {

using Json = nlohmann::json;

class Component;
class GameObject;
struct TypeInfo;

// Which engine hooks a type overrides: only these are ticked.
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookPause = 1u << 3,
  kHookFocus = 1u << 4,
  kHookQuit = 1u << 5,
};

enum class FieldKind { Number, Bool, Text, Vector, Color, Enum, Array, ObjectRef, ComponentRef, Record };

// Resolves references while values are decoded: scene paths inside a file, or {"id": n}.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  virtual GameObject* ResolveObject(const Json& value) = 0;
};

// Raised by a codec for a value of the wrong shape; the caller reports it with its context.
class FieldDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// Non-template helpers the codecs below use (defined where GameObject is complete).
Json EncodeObjectRef(const GameObject* object);
GameObject* DecodeObjectRef(const Json& value, RefResolver* resolver);
Component* FirstComponentWhere(GameObject* object, bool (*match)(Component*));
GameObject* OwnerOf(const Component* component);

// ---------------------------------------------------------------------------------------------
// Codecs between field values and JSON.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static Json Encode(bool v) { return v; }
  static void Decode(const Json& j, bool& out, RefResolver*) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number()) out = j.get<double>() != 0.0;
    else throw FieldDecodeError("expected a bool, found " + std::string(j.type_name()));
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr FieldKind kKind = FieldKind::Number;
  static Json Encode(T v) { return v; }
  static void Decode(const Json& j, T& out, RefResolver*) {
    if (j.is_boolean()) {
      out = static_cast<T>(j.get<bool>() ? 1 : 0);
      return;
    }
    if (!j.is_number()) throw FieldDecodeError("expected a number, found " + std::string(j.type_name()));
    const double v = j.get<double>();
    if constexpr (std::is_integral_v<T>) {
      // Cut toward zero (a fraction is), v must land in T's range, or the conversion is undefined:
      // strictly between -2^digits - 1 (-1 for an unsigned T) and 2^digits, which is one past T's
      // largest value and exact as a double. NaN fails both.
      const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
      if (!(v < end && v > (std::is_signed_v<T> ? -end - 1.0 : -1.0))) {
        throw FieldDecodeError("the number " + j.dump() + " is out of the field's range");
      }
    }
    out = static_cast<T>(v);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr FieldKind kKind = FieldKind::Enum;
  static Json Encode(T v) { return static_cast<int64_t>(v); }
  static void Decode(const Json& j, T& out, RefResolver*) {
    if (!j.is_number_integer()) throw FieldDecodeError("expected an enum number, found " + std::string(j.type_name()));
    out = static_cast<T>(j.get<int64_t>());
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kKind = FieldKind::Text;
  static Json Encode(const std::string& v) { return v; }
  static void Decode(const Json& j, std::string& out, RefResolver*) {
    if (j.is_string()) out = j.get<std::string>();
    else if (j.is_number() || j.is_boolean()) out = j.dump();
    else throw FieldDecodeError("expected a text, found " + std::string(j.type_name()));
  }
};

float DecodeFloatElement(const Json& j, size_t index, size_t count);

template <>
struct FieldCodec<Vector2> {
  static constexpr FieldKind kKind = FieldKind::Vector;
  static Json Encode(const Vector2& v) { return Json::array({v.x, v.y}); }
  static void Decode(const Json& j, Vector2& out, RefResolver*) {
    out = Vector2{DecodeFloatElement(j, 0, 2), DecodeFloatElement(j, 1, 2)};
  }
};

template <>
struct FieldCodec<Vector3> {
  static constexpr FieldKind kKind = FieldKind::Vector;
  static Json Encode(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static void Decode(const Json& j, Vector3& out, RefResolver*) {
    out = Vector3{DecodeFloatElement(j, 0, 3), DecodeFloatElement(j, 1, 3), DecodeFloatElement(j, 2, 3)};
  }
};

// Rotations read and write as Euler degrees [x, y, z]; four numbers are taken as a quaternion.
template <>
struct FieldCodec<Quaternion> {
  static constexpr FieldKind kKind = FieldKind::Vector;
  static Json Encode(const Quaternion& q);
  static void Decode(const Json& j, Quaternion& out, RefResolver*);
};

// Colours read as [r, g, b] / [r, g, b, a] in 0..1 or as "#RRGGBB[AA]" text.
template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static Json Encode(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static void Decode(const Json& j, Color& out, RefResolver*);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr FieldKind kKind = FieldKind::Array;
  static Json Encode(const std::vector<T>& v) {
    Json out = Json::array();
    for (const T& item : v) out.push_back(FieldCodec<T>::Encode(item));
    return out;
  }
  static void Decode(const Json& j, std::vector<T>& out, RefResolver* resolver) {
    if (!j.is_array()) throw FieldDecodeError("expected an array, found " + std::string(j.type_name()));
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Decode(j[i], items[i], resolver);
    out = std::move(items);
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr FieldKind kKind = FieldKind::ObjectRef;
  static Json Encode(const Ref<GameObject>& r) { return EncodeObjectRef(r.Get()); }
  static void Decode(const Json& j, Ref<GameObject>& out, RefResolver* resolver) {
    out = Ref<GameObject>(DecodeObjectRef(j, resolver));
  }
};

// A component reference is written as the path (or id) of its object; the first component
// of the field's type on that object is taken.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kKind = FieldKind::ComponentRef;
  static Json Encode(const Ref<T>& r) { return EncodeObjectRef(r ? OwnerOf(r.Get()) : nullptr); }
  static void Decode(const Json& j, Ref<T>& out, RefResolver* resolver) {
    GameObject* object = DecodeObjectRef(j, resolver);
    Component* c =
        object ? FirstComponentWhere(object, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }) : nullptr;
    if (object && !c) throw FieldDecodeError("the referenced object has no component of the field's type");
    out = Ref<T>(static_cast<T*>(c));
  }
};

// Plain records nested in components describe their fields with `static void Describe(RecordFields<R>&)`.
template <class R>
class RecordFields;

template <class R>
concept DescribedRecord = requires(RecordFields<R>& f) {
  R::Describe(f);
};

template <class R>
class RecordFields {
 public:
  struct Entry {
    std::string name;
    std::function<Json(const R&)> get;
    std::function<void(R&, const Json&, RefResolver*)> set;
  };
  template <class M>
  RecordFields& Field(const char* name, M R::*member) {
    entries_.push_back(
        Entry{name, [member](const R& r) { return FieldCodec<M>::Encode(r.*member); },
              [member](R& r, const Json& j, RefResolver* res) { FieldCodec<M>::Decode(j, r.*member, res); }});
    return *this;
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <DescribedRecord R>
struct FieldCodec<R> {
  static constexpr FieldKind kKind = FieldKind::Record;
  static const RecordFields<R>& Fields() {
    static const RecordFields<R> fields = [] {
      RecordFields<R> f;
      R::Describe(f);
      return f;
    }();
    return fields;
  }
  static Json Encode(const R& r) {
    Json out = Json::object();
    for (const auto& e : Fields().Entries()) out[e.name] = e.get(r);
    return out;
  }
  static void Decode(const Json& j, R& out, RefResolver* resolver) {
    if (!j.is_object()) throw FieldDecodeError("expected an object, found " + std::string(j.type_name()));
    for (const auto& e : Fields().Entries()) {
      auto it = j.find(e.name);
      if (it != j.end()) e.set(out, *it, resolver);
    }
  }
};

// ---------------------------------------------------------------------------------------------
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Number;
  Json defaultValue;  // as read from a freshly constructed component
  std::function<Json(const Component&)> get;
  std::function<void(Component&, const Json&, RefResolver*)> set;  // throws FieldDecodeError
};

struct MethodInfo {
  std::string name;
  int arity = 0;
  // Converts the arguments with the parameter types' codecs; returns the encoded result or null.
  std::function<Json(Component&, const std::vector<Json>&)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t hooks = 0;
  // Script order: among components starting in the same frame, lower values start first.
  int executionOrder = 0;
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::function<bool(const Component*)> isInstance;    // true for this type and types derived from it
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view field) const;
  // A method of that name taking `arity` arguments; arity -1 takes the first of that name.
  const MethodInfo* FindMethod(std::string_view method, int arity = -1) const;
};

template <class... A>
struct TypeList {};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<M>::kKind;
    f.get = [member](const Component& c) { return FieldCodec<M>::Encode(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Json& j, RefResolver* r) {
      FieldCodec<M>::Decode(j, static_cast<T&>(c).*member, r);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Components of this type start before those with a higher order (default 0).
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  template <class C, class R, class... A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
    AddMethod(name, sizeof...(A), [fn](Component& c, const std::vector<Json>& args) {
      return Call(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{}, TypeList<A...>{});
    });
    return *this;
  }

  template <class C, class R, class... A>
  TypeBuilder& Method(const char* name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
    AddMethod(name, sizeof...(A), [fn](Component& c, const std::vector<Json>& args) {
      return Call(static_cast<const T&>(c), fn, args, std::index_sequence_for<A...>{}, TypeList<A...>{});
    });
    return *this;
  }

 private:
  void AddMethod(const char* name, int arity, std::function<Json(Component&, const std::vector<Json>&)> fn) {
    info_.methods.push_back(MethodInfo{name, arity, std::move(fn)});
  }

  // Decodes each argument with its parameter type's codec, calls, and encodes the result.
  template <class Self, class Fn, class... A, size_t... I>
  static Json Call(Self& self, Fn fn, const std::vector<Json>& args, std::index_sequence<I...>, TypeList<A...>) {
    std::tuple<std::decay_t<A>...> decoded;
    (DecodeArg(args, I, std::get<I>(decoded)), ...);
    using R = decltype((self.*fn)(std::get<I>(decoded)...));
    if constexpr (std::is_void_v<R>) {
      (self.*fn)(std::get<I>(decoded)...);
      return nullptr;
    } else {
      return FieldCodec<std::decay_t<R>>::Encode((self.*fn)(std::get<I>(decoded)...));
    }
  }

  template <class V>
  static void DecodeArg(const std::vector<Json>& args, size_t index, V& out) {
    if (index >= args.size()) throw FieldDecodeError("missing argument " + std::to_string(index + 1));
    FieldCodec<V>::Decode(args[index], out, nullptr);
  }

  TypeInfo& info_;
};

template <class T>
concept Reflectable = requires(TypeBuilder<T>& b) {
  T::Reflect(b);
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Registers T under `name`; T::Reflect(TypeBuilder<T>&) lists its fields and methods when present.
  template <class T>
  bool Register(std::string name);

  // T's entry, registered on first use under its C++ name when no explicit registration ran.
  template <class T>
  const TypeInfo& Of();

  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Insert(std::string name, std::type_index type);
  const TypeInfo* FindByType(std::type_index type) const;
  static std::string Demangle(const char* name);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace tw

// Registers a component type with the registry at start-up; place once in the type's .cpp.
#define TW_REGISTER_COMPONENT(Type) \
  static const bool tw_registered_##Type [[maybe_unused]] = ::tw::TypeRegistry::Get().Register<Type>(#Type)
