// What the pictures compute apart from drawing: where a moment's sample and scene are, the map's
// fit and the enemy colours. Built into the program (the tests measure pictures with it) and into
// the view module.
#include <algorithm>
#include <cmath>

#include "tools/TracePicture.hpp"

namespace tools {

namespace {

// Grows the bounds to take in one point. The bounds must start inverted, minimum above maximum, so
// that the first point sets all four.
void expand(float& minX, float& maxX, float& minZ, float& maxZ, float x, float z) {
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minZ = std::min(minZ, z);
  maxZ = std::max(maxZ, z);
}

}  // namespace

// ---- Trace --------------------------------------------------------------------------------------

const Sample* Trace::sampleAt(double t) const {
  if (samples.empty()) return nullptr;
  // Finds the first sample later than t; the one before it is the answer. With samples at 0, 1 and
  // 2, t = 1.5 finds 2 and returns 1. The search needs samples in time order; among equal times
  // the last one wins.
  auto it = std::upper_bound(samples.begin(), samples.end(), t, [](double v, const Sample& s) { return v < s.time; });
  // A moment before the first sample gets the first one, so null is returned only for an empty
  // trace.
  if (it == samples.begin()) return &samples.front();
  return &*(it - 1);
}

const SceneGeometry* Trace::sceneAt(double t) const {
  // The first scene also stands for moments before it began.
  const SceneGeometry* found = scenes.empty() ? nullptr : &scenes.front();
  // Looks at every scene and keeps the last one in list order that has started by t.
  for (const SceneGeometry& s : scenes)
    if (s.time <= t) found = &s;
  return found;
}

void enemyColour(const std::string& state, float rgb[3]) {
  auto set = [rgb](float r, float g, float b) {
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
  };
  // States not named here, including an empty one, fall through to the plain red at the end.
  if (state == "IDLE" || state == "PATROL")
    set(0.95f, 0.55f, 0.55f);
  else if (state == "DEAD" || state == "DEACTIVATED" || state == "INACTIVE")
    set(0.45f, 0.20f, 0.20f);
  else if (state == "ATTACK" || state == "SHOOT" || state == "MELEE_ATTACK")
    set(0.85f, 0.00f, 0.65f);
  else
    set(1.00f, 0.15f, 0.15f);
}

MapView MapView::fit(const Trace& trace, const SceneGeometry* scene, double from, double to, float size) {
  // Inverted bounds: if no point is added, minX stays above maxX, which the test below uses to see
  // that there is nothing to show.
  float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
  if (scene) {
    for (const Shape& s : scene->floors) {
      // Half the diagonal of a box reaches its corners at any yaw, so the yaw can be ignored. A
      // box with half sizes 3 and 4 counts as a circle of radius 5.
      const float r = s.kind == Shape::Kind::Circle ? s.radius : std::hypot(s.halfX, s.halfZ);
      expand(minX, maxX, minZ, maxZ, s.centre.x - r, s.centre.z - r);
      expand(minX, maxX, minZ, maxZ, s.centre.x + r, s.centre.z + r);
    }
    for (const Shape& s : scene->solids) {
      const float r = s.kind == Shape::Kind::Circle ? s.radius : std::hypot(s.halfX, s.halfZ);
      expand(minX, maxX, minZ, maxZ, s.centre.x - r, s.centre.z - r);
      expand(minX, maxX, minZ, maxZ, s.centre.x + r, s.centre.z + r);
    }
    for (const Shape& s : scene->triggers) {
      const float r = s.kind == Shape::Kind::Circle ? s.radius : std::hypot(s.halfX, s.halfZ);
      expand(minX, maxX, minZ, maxZ, s.centre.x - r, s.centre.z - r);
      expand(minX, maxX, minZ, maxZ, s.centre.x + r, s.centre.z + r);
    }
    for (const Point& p : scene->navTriangles) expand(minX, maxX, minZ, maxZ, p.x, p.z);
  }
  for (const Sample& s : trace.samples) {
    if (s.time < from) continue;
    // Stopping here relies on the samples being in time order.
    if (s.time > to) break;
    expand(minX, maxX, minZ, maxZ, s.player.x, s.player.z);
    for (const Actor& a : s.enemies) expand(minX, maxX, minZ, maxZ, a.position.x, a.position.z);
  }
  MapView v;
  v.size = size;
  if (minX > maxX) {
    minX = -10;
    maxX = 10;
    minZ = -10;
    maxZ = 10;
  }
  // Never zoom in closer than 20 m across, and leave a margin.
  const float span = std::max({maxX - minX, maxZ - minZ, 20.0f}) + 4.0f;
  // One scale for both axes keeps shapes undistorted. Bounds of 10 by 30 give a span of 34, so a
  // size of 680 gives 20 units per metre.
  v.scale = size / span;
  // Centres the content in the square: x from 0 to 10 with a span of 34 starts at 5 - 17 = -12.
  v.minX = (minX + maxX) / 2 - span / 2;
  v.minZ = (minZ + maxZ) / 2 - span / 2;
  return v;
}

}  // namespace tools
