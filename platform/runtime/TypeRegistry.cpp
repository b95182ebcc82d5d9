/*
 * Converts object references, rotations and colours between JSON and field values, and stores the
 * type entries that reflection looks up. Values of the wrong shape raise FieldDecodeError, which
 * the caller must handle. Entries enter through Insert, which files each under its name and its
 * C++ type; lookups then return pointers to those same entries, or null when nothing matches.
 */
#include "platform/runtime/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

namespace tw {

// ---------------------------------------------------------------------------------------------
// Codec helpers

Json EncodeObjectRef(const GameObject* object) {
  // A missing or dead object is written as null, which DecodeObjectRef reads back as no reference.
  if (!object || !object->IsAlive()) return nullptr;
  return Json{{"id", object->GetInstanceID()},
              {"name", object->name()},
              {"active", object->activeSelf()},
              {"activeInHierarchy", object->activeInHierarchy()}};
}

// Accepts null, an object with an integer "id", or a path string. An id is looked up among
// registered objects and works without a resolver; a path needs one.
GameObject* DecodeObjectRef(const Json& value, RefResolver* resolver) {
  if (value.is_null()) return nullptr;
  if (value.is_object() && value.contains("id") && value["id"].is_number_integer()) {
    Object* o = ObjectRegistry::Get().FindByInstanceId(value["id"].get<int64_t>());
    if (auto* g = dynamic_cast<GameObject*>(o)) {
      if (resolver) {
        // The resolver may map objects (copies remap references into the copy).
        if (GameObject* mapped = resolver->ResolveObject(value)) return mapped;
      }
      // With no resolver, or one that has no mapping for this value, the object found by id is
      // itself the result.
      return g;
    }
    // A component's id is accepted as well and stands for the object that owns it.
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    throw FieldDecodeError("no live object has id " + value["id"].dump());
  }
  if (value.is_string()) {
    if (!resolver) throw FieldDecodeError("an object path can only be resolved inside a scene file");
    GameObject* g = resolver->ResolveObject(value);
    if (!g) throw FieldDecodeError("no object at path \"" + value.get<std::string>() + "\"");
    return g;
  }
  throw FieldDecodeError("expected an object reference, found " + std::string(value.type_name()));
}

// The object must not be null. Components are tried in their stored order, and dead ones are
// skipped.
Component* FirstComponentWhere(GameObject* object, bool (*match)(Component*)) {
  for (const auto& c : object->components()) {
    if (c->IsAlive() && match(c.get())) return c.get();
  }
  return nullptr;
}

GameObject* OwnerOf(const Component* component) { return &component->gameObject(); }

float DecodeFloatElement(const Json& j, size_t index, size_t count) {
  // Only a minimum length is required: with a count of 3, an array of four passes and its last
  // number is ignored.
  if (!j.is_array() || j.size() < count) {
    throw FieldDecodeError("expected an array of " + std::to_string(count) + " numbers, found " + j.dump());
  }
  if (!j[index].is_number()) throw FieldDecodeError("expected a number in " + j.dump());
  return j[index].get<float>();
}

Json FieldCodec<Quaternion>::Encode(const Quaternion& q) {
  Vector3 e = q.eulerAngles();
  return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Quaternion>::Decode(const Json& j, Quaternion& out, RefResolver*) {
  // Four numbers have to be tested for first, since the Euler branch would accept them too and
  // read the first three as degrees.
  if (j.is_array() && j.size() == 4) {
    out = Quaternion{DecodeFloatElement(j, 0, 4), DecodeFloatElement(j, 1, 4), DecodeFloatElement(j, 2, 4),
                     DecodeFloatElement(j, 3, 4)};
    return;
  }
  out = Quaternion::Euler(DecodeFloatElement(j, 0, 3), DecodeFloatElement(j, 1, 3), DecodeFloatElement(j, 2, 3));
}

void FieldCodec<Color>::Decode(const Json& j, Color& out, RefResolver*) {
  if (j.is_string()) {
    auto c = Color::FromHex(j.get<std::string>());
    if (!c) throw FieldDecodeError("not a colour: " + j.dump());
    out = *c;
    return;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three numbers give an opaque colour with alpha 1. The first three are read with a count of 3
    // so that both lengths pass.
    out = Color{DecodeFloatElement(j, 0, 3), DecodeFloatElement(j, 1, 3), DecodeFloatElement(j, 2, 3),
                j.size() == 4 ? DecodeFloatElement(j, 3, 4) : 1.0f};
    return;
  }
  throw FieldDecodeError("expected a colour, found " + j.dump());
}

// ---------------------------------------------------------------------------------------------
// Type entries

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The first field of that name wins. The pointer leads into the fields vector, so adding a field
  // afterwards can invalidate it.
  for (const FieldInfo& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, int arity) const {
  const MethodInfo* any = nullptr;
  for (const MethodInfo& m : methods) {
    if (m.name != method) continue;
    // A negative arity takes the first method of that name. Otherwise the count must match
    // exactly: asking for 2 arguments skips an overload with 1 and gives null if no other fits.
    if (arity < 0 || m.arity == arity) return &m;
    if (!any) any = &m;
  }
  return arity < 0 ? any : nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so static registrations in other source files can call it in whatever
  // order they are initialised.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // The entry lives on the heap, so this pointer stays valid when types_ grows, and both maps can
  // hold it. Inserting a name again redirects the name lookup to the newer entry, while types_
  // keeps both.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // The map is keyed by std::string, so the view is copied for the lookup.
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  // The list follows the order in which types were inserted.
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

std::string TypeRegistry::Demangle(const char* name) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // If demangling fails, the raw name is used.
  std::string out = (status == 0 && demangled) ? demangled : name;
  // __cxa_demangle allocates its result with malloc, so it is released here once copied; freeing
  // null does nothing.
  std::free(demangled);
  // Registered names drop namespaces: "tw::SceneLoader" is "SceneLoader".
  if (auto pos = out.rfind("::"); pos != std::string::npos && out.find('<') == std::string::npos) {
    // Names with template arguments don't get here: cutting "tw::Box<tw::Item>" after its last
    // "::" would leave "Item>".
    out = out.substr(pos + 2);
  }
  return out;
}

}  // namespace tw
