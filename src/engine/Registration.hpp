/*
 * Turns C++ types into TypeInfo entries whose fields load from data and whose methods run from
 * text. registerType or registerRecord adds the entry and returns a TypeBuilder, whose chained
 * calls store lambdas in it. A field's lambda hands the member to the FieldCodec for its type,
 * which converts the value or reports the problem through the LoadContext under the value's path.
 * Scene references are only checked at that point and resolved later by a deferred step. A
 * method's lambda checks the argument count, parses each text through TextArg into a tuple and
 * then makes the call.
 */
#pragma once
// Registration of reflected types: fields read from data, methods callable with text
// arguments. Fields read DataValue views; the parser stays inside the engine.
//
//   registry.type<Door>("ns_Brindle.Door")
//       .base<AbsEnvironmentInteractableObject>()
//       .field("m_bIsLocked", &Door::m_bIsLocked)
//       .method("OpenDoor", &Door::OpenDoor);
// Holds: TypeBuilder (registerType, registerRecord) and the codecs it uses, FieldCodec and TextArg.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/CallbackList.hpp"
#include "engine/DataValue.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Reflection.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/TemplateRef.hpp"
#include "engine/World.hpp"

namespace engine {

bool parseColorText(std::string_view text, Color& out);
bool parseFloatText(std::string_view text, float& out) noexcept;
bool parseBoolText(std::string_view text, bool& out) noexcept;
// Resolves {"ref": id[, "component": Class]} or {"template": name} to an object, or reports.
SceneObject* resolveObjectRef(const DataValue& v, LoadContext& ctx, const std::string& path);
Component* resolveComponentRef(const DataValue& v, SceneObject& object, LoadContext& ctx, const std::string& path,
                               const std::function<Component*(SceneObject&)>& firstOfType);
bool loadCallbackList(CallbackList& out, const DataValue& v, LoadContext& ctx, const std::string& path);

// Left undefined on purpose of lookup: a field type with no matching specialisation fails to
// compile. A codec supplies load, which reports to the context before it returns false, and a
// remap as well if the type holds references.
template <class T>
struct FieldCodec;

// Types with a codec of their own (kept out of the plain-record codec).
template <class T>
struct HasOwnCodec : std::false_type {};
template <class T>
struct HasOwnCodec<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<Ref<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct HasOwnCodec<TemplateRef<T>> : std::true_type {};

// True when the codec has a usable remap. TypeBuilder::field tests it to decide whether
// FieldInfo::remap is set, and the vector codec tests it for its elements, so a vector of Ref
// qualifies and a vector of float does not.
template <class T>
concept HasRemap = requires(T& t, const RefRemap& r) { FieldCodec<T>::remap(t, r); };

template <class T>
bool expectNumber(const DataValue& v, LoadContext& ctx, const std::string& path) {
  if (v.isNumber()) return true;
  ctx.error(path, "expected a number, found " + v.typeName());
  return false;
}

template <>
struct FieldCodec<bool> {
  // Only a real boolean is taken; the numbers 0 and 1 are refused. On failure out keeps its value,
  // so the member's default survives.
  static bool load(bool& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (!v.isBool()) {
      ctx.error(path, "expected a boolean, found " + v.typeName());
      return false;
    }
    out = v.asBool();
    return true;
  }
};

namespace detail {
// A whole number that T holds exactly; false for fractions and anything out of T's range
// (never a wrapping or undefined conversion).
template <class T>
bool dataToIntegral(const DataValue& v, T& out) noexcept {
  const std::optional<std::int64_t> i = v.asExactInt64();
  // The range test comes before the cast: 300 for an 8-bit unsigned field is refused here, where
  // the cast alone would give 44.
  if (!i || !std::in_range<T>(*i)) return false;
  out = static_cast<T>(*i);
  return true;
}

// Gives the limits for error messages, for example "0..255" for an 8-bit unsigned type.
template <class T>
std::string integralRange() {
  return std::to_string(std::numeric_limits<T>::min()) + ".." + std::to_string(std::numeric_limits<T>::max());
}

// A number inside float range (positions and sizes beyond it are data errors).
inline bool dataToFloat(const DataValue& v, float& out) noexcept {
  const std::optional<float> f = v.asFloatInRange();
  if (!f) return false;
  out = *f;
  return true;
}

inline std::string floatRangeError(const DataValue& v) {
  return "the number " + v.dump() + " is out of range (-3.4e38..3.4e38)";
}
}  // namespace detail

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static bool load(T& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // The conversion is tried first. Only after a failure does the code tell a number that does
    // not fit from a value that is no number at all, so that the message names the actual problem.
    if (detail::dataToIntegral(v, out)) return true;
    if (v.isNumber())
      ctx.error(path, "expected an integer in " + detail::integralRange<T>() + ", found " + v.dump());
    else
      ctx.error(path, "expected an integer, found " + v.typeName());
    return false;
  }
};

