/*
 * Ties the names used in scene data to the members of the physics, navigation and pointer
 * components, and turns layer masks in that data into bits. The two parts meet at PointerModule's
 * mask: its field is added through addLayerMaskField, whose loader calls loadLayerMask when the
 * field is read. Bad values are reported to the load context with their path.
 */
#include "engine/PhysicsTypes.hpp"

#include "engine/Json.hpp"

#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/Registration.hpp"

namespace engine {

// A number or a list of a wrong kind or range leaves `out` untouched. A list with bad entries
// still writes the bits of its good ones, but returns false.
bool loadLayerMask(std::uint32_t& out, const DataValue& value, LoadContext& ctx, const std::string& path) {
  const Json& v = jsonOf(value);
  if (v.is_number_integer()) {
    const long long n = v.get<long long>();
    // Signed and unsigned 32-bit spellings both pass: -2147483648 and 2147483648 each give bit 31
    // alone.
    if (n < -2147483648LL || n > 0xffffffffLL) {
      ctx.error(path, "layer mask out of range: " + v.dump());
      return false;
    }
    out = static_cast<std::uint32_t>(n);  // -1 is every layer
    return true;
  }
  if (!v.is_array()) {
    ctx.error(path, "expected a layer mask (a number or a list of layer names), found " + jsonTypeName(v));
    return false;
  }
  std::uint32_t mask = 0;
  bool ok = true;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Json& e = v[i];
    int layer = -1;
    // A number outside 0 to 31 leaves `layer` at -1, so it is reported below and never reaches the
    // shift.
    if (e.is_number_integer() && e.get<long long>() >= 0 && e.get<long long>() <= 31)
      layer = e.get<int>();
    else if (e.is_string())
      layer = ctx.world().nameToLayer(e.get<std::string>());
    if (layer < 0) {
      ctx.error(path + "[" + std::to_string(i) + "]", "unknown layer " + e.dump());
      ok = false;
      continue;
    }
    // [3, 8] gives 8 + 256 = 264; a repeated layer changes nothing.
    mask |= std::uint32_t{1} << layer;
  }
  out = mask;
  return ok;
}

// Collider is registered first and stands for the whole set in the check below. Fields bind
// private members directly, which the friend declarations allow, and not the setters.
void registerPhysicsTypes(TypeRegistry& registry) {
  // Registering methods twice would make each of them look overloaded.
  if (registry.find<Collider>()) return;

  // Physics. Collider fields go on each concrete type (reached through its own pointer).
  auto colliderFields = [](auto& b) -> auto& {
    // Returning a reference lets the caller's chain go on with the same builder.
    return b.field("isTrigger", &Collider::trigger_)
        .field("center", &Collider::center_)
        .field("navigationGeometry", &Collider::navigation_);
  };
  // The builder needs a name because colliderFields takes a non-const reference, which a temporary
  // cannot bind to.
  auto collider = registerType<Collider>(registry, "engine.Collider");
  colliderFields(collider);
  auto box = registerType<BoxCollider>(registry, "engine.BoxCollider");
  colliderFields(box).field("size", &BoxCollider::size_);
  auto sphere = registerType<SphereCollider>(registry, "engine.SphereCollider");
  colliderFields(sphere).field("radius", &SphereCollider::radius_);
  auto capsule = registerType<CapsuleCollider>(registry, "engine.CapsuleCollider");
  colliderFields(capsule).field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_);
  // Always solid: no "isTrigger".
  registerType<CharacterController>(registry, "engine.CharacterController")
      .field("center", &Collider::center_)
      .field("radius", &CharacterController::radius_)
      .field("height", &CharacterController::height_);
  // The velocity field is the one a simulation starts with; angular velocity has no field.
  registerType<RigidBody>(registry, "engine.RigidBody")
      .field("isKinematic", &RigidBody::kinematic_)
      .field("mass", &RigidBody::mass_)
      .field("useGravity", &RigidBody::useGravity_)
      .field("velocity", &RigidBody::velocity_)
      .method("setKinematic", &RigidBody::setKinematic);

  // Navigation
  registerType<NavAgent>(registry, "engine.NavAgent")
      .field("speed", &NavAgent::speed_)
      .field("stoppingDistance", &NavAgent::stoppingDistance_)
      .field("updateRotation", &NavAgent::updateRotation_)
      .field("isStopped", &NavAgent::stopped_)
      .method("stop", &NavAgent::stop)
      .method("resume", &NavAgent::resume);

  // Pointer
  registerType<CursorBase>(registry, "engine.CursorBase");
  auto module = registerType<PointerModule>(registry, "engine.PointerModule");
  module.field("cursor", &PointerModule::cursor_)
      .field("rayTransform", &PointerModule::rayObject_)
      .field("maxDistance", &PointerModule::maxDistance_)
      .field("clickSource", &PointerModule::clickSource_);
  // Added apart from the chain so that the data may list layer names as well as give bits.
  addLayerMaskField(module.info(), "mask", &PointerModule::mask_);
  registerType<TrackedRig>(registry, "engine.TrackedRig")
      .field("head", &TrackedRig::head_)
      .field("leftRemote", &TrackedRig::left_)
      .field("rightRemote", &TrackedRig::right_)
      .field("camera", &TrackedRig::camera_);
}

}  // namespace engine
