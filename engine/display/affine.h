/*
 * Builds, combines and inverts 2D transforms; in a product the right-hand factor acts on the point
 * first.
 */
#pragma once
#include <cmath>

namespace engine {

// A 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDeg(double deg) {
    double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // this * o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + tx;
    oy = b * x + d * y + ty;
  }
  double det() const { return a * d - b * c; }
  bool invertible() const { return std::fabs(det()) > 1e-12; }
  Affine inverse() const {
    double dt = det();
    // A transform that flattens the plane has no inverse; the identity comes back, so callers that
    // must tell the difference test invertible() first.
    if (std::fabs(dt) < 1e-12) return {};
    double ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
    // The new translation undoes the old one: scale 2 with tx 10 gives ia 0.5 and tx -5, taking 14
    // back to 2.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace engine
