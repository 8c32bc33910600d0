#include "platform/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A shape as Bullet measures it: an inner part (a box, or a segment that may be a point)
// inside a margin.
struct Core {
  bool box = false;
  btTransform pose;
  btVector3 half;  // box: half extents of the inner box; segment: from its middle to an end, local
  btScalar margin = 0;
};

Core CoreOf(const btCollisionObject& o) {
  const btCollisionShape& shape = *o.getCollisionShape();
  Core core;
  core.pose = o.getWorldTransform();
  core.half.setZero();
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      core.box = true;
      core.half = box.getHalfExtentsWithoutMargin();
      core.margin = box.getMargin();
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      core.half[capsule.getUpAxis()] = capsule.getHalfHeight();
      core.margin = capsule.getRadius();
      break;
    }
    default: core.margin = static_cast<const btSphereShape&>(shape).getRadius(); break;
  }
  return core;
}

// Squared distance between the segments p1q1 and p2q2 (either may be a point).
btScalar SegmentSegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
  if (a <= SIMD_EPSILON) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= SIMD_EPSILON) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).length2();
}

// Squared distance from the segment pq to the box of half extents h about the origin. Along
// the segment it is a sum of squares that change form only where the segment crosses a face's
// plane; between those crossings it is one quadratic, whose least value is found exactly.
btScalar SegmentBoxDistance2(const btVector3& p, const btVector3& q, const btVector3& h) {
  const btVector3 d = q - p;
  btScalar cuts[8] = {0, 1};  // where the pieces begin and end, in order
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) <= SIMD_EPSILON) continue;
    for (btScalar face : {-h[i], h[i]}) {
      const btScalar t = (face - p[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int at = n++;  // kept in order as they come: at most six
      for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  btScalar best = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    const btScalar t0 = cuts[k], t1 = cuts[k + 1], middle = (t0 + t1) / 2;
    // This piece's quadratic a t^2 + b t + c: each axis outside the box adds its excess squared.
    btScalar a = 0, b = 0, c = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar at = p[i] + middle * d[i];
      if (std::abs(at) <= h[i]) continue;
      const btScalar offset = p[i] - (at > 0 ? h[i] : -h[i]);
      a += d[i] * d[i];
      b += 2 * offset * d[i];
      c += offset * offset;
    }
    const btScalar t = a > 0 ? btClamped(-b / (2 * a), t0, t1) : t0;
    best = std::min(best, std::max(btScalar(0), (a * t + b) * t + c));
  }
  return best;
}

btScalar SegmentBoxDistance2(const Core& segment, const Core& box) {
  const btTransform toBox = box.pose.inverseTimes(segment.pose);
  return SegmentBoxDistance2(toBox(-segment.half), toBox(segment.half), box.half);
}

// The widest gap between two boxes along the fifteen axes that can separate them: above 0
// they are apart (by at least that much), otherwise they meet.
btScalar WidestGap(const Core& a, const Core& b) {
  const btMatrix3x3& ra = a.pose.getBasis();
  const btMatrix3x3& rb = b.pose.getBasis();
  const btVector3 between = b.pose.getOrigin() - a.pose.getOrigin();
  btVector3 axesA[3], axesB[3];
  for (int i = 0; i < 3; ++i) {
    axesA[i] = ra.getColumn(i);
    axesB[i] = rb.getColumn(i);
  }
  auto reach = [](const btVector3(&axes)[3], const btVector3& half, const btVector3& along) {
    return half[0] * std::abs(axes[0].dot(along)) + half[1] * std::abs(axes[1].dot(along)) +
           half[2] * std::abs(axes[2].dot(along));
  };
  btScalar widest = -BT_LARGE_FLOAT;
  auto test = [&](const btVector3& axis) {
    widest = std::max(widest, std::abs(between.dot(axis)) - reach(axesA, a.half, axis) - reach(axesB, b.half, axis));
  };
  for (int i = 0; i < 3; ++i) {
    test(axesA[i]);
    test(axesB[i]);
  }
  for (const btVector3& u : axesA) {
    for (const btVector3& v : axesB) {
      const btVector3 axis = u.cross(v);
      const btScalar length = axis.length();
      if (length > SIMD_EPSILON) test(axis / length);
    }
  }
  return widest;
}

// Squared distance from the nearest of box `a`'s twelve edges to box `b`.
btScalar EdgesToBoxDistance2(const Core& a, const Core& b) {
  const btTransform toB = b.pose.inverseTimes(a.pose);
  btScalar best = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (btScalar sj : {-1.0f, 1.0f}) {
      for (btScalar sk : {-1.0f, 1.0f}) {
        btVector3 end(0, 0, 0);
        end[j] = sj * a.half[j];
        end[k] = sk * a.half[k];
        end[i] = a.half[i];
        btVector3 start = end;
        start[i] = -a.half[i];
        best = std::min(best, SegmentBoxDistance2(toB(start), toB(end), b.half));
      }
    }
  }
  return best;
}

// The distance between two boxes' inner boxes, 0 when they meet. Apart, where they are
// nearest one of them has an edge; farther apart than `enough` along one of the separating
// axes, the widest gap is all that is needed.
btScalar BoxBoxDistance(const Core& a, const Core& b, btScalar enough) {
  const btScalar gap = WidestGap(a, b);
  if (gap <= 0 || gap >= enough) return std::max(gap, btScalar(0));
  return std::sqrt(std::min(EdgesToBoxDistance2(a, b), EdgesToBoxDistance2(b, a)));
}

btVector3 End(const Core& segment, btScalar sign) { return segment.pose(segment.half * sign); }

btScalar CoreDistance(const Core& a, const Core& b, btScalar enough) {
  if (a.box && b.box) return BoxBoxDistance(a, b, enough);
  if (a.box) return std::sqrt(SegmentBoxDistance2(b, a));
  if (b.box) return std::sqrt(SegmentBoxDistance2(a, b));
  return std::sqrt(SegmentSegmentDistance2(End(a, -1), End(a, 1), End(b, -1), End(b, 1)));
}
}  // namespace

Overlap ShapesOverlap(const btCollisionObject& first, const btCollisionObject& second) {
  const Core a = CoreOf(first), b = CoreOf(second);
  const btScalar reach = a.margin + b.margin;
  const btScalar clearance = CoreDistance(a, b, reach + kTooNearToTell) - reach;
  if (clearance < -kTooNearToTell) return Overlap::Yes;
  if (clearance > kTooNearToTell) return Overlap::No;
  return Overlap::TooNearToTell;
}

}  // namespace engine