template <class T>
  requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static bool load(T& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (!expectNumber<T>(v, ctx, path)) return false;
    // Only float needs the range test, because the data value is read as a double; wider types
    // take that double directly.
    if constexpr (std::is_same_v<T, float>) {
      if (!detail::dataToFloat(v, out)) {
        ctx.error(path, detail::floatRangeError(v));
        return false;
      }
    } else {
      out = static_cast<T>(v.asDouble());
    }
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool load(std::string& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (!v.isString()) {
      ctx.error(path, "expected a string, found " + v.typeName());
      return false;
    }
    out = v.asString();
    return true;
  }
};

namespace detail {
// Reads up to N floats from an array, by position, or from an object, by key. The caller fills out
// beforehand, and entries the data does not mention keep those values. A failure may leave out
// partly overwritten, so callers pass a scratch array and copy it back only on success.
template <std::size_t N>
bool loadFloats(float (&out)[N], const DataValue& v, const char* const (&keys)[N], std::size_t minCount, LoadContext& ctx,
                const std::string& path) {
  if (v.isArray()) {
    // Between minCount and N entries are accepted. Color passes 3 with N = 4, so [1, 0, 0] is
    // valid and alpha keeps the value the caller put there.
    if (v.size() < minCount || v.size() > N) {
      ctx.error(path, "expected an array of " + std::to_string(N) + " numbers");
      return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].isNumber()) {
        ctx.error(path + "[" + std::to_string(i) + "]", "expected a number, found " + v[i].typeName());
        return false;
      }
      if (!dataToFloat(v[i], out[i])) {
        ctx.error(path + "[" + std::to_string(i) + "]", floatRangeError(v[i]));
        return false;
      }
    }
    return true;
  }
  if (v.isObject()) {
    bool ok = true;
    v.forEachMember([&](std::string_view key, DataValue value) {
      // Returning from the callback ends only this member's visit, so after the first error the
      // remaining members are skipped by this flag and one problem is reported.
      if (!ok) return;
      bool known = false;
      for (std::size_t i = 0; i < N; ++i)
        if (key == keys[i]) {
          if (!value.isNumber()) {
            ctx.error(path + "." + std::string(key), "expected a number, found " + value.typeName());
            ok = false;
            return;
          }
          if (!dataToFloat(value, out[i])) {
            ctx.error(path + "." + std::string(key), floatRangeError(value));
            ok = false;
            return;
          }
          known = true;
        }
      // A misspelt key is an error, not something to ignore; otherwise the component would
      // silently keep its old value.
      if (!known) {
        ctx.error(path + "." + std::string(key), "unknown field");
        ok = false;
      }
    });
    return ok;
  }
  ctx.error(path, "expected an array of numbers, found " + v.typeName());
  return false;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static bool load(Vec2& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // Starts from the current value, so the object form may name just some components: {"y": 3} on
    // (1, 2) gives (1, 3). The array form needs both numbers.
    float f[2] = {out.x, out.y};
    static const char* const keys[2] = {"x", "y"};
    if (!detail::loadFloats(f, v, keys, 2, ctx, path)) return false;
    out = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vec3> {
  static bool load(Vec3& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // As with Vec2, keys left out of an object keep the member's present components, while an
    // array must have exactly three numbers.
    float f[3] = {out.x, out.y, out.z};
    static const char* const keys[3] = {"x", "y", "z"};
    if (!detail::loadFloats(f, v, keys, 3, ctx, path)) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static bool load(Quat& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // The present rotation is turned into angles first, so that {"y": 90} replaces one angle and
    // keeps the other two as toEulerDegrees gives them.
    Vec3 e = toEulerDegrees(out);
    if (!FieldCodec<Vec3>::load(e, v, ctx, path)) return false;
    out = fromEulerDegrees(e);
    return true;
  }
};

template <>
struct FieldCodec<Color> {
  static bool load(Color& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (v.isString()) {
      if (parseColorText(v.asString(), out)) return true;
      ctx.error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return false;
    }
    // Red, green and blue start from the current colour, but alpha starts at 1, so leaving out "a"
    // makes the colour opaque whatever alpha it had before.
    float f[4] = {out.r, out.g, out.b, 1.0f};
    static const char* const keys[4] = {"r", "g", "b", "a"};
    if (!detail::loadFloats(f, v, keys, 3, ctx, path)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static bool load(E& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // Names and integers both go through parseEnum. An integer is turned into decimal text first,
    // so 2 is accepted only if some listed enumerator has the value 2. A fraction or any other
    // kind of value leaves parsed empty and is reported below.
    std::optional<E> parsed;
    if (v.isString())
      parsed = parseEnum<E>(v.asString());
    else if (v.isInteger())
      parsed = parseEnum<E>(std::to_string(v.asInt()));
    if (!parsed) {
      ctx.error(path, "not a value of the enumeration: " + v.dump());
      return false;
    }
    out = *parsed;
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool load(std::vector<T>& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (!v.isArray()) {
      ctx.error(path, "expected an array, found " + v.typeName());
      return false;
    }
    // Clearing before the resize gives fresh elements. Codecs such as Vec3 keep what the data
    // leaves out, so old elements would otherwise show through. The vector gets its full size
    // before any element loads, because Ref elements defer steps that hold their addresses;
    // growing it later would break those.
    out.clear();
    out.resize(v.size());
    bool ok = true;
    // The load stands to the left of && so that it runs even after an earlier element failed. One
    // pass thus reports the problems of all elements, each under its own index.
    for (std::size_t i = 0; i < v.size(); ++i)
      ok = FieldCodec<T>::load(out[i], v[i], ctx, path + "[" + std::to_string(i) + "]") && ok;
    return ok;
  }
  // Exists only when the elements can be remapped, which keeps HasRemap false for vectors of plain
  // values. Nested vectors work through the same test.
  static void remap(std::vector<T>& value, const RefRemap& r)
    requires HasRemap<T>
  {
    for (auto& item : value) FieldCodec<T>::remap(item, r);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  // Null clears the reference. A template is resolved at once, while a scene id waits for the
  // deferred step, since the object it names may not have been read yet. For an id, true therefore
  // means only that the value has the right shape; a failed lookup is reported later.
  static bool load(Ref<SceneObject>& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    out.reset();
    if (v.isNull()) return true;
    if (v.isObject() && v.has("template")) {
      SceneObject* t = resolveObjectRef(v, ctx, path);
      out = t;
      return t != nullptr;
    }
    if (!v.isObject() || !v.has("ref")) {
      ctx.error(path, "expected a reference {\"ref\": id}, found " + v.typeName());
      return false;
    }
    DataCopy copy = v.copy();  // the document may be gone when the fix-up runs
    // The step holds out by reference, so the object with this field must stay at the same address
    // until the step has run, and ctx must still exist then. The path is captured by value because
    // the caller's string may be a temporary, as it is for vector elements.
    ctx.defer([&out, copy, &ctx, path] { out = resolveObjectRef(copy.value(), ctx, path); });
    return true;
  }
  static void remap(Ref<SceneObject>& value, const RefRemap& r) { r.apply(value); }
};

template <class T>
  requires(!std::is_same_v<T, SceneObject>)
struct FieldCodec<Ref<T>> {
  // Works like the SceneObject codec with one stage more: the object is found first, then a
  // component on it. The reference is emptied at the start, so any failure along the way leaves it
  // reading as none.
  static bool load(Ref<T>& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    out.reset();
    if (v.isNull()) return true;
    if (!v.isObject() || (!v.has("ref") && !v.has("template"))) {
      ctx.error(path, "expected a reference {\"ref\": id, \"component\": class}, found " + v.typeName());
      return false;
    }
    // One lambda serves both routes: called directly for a template, deferred for a scene id. It
    // owns a copy of the data value because the second route runs after load has returned.
    auto resolve = [&out, copy = v.copy(), &ctx, path] {
      const DataValue v = copy.value();
      SceneObject* o = resolveObjectRef(v, ctx, path);
      if (!o) return;
      // Offers the first component, in index order, that casts to T. The cast is dynamic, so T can
      // also be an interface that the component class implements.
      Component* c = resolveComponentRef(v, *o, ctx, path, [](SceneObject& so) -> Component* {
        for (std::size_t i = 0; i < so.componentCount(); ++i)
          if (dynamic_cast<T*>(&so.componentAt(i))) return &so.componentAt(i);
        return nullptr;
      });
      if (!c) return;
      // The lookup returns a plain Component, which may be of another class than the field wants;
      // such a mismatch is reported and the reference stays empty.
      T* typed = dynamic_cast<T*>(c);
      if (!typed) {
        ctx.error(path, "the referenced component is not of the field's type");
        return;
      }
      out = typed;
    };
    if (v.has("template"))
      resolve();
    else
      ctx.defer(resolve);
    return true;
  }
  static void remap(Ref<T>& value, const RefRemap& r) { r.apply(value); }
};

// A template named here is read when the field is first used (or with the file, for a data
// check); a scene reference resolves with the file as a Ref does.
template <class T>
struct FieldCodec<TemplateRef<T>> {
  static bool load(TemplateRef<T>& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    // Drops whatever the member held before, so a failed load cannot leave an earlier target in
    // place.
    out = TemplateRef<T>();
    if (v.isObject() && v.has("template") && !ctx.world().readsTemplatesAtLoad()) {
      // Stores what a later read needs: the world, a copy of the value, and the file and path of
      // the field. The world is kept as a raw pointer, so it must outlive the pending entry.
      out.setPending(std::make_shared<const PendingTemplate>(PendingTemplate{&ctx.world(), ctx.file(), path, v.copy()}));
      return true;
    }
    // Scene references, null and malformed values come here, as do templates when the world reads
    // them at load. They fill the same handle that remap works on.
    return FieldCodec<Ref<T>>::load(out.handle(), v, ctx, path);
  }
  static void remap(TemplateRef<T>& value, const RefRemap& r) { r.apply(value.handle()); }
};

// Assets are named: clips, sprites, materials, animator controllers.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  using Stored = std::remove_const_t<A>;
  // Null and the empty name both mean no asset and clear the pointer. A wrong type or an unknown
  // name is an error and leaves the pointer as it was.
  static bool load(std::shared_ptr<A>& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    if (v.isNull()) {
      out.reset();
      return true;
    }
    if (!v.isString()) {
      ctx.error(path, "expected an asset name, found " + v.typeName());
      return false;
    }
    const std::string& name = v.asString();
    if (name.empty()) {
      out.reset();
      return true;
    }
    // Looks up the type without const, so a field holding a pointer to const finds the same asset
    // as one holding a pointer to non-const.
    auto asset = ctx.world().assets().template find<Stored>(name);
    if (!asset) {
      ctx.error(path, "missing asset \"" + name + "\"");
      return false;
    }
    out = asset;
    return true;
  }
};

template <>
struct FieldCodec<CallbackList> {
  // Being a full specialisation, this is chosen ahead of the plain-record codec below, which would
  // look for a registered record type instead.
  static bool load(CallbackList& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    return loadCallbackList(out, v, ctx, path);
  }
  static void remap(CallbackList& value, const RefRemap& r) { value.remap(r); }
};

// Plain records registered with TypeRegistry::record<T>().
template <class T>
  requires(std::is_class_v<T> && std::is_default_constructible_v<T> && !HasOwnCodec<T>::value)
struct FieldCodec<T> {
  // Finds the record's TypeInfo in the world's own registry and lets SceneLoader fill the
  // registered fields in place. The type must have been registered there first, or the load is
  // reported as failed. Nested records come back here through their own fields.
  static bool load(T& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
    const TypeInfo* type = ctx.world().types().find(std::type_index(typeid(T)));
    if (!type) {
      ctx.error(path, "record type is not registered");
      return false;
    }
    if (!v.isObject()) {
      ctx.error(path, "expected an object, found " + v.typeName());
      return false;
    }
    // The address is passed as an untyped pointer. It must be that of a T, since the field lambdas
    // cast it straight back.
    return SceneLoader::loadFields(*type, &out, v, ctx, path);
  }
};

// ---- text arguments of reflected methods ------------------------------------------

template <class P>
struct TextArg;

// Any text is accepted as it stands, the empty one included.
template <>
struct TextArg<std::string> {
  static bool parse(std::string_view t, std::string& out) {
    out.assign(t);
    return true;
  }
};
template <>
struct TextArg<bool> {
  static bool parse(std::string_view t, bool& out) { return parseBoolText(t, out); }
};
template <class P>
  requires(std::is_integral_v<P> && !std::is_same_v<P, bool>)
struct TextArg<P> {
  static bool parse(std::string_view t, P& out) {
    long long v = 0;
    if (!parseIntText(t, v)) return false;
    out = static_cast<P>(v);
    return true;
  }
};
template <class P>
  requires std::is_floating_point_v<P>
struct TextArg<P> {
  // The text is read as a float whatever P is, so a double parameter receives a value of float
  // precision.
  static bool parse(std::string_view t, P& out) {
    float f = 0;
    if (!parseFloatText(t, f)) return false;
    out = static_cast<P>(f);
    return true;
  }
};
template <NamedEnum P>
struct TextArg<P> {
  // Takes an enumerator's name or its decimal value, by the same rules as enumeration fields in
  // data.
  static bool parse(std::string_view t, P& out) {
    auto v = parseEnum<P>(t);
    if (!v) return false;
    out = *v;
    return true;
  }
};

namespace detail {
// Expects args to hold at least as many entries as there are parameters, as it indexes them
// unchecked; checkArity has to succeed first.
template <class... P, std::size_t... I>
bool parseArgs(std::span<const std::string> args, std::tuple<P...>& out, std::string& error,
               std::index_sequence<I...>) {
  (void)args;
  (void)out;
  (void)error;
  // The fold below works from left to right and, once ok is false, parses nothing more. The error
  // therefore names the first bad argument, counted from 1: a bad second one gives "argument 2".
  // The comma after the assignment makes that branch yield false.
  bool ok = true;
  ((ok = ok && (TextArg<P>::parse(args[I], std::get<I>(out)) ||
                (error = "argument " + std::to_string(I + 1) + " \"" + args[I] + "\" is not valid", false))),
   ...);
  return ok;
}

template <class... Params>
bool checkArity(std::span<const std::string> args, std::string& error) {
  if (args.size() == sizeof...(Params)) return true;
  error = "expects " + std::to_string(sizeof...(Params)) + " argument(s), got " + std::to_string(args.size());
  return false;
}
}  // namespace detail

// Fills one TypeInfo through chained calls. It holds only references, so the registry must outlive
// the builder; the stored lambdas capture member or function pointers and do not need the builder
// afterwards.
template <class T>
class TypeBuilder {
public:
  TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}
  TypeInfo& info() noexcept { return info_; }

  // Copies the base's fields and methods (register the base first).
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    // A base that is not registered yet is passed over without a report, and its fields and
    // methods are then absent from this type.
    if (const TypeInfo* b = registry_.find<B>()) info_.inheritFrom(*b);
    return *this;
  }
  TypeBuilder& base(const TypeInfo& b) {
    info_.inheritFrom(b);
    return *this;
  }

  template <class F, class Owner>
  TypeBuilder& field(std::string name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T> || std::is_same_v<Owner, T>);
    FieldInfo f;
    f.name = std::move(name);
    // The cast from an untyped pointer adjusts nothing, so object must have been a T pointer when
    // its type was dropped. The caster set by registerType converts to T first for this reason.
    f.load = [member](void* object, const DataValue& v, LoadContext& ctx, const std::string& path) {
      return FieldCodec<F>::load(static_cast<T*>(object)->*member, v, ctx, path);
    };
    // Types that hold no references leave remap empty, which is how TypeInfo::hasRemappableFields
    // tells that there is nothing to re-point.
    if constexpr (HasRemap<F>)
      f.remap = [member](void* object, const RefRemap& r) { FieldCodec<F>::remap(static_cast<T*>(object)->*member, r); };
    info_.addField(std::move(f));
    return *this;
  }

  // Wraps a member function so that it can be called with texts. The pointer type has no const, so
  // const member functions do not match it.
  template <class R, class Owner, class... Params>
  TypeBuilder& method(std::string name, R (Owner::*fn)(Params...)) {
    MethodInfo m;
    m.name = name;
    m.arity = sizeof...(Params);
    m.invoke = [fn](Reflected* self, std::span<const std::string> args, std::string& error) {
      // A null instance and one of an unrelated class both give null here and share one error
      // message.
      auto* target = dynamic_cast<Owner*>(self);
      if (!target) {
        error = "no instance to call the method on";
        return false;
      }
      if (!detail::checkArity<Params...>(args, error)) return false;
      // Parameters are stored by plain value: a parameter of type const std::string& gets a
      // std::string in the tuple, which lives until the call is over.
      std::tuple<std::decay_t<Params>...> values;
      if (!detail::parseArgs(args, values, error, std::index_sequence_for<Params...>{})) return false;
      // The tuple's elements are passed as lvalues, so parameters that are non-const references
      // can bind to them. The return value is dropped; true says only that the call was made.
      std::apply([&](auto&... a) { (target->*fn)(a...); }, values);
      return true;
    };
    info_.addMethod(std::move(m));
    return *this;
  }

  template <class R, class... Params>
  TypeBuilder& staticMethod(std::string name, R (*fn)(Params...)) {
    MethodInfo m;
    m.name = name;
    m.arity = sizeof...(Params);
    // Keeps the entry apart from an instance method of the same name and arity: addMethod compares
    // this flag, so the two become overloads and do not replace each other.
    m.isStatic = true;
    // The instance is ignored and may be null.
    m.invoke = [fn](Reflected*, std::span<const std::string> args, std::string& error) {
      if (!detail::checkArity<Params...>(args, error)) return false;
      std::tuple<std::decay_t<Params>...> values;
      if (!detail::parseArgs(args, values, error, std::index_sequence_for<Params...>{})) return false;
      std::apply([&](auto&... a) { fn(a...); }, values);
      return true;
    };
    info_.addMethod(std::move(m));
    return *this;
  }

private:
  TypeRegistry& registry_;
  TypeInfo& info_;
};

// A reflected class (component or plain object). Abstract classes resolve but cannot be created.
template <class T>
TypeBuilder<T> registerType(TypeRegistry& registry, std::string fullName) {
  // If the name is known already, add returns the existing entry and the setters below overwrite
  // its functions.
  TypeInfo& info = registry.add(std::move(fullName), std::type_index(typeid(T)), std::is_abstract_v<T>);
  info.setInstanceTest([](const Reflected& r) { return dynamic_cast<const T*>(&r) != nullptr; });
  info.setCaster([](Reflected& r) -> void* { return dynamic_cast<T*>(&r); });
  if constexpr (std::is_base_of_v<Component, T>) info.setUpdateCallbacks(overridesUpdate<T>(), overridesLateUpdate<T>());
  // Without a factory, canCreate is false and create gives null, so a class with no default
  // constructor can still be registered for its fields and methods.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.setFactory([] { return std::unique_ptr<Reflected>(new T()); });
  // The cloner runs T's copy constructor on the T part of the source. A source that is not a T
  // makes the reference cast throw std::bad_cast.
  if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
    info.setCloner([](const Reflected& r) { return std::unique_ptr<Reflected>(new T(dynamic_cast<const T&>(r))); });
  return TypeBuilder<T>(registry, info);
}

// A plain record read from data (not derived from Reflected).
template <class T>
TypeBuilder<T> registerRecord(TypeRegistry& registry, std::string fullName) {
  // Records have no instance test or caster, because they do not derive from Reflected;
  // TypeInfo::cast gives null for them. Their fields are reached through the pointer from
  // makeRecord or from the record codec.
  TypeInfo& info = registry.add(std::move(fullName), std::type_index(typeid(T)), false);
  info.setRecord(true);
  // The shared pointer remembers how to destroy a T even after its type is dropped, so the holder
  // needs no knowledge of the record type.
  info.setRecordFactory([] { return std::static_pointer_cast<void>(std::make_shared<T>()); });
  return TypeBuilder<T>(registry, info);
}

// Reads a record of type T from a data value with its registered fields.
template <class T>
bool loadRecord(T& out, const DataValue& v, LoadContext& ctx, const std::string& path) {
  return FieldCodec<T>::load(out, v, ctx, path);
}

}  // namespace engine
