// The player (two outfits), the map character, the enemies (two kinds) and the boss.
#include "tools/assetgen/art.h"
#include "tools/assetgen/fit.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Angles are in radians and y grows downwards: dir(0) is (0, 1), dir(pi/2) is (1, 0) and dir(pi)
// is (0, -1). That is why arms raised overhead have angles around 3.
Vec dir(double a) { return {std::sin(a), std::cos(a)}; }  // 0 points down, + swings forward (+x)

// F limbs are the near ones, drawn last and in full colour; B limbs are the far ones, drawn first
// and darker. A positive knee bend is subtracted from the thigh's angle and folds the foot back,
// while a positive elbow is added to the arm's angle and lifts the hand forward.
struct Pose {
  double hipX = 14.5, hipY = 50;
  double lean = 0, tilt = 0;
  double legF = 0, kneeF = 0, legB = 0, kneeB = 0;  // thigh angle, knee bend
  double armF = 0, elbowF = 0, armB = 0, elbowB = 0;
  int face = 0;  // 0 calm, 1 hurt, 2 defeated, 3 effort, 4 grin
};

// --- the runner: the player's build -------------------------------------------------------

struct RunnerLook {
  // The looks below fill these members by position, so reordering them would recolour the figures
  // without a compile error.
  Color skin, top, topHi, legs, shoes, sole, cap, capHi, hair;
  bool spaceSuit;
};

const RunnerLook kPlayer{rgb(0xf2c29b), rgb(0xe8502a), rgb(0xff8a5c), rgb(0x2f4d86), rgb(0xf4f1ea), rgb(0x5a5560),
                         rgb(0xff7a1a), rgb(0xffb36b), rgb(0x5a3620), false};
// Skin, sole, cap and hair match the plain outfit. Clothes and shoes change, and the last flag
// swaps the cap for a helmet and adds the backpack.
const RunnerLook kPlayerAo{rgb(0xf2c29b), rgb(0xe9eef4), rgb(0xffffff), rgb(0xc9d2dc), rgb(0xe8502a), rgb(0x5a5560),
                           rgb(0xff7a1a), rgb(0xffb36b), rgb(0x5a3620), true};

// With both legs straight the ankle is 17 + 16 = 33 below the hip. On a floor of 85.5 that puts
// the hips at 52.5, the shoulders at 28.5 and the head's centre at 17.5.
constexpr double kThigh = 17, kShin = 16, kLegR = 3.3, kTorso = 24, kUpper = 10, kFore = 9.5, kArmR = 2.6, kHeadR = 9;

// Puts the hips so that the lower foot stands on the tile's floor.
void ground(Pose& s, double floor = 85.5) {
  // This gives how far an ankle hangs below the hip, and the larger value belongs to the foot that
  // stands. The floor is the ankle's height, not the sole's, which reaches 3 units lower. Call
  // this after the leg angles are set and before any nudge to hipY, because it overwrites hipY.
  auto ankleY = [](double th, double bend) { return std::cos(th) * kThigh + std::cos(th - bend) * kShin; };
  s.hipY = floor - std::max(ankleY(s.legF, s.kneeF), ankleY(s.legB, s.kneeB));
}

// The default lengths are the player's. The brute passes its own, which must match those used to
// ground it, or its feet would miss the floor.
void leg(Pen& p, Vec hip, double th, double bend, Color c, Color shoe, Color sole, double thigh = kThigh, double shin = kShin,
         double r = kLegR) {
  const Vec knee = hip + dir(th) * thigh;
  const double sa = th - bend;
  const Vec ankle = knee + dir(sa) * shin;
  p.part(capsulePoly(hip, knee, r), c);
  p.part(capsulePoly(knee, ankle, r * 0.92), c);
  // The shoe points forward, square to the shin.
  Poly foot = roundRectPoly(ankle.x - 2.6, ankle.y - 2.2, 8.6, 5, 2.3);
  // The shoe takes four fifths of the shin's angle, which keeps it flatter than the shin. It turns
  // about the ankle, so it cannot come loose from the leg.
  foot = transformed(foot, ankle, -sa * 0.8);
  p.part(foot, shoe);
  Poly soleP = roundRectPoly(ankle.x - 2.6, ankle.y + 1.5, 8.6, 1.5, 0.7);
  // The sole uses the same pivot and angle as the shoe. If one of them changes, the other must
  // follow or the two drift apart.
  p.flat(transformed(soleP, ankle, -sa * 0.8), sole);
}

void arm(Pen& p, Vec shoulder, double a, double bend, Color sleeve, Color hand, double upper = kUpper, double fore = kFore,
         double r = kArmR) {
  // The bend is added here, while leg() subtracts it, because elbows and knees fold in opposite
  // directions. Upper arm 0.5 with bend 1.9 gives a forearm at 2.4, pointing forward and up.
  const Vec elbow = shoulder + dir(a) * upper;
  const Vec wrist = elbow + dir(a + bend) * fore;
  p.part(capsulePoly(shoulder, elbow, r), sleeve);
  p.part(capsulePoly(elbow, wrist, r * 0.9), sleeve);
  p.part(circlePoly(wrist + dir(a + bend) * 1.2, r * 1.05), hand);
}

// The face is seen from the side, so there is one eye, set ahead of the head's centre c. Offsets
// and stroke widths are multiplied by k, which lets the map character use the same drawing at
// 0.95.
void face(Pen& p, Vec c, int kind, double k = 1) {
  const Color white = rgb(0xffffff), ink = kInk;
  const Vec eye = c + Vec{3.9, 1.0} * k;
  switch (kind) {
    case 1:  // squeezed
      p.line(eye + Vec{-1.8, -1.6} * k, eye + Vec{1.6, 0} * k, 1.1 * k, ink);
      p.line(eye + Vec{1.6, 0} * k, eye + Vec{-1.8, 1.6} * k, 1.1 * k, ink);
      p.part(ellipsePoly(c + Vec{4.5, 4.6} * k, 1.8 * k, 1.5 * k), rgb(0x7a2a2a), 0.5);
      break;
    case 2:  // crossed out
      p.line(eye + Vec{-1.8, -1.8} * k, eye + Vec{1.8, 1.8} * k, 1.1 * k, ink);
      p.line(eye + Vec{-1.8, 1.8} * k, eye + Vec{1.8, -1.8} * k, 1.1 * k, ink);
      p.part(circlePoly(c + Vec{4.6, 5} * k, 1.6 * k), rgb(0x7a2a2a), 0.5);
      break;
    default: {
      p.part(ellipsePoly(eye, 2.1 * k, 2.7 * k), white, 0.6);
      p.flat(circlePoly(eye + Vec{0.9, 0.2} * k, 1.25 * k), ink);
      p.flat(circlePoly(eye + Vec{1.3, -0.5} * k, 0.45 * k), white);
      if (kind == 3) p.line(c + Vec{2.2, -2.4} * k, c + Vec{5.8, -1.6} * k, 1.0 * k, ink);  // brow
      // The else belongs to this test and not to the brow above. Kind 3 therefore gets the brow
      // and an open mouth, while 0 and 4 share the same smile line.
      if (kind == 4 || kind == 0) p.line(c + Vec{3.4, 5.6} * k, c + Vec{6.2, 5.0} * k, 0.9 * k, ink);
      else p.part(ellipsePoly(c + Vec{5, 5.4} * k, 1.4 * k, 1.1 * k), rgb(0x7a2a2a), 0.5);
    }
  }
}

// Draws from back to front, later parts covering earlier ones: backpack, far arm, far leg, hips
// and torso, near leg, head, headgear, near arm. Moving a call changes what hides what.
void runner(Canvas& cv, const Pose& s, const RunnerLook& L, const Fit& fit, double squashY = 1) {
  Pen p(cv);
  // This is the point between the feet in the 31 by 90 frame that runnerSet asks for: 15.5 is half
  // of 31. Change the two together.
  fitPen(p, fit, {15.5, 90}, 1, squashY);
  const Vec hip{s.hipX, s.hipY};
  // With no lean this points straight up. A positive lean tips the body towards the facing side:
  // 0.05 moves the shoulders about 1.2 units forward over a torso of 24.
  const Vec shoulder = hip + Vec{std::sin(s.lean), -std::cos(s.lean)} * kTorso;
  const Vec shoulderB = shoulder + Vec{-1.5, 0.5};
  // The tilt is added to the lean, so it turns the head alone, while the lean carries torso and
  // head together.
  const Vec headC = shoulder + Vec{std::sin(s.lean + s.tilt), -std::cos(s.lean + s.tilt)} * 11.0 + Vec{1.2, 0};
  const Color sleeveB = shade(L.top, 0.78), legsB = shade(L.legs, 0.78), skinB = shade(L.skin, 0.85);

  if (L.spaceSuit) {  // backpack behind everything
    Poly pack = roundRectPoly(-12, -kTorso + 1, 8, 17, 2.5);
    // Body parts are laid out as if the hip were at the origin, with negative y upwards, then
    // turned by the lean and moved to the hip. Pack, torso, belt and stripe therefore stay aligned
    // in any pose.
    p.part(transformed(pack, {0, 0}, s.lean, hip), rgb(0x9aa6b4));
    p.flat(transformed(rectPoly(-11, -kTorso + 4, 6, 2.2), {0, 0}, s.lean, hip), L.cap);
  }
  arm(p, shoulderB, s.armB, s.elbowB, sleeveB, skinB);
  leg(p, hip + Vec{-1, 0}, s.legB, s.kneeB, legsB, shade(L.shoes, 0.85), L.sole);
  // Hips, then the torso over them.
  p.part(transformed(roundRectPoly(-6.5, -4, 13, 8.5, 3.5), {0, 0}, s.lean, hip), L.legs);
  Poly torso{{-6.5, 1}, {6.5, 1}, {7.6, -kTorso + 3}, {5, -kTorso - 1.5}, {-5, -kTorso - 1.5}, {-7.6, -kTorso + 3}};
  p.part(transformed(torso, {0, 0}, s.lean, hip), L.top);
  p.flat(transformed(roundRectPoly(-5.4, -kTorso + 1, 3, kTorso - 6, 1.5), {0, 0}, s.lean, hip), L.topHi);
  if (L.spaceSuit) {
    p.part(transformed(roundRectPoly(0, -kTorso + 6, 6, 7, 1.5), {0, 0}, s.lean, hip), L.cap, 0.6);
    p.flat(transformed(rectPoly(-7, -3.2, 14, 2.4), {0, 0}, s.lean, hip), L.cap);
  } else {
    p.flat(transformed(rectPoly(-6.5, -kTorso + 9, 13, 2.2), {0, 0}, s.lean, hip), rgb(0xffd34d));  // stripe
  }
  leg(p, hip + Vec{1, 0}, s.legF, s.kneeF, L.legs, L.shoes, L.sole);
  // Neck and head.
  p.part(capsulePoly(shoulder, headC + Vec{-1, 4}, 3), L.skin);
  p.part(ellipsePoly(headC + Vec{-kHeadR * 0.62, 1.5}, 3.8, 5.5), L.hair);
  p.part(circlePoly(headC, kHeadR), L.skin);
  p.part(circlePoly(headC + Vec{-2.2, 1.6}, 2.1), shade(L.skin, 0.9), 0.6);  // ear
  face(p, headC, s.face);
  if (L.spaceSuit) {
    p.part(arcBand(headC, kHeadR - 0.2, kHeadR + 1.6, kPi * 1.05, kPi * 1.95), L.cap, 0.6);
    // The canvas knows nothing of the pen's transform, so each shape drawn on it directly has to
    // go through xf first. The glass has an alpha of 70 out of 255 and comes after the face, which
    // shows through it.
    p.canvas().fill(p.xf(circlePoly(headC, kHeadR + 3.2)), rgb(0xbfefff, 70));
    p.canvas().polyline(p.xf(circlePoly(headC, kHeadR + 3.2)), 1.6, kInk, true);
    p.canvas().fill(p.xf(arcBand(headC, kHeadR + 0.8, kHeadR + 2.2, kPi * 1.15, kPi * 1.45)), rgb(0xffffff, 200));
  } else {
    // The cap, its brim towards the facing side, one highlight.
    const Vec capC = headC + Vec{0, -1.5};
    p.part(arcBand(capC, 0, kHeadR + 0.6, kPi * 0.97, kPi * 2.03), L.cap);
    p.part(capsulePoly(capC + Vec{3, -0.6}, capC + Vec{kHeadR + 1.8, 0}, 1.6), shade(L.cap, 0.8));
    p.flat(arcBand(capC, kHeadR - 3.4, kHeadR - 1.6, kPi * 1.2, kPi * 1.5), L.capHi);
  }
  // The near arm comes last so that it passes in front of the head and headgear when it is raised.
  arm(p, shoulder, s.armF, s.elbowF, L.top, L.skin);
}

Pose idlePose(int f) {
  Pose s;
  s.legF = 0.06; s.kneeF = 0.08; s.legB = -0.08; s.kneeB = 0.04;
  s.armF = 0.12 + f * 0.05; s.elbowF = 0.35; s.armB = -0.15 - f * 0.05; s.elbowB = 0.3;
  s.lean = -0.015 * f;
  ground(s, 85.5 + f * 0.0);
  // This has to follow ground(), which would otherwise overwrite it.
  s.hipY += f * 0.7;  // breathing: the chest sinks a little
  return s;
}

// A shin angle that keeps the ankle of a thigh at angle `thigh` between `back` and `fore` units
// sideways from the hip, the room the frame leaves a foot.
double shinWithinReach(double thigh, double shin, double back = -7.5, double fore = 9) {
  // The ankle's sideways offset is sin(thigh) * 17 + sin(shin) * 16, solved here for the shin.
  // With a thigh of 0.65 and a fore limit of 9, the shin may reach (9 - 10.29) / 16, about -0.08.
  // The back limit gives -1.11, which the inner clamp turns into -1, since asin has no answer
  // beyond that.
  auto limit = [&](double x) { return std::asin(std::clamp((x - std::sin(thigh) * kThigh) / kShin, -1.0, 1.0)); };
  return std::clamp(shin, limit(back), limit(fore));
}

// One leg of the run cycle at phase ph: a short, high-kneed stride that stays inside the frame.
void runLeg(double ph, double& thigh, double& bend) {
  // The swing is uneven: the thigh goes to 0.65 forwards but just -0.25 backwards.
  thigh = std::sin(ph) * (std::sin(ph) > 0 ? 0.6 : 0.3) + 0.05;
  // The leg swinging forward folds at the knee; the one pushing back stays long.
  double shin = thigh - (0.2 + 1.4 * std::max(0.0, std::cos(ph)));
  // The cosine is positive while the thigh moves forward, so that is when the knee folds. At phase
  // 0 the thigh is 0.05 and the wanted shin is -1.55; the fixed range raises it to -0.7 and the
  // reach limit to about -0.55, a bend of 0.6.
  shin = shinWithinReach(thigh, std::clamp(shin, -0.7, 0.2));
  // Poses store the bend and not the shin's own angle, because leg() works the shin out again as
  // thigh minus bend.
  bend = thigh - shin;
}

Pose runPose(int f, int n) {
  const double ph = 2 * kPi * f / n;
  Pose s;
  s.lean = 0.05;
  runLeg(ph, s.legF, s.kneeF);
  // Half a cycle apart, so one leg pushes back while the other swings forward.
  runLeg(ph + kPi, s.legB, s.kneeB);
  // Arms pumping close to the chest, elbows bent past square.
  s.armF = -0.4 * std::sin(ph) - 0.05; s.elbowF = 1.75;
  // Each arm swings against the leg on its own side. When the near thigh is at 0.65 the near arm
  // is at -0.45 and the far arm at 0.35.
  s.armB = 0.4 * std::sin(ph) - 0.05; s.elbowB = 1.75;
  s.face = 3;
  // The body rises twice in a cycle, once per stride. At phase 0 the floor is 85.5, and one frame
  // later in a cycle of six it is about 83.8.
  ground(s, 85.5 - 2.0 * std::abs(std::sin(ph)));
  return s;
}

Pose jumpPose(int f) {  // the front knee driven up, arms thrown overhead
  Pose s;
  s.lean = 0.04;
  s.hipX = 13;
  s.legF = 0.8 - 0.1 * f; s.kneeF = 1.45;
  s.legB = -0.15; s.kneeB = 0.3 + 0.1 * f;
  // The bend is turned into a shin angle, limited, and turned back. For frame 0 the wanted 0.3
  // comes out near 0.13, because the foot would otherwise go more than 7 units behind the hip. It
  // must come before ground(), which reads the bend.
  s.kneeB = s.legB - shinWithinReach(s.legB, s.legB - s.kneeB, -7);
  // The near arm goes up past the back of the head, so the face stays in view.
  s.armF = 3.35 - 0.05 * f; s.elbowF = -0.05;
  s.armB = 2.6 + 0.1 * f; s.elbowB = 0.25;
  s.face = 3;
  // The floor is 5.5 above the standing one, so the lower foot hangs in the air.
  ground(s, 80);
  return s;
}

Pose fallPose(int f) {  // arms up and flailing, legs reaching for the ground
  Pose s;
  s.lean = -0.04;
  s.legF = 0.32; s.kneeF = 0.45 + 0.12 * f;
  s.legB = -0.12; s.kneeB = 0.3;
  s.armF = 3.45 - 0.12 * f; s.elbowF = -0.35;
  s.armB = 2.6 + 0.12 * f; s.elbowB = 0.3;
  s.face = 4;
  ground(s, 84);
  return s;
}

Pose slidePose(int f) {  // a low surfing crouch, one arm forward and one back for balance
  Pose s;
  s.lean = 0.06;
  s.hipX = 13.5;
  s.legF = 0.75; s.kneeF = 1.35;
  s.legB = 0.2; s.kneeB = 1.1;
  // The same limit, tighter at 6 units behind the hip: the bend of 1.1 becomes about 0.83.
  s.kneeB = s.legB - shinWithinReach(s.legB, s.legB - s.kneeB, -6);
  s.armF = 0.5 + 0.06 * f; s.elbowF = 1.9;
  s.armB = -0.55 - 0.06 * f; s.elbowB = 0.6;
  s.face = 4;
  // The crouch comes from the bent knees alone: the lower ankle hangs about 29.6 below the hip
  // instead of 33, so the hips drop from 52.5 to about 55.9.
  ground(s);
  return s;
}

Pose hurtPose() {
  Pose s;
  s.lean = -0.14;
  // The hips move forward to make up for the backward lean, which carries the shoulders and head
  // the other way.
  s.hipX = 16.5;
  s.legF = 0.3; s.kneeF = 0.4;
  s.legB = -0.22; s.kneeB = 0.2;
  s.kneeB = s.legB - shinWithinReach(s.legB, s.legB - s.kneeB);
  s.armF = 3.55; s.elbowF = -0.25;  // flung up past the back of the head
  s.armB = 2.75; s.elbowB = 0.2;
  s.face = 1;
  ground(s);
  return s;
}

// One duration per frame, all equal. The count given must match the number of frames in the
// animation.
std::vector<int> every(std::size_t n, int ms) { return std::vector<int>(n, ms); }

// Poses are worked out first and stored in drawing callbacks. The callbacks run later, when the
// writer supplies a canvas and the fit for it.
void runnerSet(const Options& o, const std::string& tileset, const std::string& prefix, const RunnerLook& L) {
  TilesetWriter t(o, tileset);
  auto frame = [&](const std::string& name, Pose s, std::function<void(Canvas&)> post = nullptr, double squash = 1) {
    // The pose is copied into the callback, since the caller's may be a temporary or change
    // afterwards. The look is held by reference and must outlive the callbacks; the two looks
    // passed in are constants at namespace scope. The post step runs after the figure is complete,
    // so a tint or fade covers all of it.
    return FigureFrame{name, [&L, s, post, squash](Canvas& c, const Fit& f) {
                         runner(c, s, L, f, squash);
                         if (post) post(c);
                       }};
  };
  // Idle needs its own rule because the short prefix does not apply to it: without an outfit
  // prefix the names are "hahmoidle" but "hrun". With "ao" both follow one pattern, "hahmoaoidle"
  // and "hahmoaorun".
  const std::string idle = prefix.empty() ? "hahmoidle" : "hahmo" + prefix + "idle";
  auto nm = [&](const std::string& base) { return prefix.empty() ? "h" + base : "hahmo" + prefix + base; };

  std::vector<FigureAnim> anims;
  anims.push_back({idle, {frame(idle + "_0", idlePose(0)), frame(idle + "_1", idlePose(1))}, every(2, 520)});
  std::vector<FigureFrame> run;
  // The 6 passed to the pose is the length of the cycle, so it has to equal the loop count and the
  // number of durations below. Otherwise the last frame would not lead back into the first.
  for (int i = 0; i < 6; ++i) run.push_back(frame(nm("run") + "_" + std::to_string(i), runPose(i, 6)));
  anims.push_back({nm("run"), run, every(6, 85)});
  anims.push_back({nm("jump"), {frame(nm("jump") + "_0", jumpPose(0)), frame(nm("jump") + "_1", jumpPose(1))}, every(2, 140)});
  anims.push_back({nm("fall"), {frame(nm("fall") + "_0", fallPose(0)), frame(nm("fall") + "_1", fallPose(1))}, every(2, 130)});
  anims.push_back({nm("slide"), {frame(nm("slide") + "_0", slidePose(0)), frame(nm("slide") + "_1", slidePose(1))}, every(2, 120)});
  // Hurt: the pose flashing white and see-through.
  const Pose h = hurtPose();
  // The four frames share one pose and differ just in the effect: plain, mostly white, faded,
  // mostly white. At 80 each the flash lasts 320 in all.
  anims.push_back({nm("coll"),
                   {frame(nm("coll") + "_0", h), frame(nm("coll") + "_1", h, [](Canvas& c) { c.tint(rgb(0xffffff), 0.75); }),
                    frame(nm("coll") + "_2", h, [](Canvas& c) { c.fade(0.35); }),
                    frame(nm("coll") + "_3", h, [](Canvas& c) { c.tint(rgb(0xffffff), 0.75); })},
                   every(4, 80)});
  // Defeat: a shocked hop, then a squash that fades.
  Pose d = hurtPose();
  d.face = 2;
  d.armF = 3.45; d.armB = 2.7;
  Pose d1 = d;
  // The hop moves the hips without grounding again, as ground() would put the feet straight back
  // on the floor.
  d1.hipY -= 4;
  // Knocked back onto the heels: the hips go forward as the chest goes back.
  Pose d2 = d;
  d2.hipX = 17.5; d2.lean = -0.18; d2.legF = 0.4; d2.kneeF = 0.95;
  // The leg angles have just changed, so the hips inherited from the hurt pose no longer fit and
  // are worked out afresh.
  ground(d2);
  // The last two frames reuse one pose, squashed to 0.8 and then 0.55 of its height, and the final
  // one is also faded.
  anims.push_back({nm("defeat"),
                   {frame(nm("defeat") + "_0", d), frame(nm("defeat") + "_1", d1), frame(nm("defeat") + "_2", d2, nullptr, 0.8),
                    frame(nm("defeat") + "_3", d2, [](Canvas& c) { c.fade(0.45); }, 0.55)},
                   {160, 200, 220, 400},
                   1});
  writeFitted(t, 31, 90, anims);
  t.finish();
}

// --- the map character: a small version of the player ---------------------------------------

void mapChar(Canvas& cv, int view, double ph, const Fit& fit) {  // view 0 side (faces right), 1 front, 2 back
  Pen p(cv);
  fitPen(p, fit, {16, 48});
  const RunnerLook& L = kPlayer;
  // The bob lifts the body, arms and head by up to 1.2 units. The feet are placed without it, so
  // they stay on the ground as the body rises.
  const double bob = -1.2 * std::abs(std::sin(ph));
  const Vec head{16, 14 + bob};
  const double sw = std::sin(ph);
  // Unlike the player's leg this one has no knee: it is given both end points, and the shoe is
  // longer in the side view.
  auto stubLeg = [&](Vec hip, Vec foot, Color c, Color shoe) {
    p.part(capsulePoly(hip, foot, 3.2), c);
    p.part(roundRectPoly(foot.x - 3, foot.y - 1, view == 0 ? 7.5 : 6, 4, 1.8), shoe);
  };
  if (view == 0) {
    p.part(capsulePoly({13, 26 + bob}, Vec{13 - 6 * sw, 33 + bob}, 2.4), shade(L.top, 0.78));
    stubLeg({14, 36 + bob}, {14 - 5 * sw, 44}, shade(L.legs, 0.8), shade(L.shoes, 0.85));
    p.part(roundRectPoly(9, 23 + bob, 14, 15, 4), L.top);
    p.flat(roundRectPoly(10.5, 25 + bob, 2.5, 10, 1.2), L.topHi);
    stubLeg({17, 36 + bob}, {17 + 5 * sw, 44}, L.legs, L.shoes);
  } else {
    // From the front or back a step shows as a lifted foot, not a stride. A positive sine lifts
    // the left foot by up to 2 units, a negative one the right, so they never rise together.
    stubLeg({12.5, 36 + bob}, {12.5, 44 - 2 * std::max(0.0, sw)}, L.legs, L.shoes);
    stubLeg({19.5, 36 + bob}, {19.5, 44 - 2 * std::max(0.0, -sw)}, L.legs, L.shoes);
    p.part(capsulePoly({9.5, 26 + bob}, {7.5 - 0.5 * sw, 33 + bob}, 2.4), L.top);
    p.part(capsulePoly({22.5, 26 + bob}, {24.5 + 0.5 * sw, 33 + bob}, 2.4), L.top);
    p.part(roundRectPoly(9, 23 + bob, 14, 15, 4), L.top);
    if (view == 1) p.flat(rectPoly(9.5, 29 + bob, 13, 2), rgb(0xffd34d));
  }
  // From behind the head is a disc of hair colour, with no face drawn on it.
  p.part(circlePoly(head, 10), view == 2 ? L.hair : L.skin);
  if (view == 0) {
    face(p, head + Vec{0.5, 0.5}, 0, 0.95);
    p.part(arcBand(head, 0, 10.8, kPi * 0.97, kPi * 2.03), L.cap);
    p.part(capsulePoly(head + Vec{3, -1.6}, head + Vec{12.2, -1}, 1.7), shade(L.cap, 0.8));
  } else {
    if (view == 1) {
      for (double ex : {-3.6, 3.6}) {
        p.part(ellipsePoly(head + Vec{ex, 3}, 1.8, 2.3), rgb(0xffffff), 0.5);
        p.flat(circlePoly(head + Vec{ex, 3.4}, 1.05), kInk);
      }
      p.line(head + Vec{-2, 7.2}, head + Vec{2, 7.2}, 0.9, kInk);
    }
    p.part(arcBand(head, 0, 10.8, kPi * 0.97, kPi * 2.03), L.cap);
    if (view == 1) p.part(ellipsePoly(head + Vec{0, -1.4}, 9.5, 1.6), shade(L.cap, 0.8));
    if (view == 2) p.flat(roundRectPoly(13.5, head.y - 5, 5, 3, 1), shade(L.cap, 0.75));
  }
  p.flat(arcBand(head, 7, 8.8, kPi * 1.2, kPi * 1.5), L.capHi);
}

void mapCharSet(const Options& o) {
  TilesetWriter t(o, "mapchar");
  auto frame = [](const std::string& n, int view, double ph) {
    return FigureFrame{n, [view, ph](Canvas& c, const Fit& f) { mapChar(c, view, ph, f); }};
  };
  std::vector<FigureAnim> anims;
  // The second idle frame borrows a small part of a step: a phase of about 0.55 raises the body by
  // some 0.6 units and one foot by about 1.
  anims.push_back({"hmap2idle", {frame("hmap2idle_0", 1, 0), frame("hmap2idle_1", 1, kPi / 2 * 0.35)}, every(2, 500)});
  for (auto [name, view] : {std::pair<std::string, int>{"hmap2run", 0}, {"hmap2runbm", 2}, {"hmap2runfm", 1}}) {
    std::vector<FigureFrame> f;
    // Starting at a quarter turn makes the sine run 1, 0, -1, 0: full step, legs together,
    // opposite step, legs together.
    for (int i = 0; i < 4; ++i) f.push_back(frame(name + "_" + std::to_string(i), view, kPi / 2 + kPi * i / 2));
    anims.push_back({name, f, every(4, 110)});
  }
  writeFitted(t, 32, 48, anims);
  t.finish();
}

// --- the brute: enemies and the boss ----------------------------------------------------------

struct BruteLook {
  Color body, bodyHi, belly, limbs, horn, visor, visorHot;
  bool helmet;  // the "ao" kind: a dome helmet and an antenna in place of horns
};

const BruteLook kEnemy{rgb(0x2a8f9a), rgb(0x5cc6cf), rgb(0x9fe0d8), rgb(0x1f6c78), rgb(0xe3e8ef), rgb(0x8ff5ff), rgb(0xffffff), false};
const BruteLook kEnemyAo{rgb(0x4f55c8), rgb(0x8086ea), rgb(0xb6b9f5), rgb(0x3a3f9e), rgb(0xd3d7e8), rgb(0xff6bd9), rgb(0xffd6f6), true};
const BruteLook kBoss{rgb(0x7d2f9e), rgb(0xb067d0), rgb(0xd7a8e8), rgb(0x5c2078), rgb(0xf2c84b), rgb(0x9dff7a), rgb(0xf4ffe0), false};

// The limb angles reuse the player's Pose, but the expression comes from visor and mouth; brute()
// does not read the face number inside b.
struct BrutePose {
  Pose b;
  int visor = 0;  // 0 calm, 1 glowing, 2 crossed out
  bool mouth = false;
};

// Shorter legs under a longer trunk than the player's. Straight legs span 28, so on the default
// floor of 95.5 the hips are at 67.5 and the shoulders at 40.5.
constexpr double kBThigh = 14, kBShin = 14, kBTorso = 27;

void bruteGround(Pose& s, double floor = 95.5) {
  // The same calculation as ground() but with the brute's leg lengths; the player's would set the
  // hips too high. It overwrites hipY too, so offsets go after it.
  auto ankleY = [](double th, double bend) { return std::cos(th) * kBThigh + std::cos(th - bend) * kBShin; };
  s.hipY = floor - std::max(ankleY(s.legF, s.kneeF), ankleY(s.legB, s.kneeB));
}

// Draws in the enemy's own units whatever the final size, since scaling is the pen's job. The
// order is again back to front, and both claws use one helper so that the far one differs just in
// colour and place.
void brute(Pen& p, const BrutePose& bp, const BruteLook& L) {
  const Pose& s = bp.b;
  const Vec hip{s.hipX, s.hipY};
  const Vec up{std::sin(s.lean), -std::cos(s.lean)};
  const Vec shoulder = hip + up * kBTorso;
  const Vec headC = shoulder + up * 5.0 + Vec{1.5, 0};
  const Color limbB = shade(L.limbs, 0.8);
  auto claw = [&](Vec start, double a, double bend, Color c) {
    const Vec elbow = start + dir(a) * 9.5;
    const Vec wrist = elbow + dir(a + bend) * 9;
    p.part(capsulePoly(start, elbow, 3.1), c);
    p.part(capsulePoly(elbow, wrist, 2.9), c);
    const Vec d = dir(a + bend);
    const Vec n{-d.y, d.x};
    // The vector n is d turned a quarter, so k spreads three talons across the wrist, their tips 2
    // units apart and 4 units out. The fist is drawn afterwards and covers their bases.
    for (double k : {-1.0, 0.0, 1.0})
      p.part({wrist + n * (k * 1.8 - 1.0), wrist + d * 4.0 + n * (k * 2.0), wrist + n * (k * 1.8 + 1.0)}, L.horn, 0.6);
    p.part(circlePoly(wrist, 3.4), c);
  };
  claw(shoulder + Vec{-3, 2}, s.armB, s.elbowB, limbB);
  leg(p, hip + Vec{-2.5, 0}, s.legB, s.kneeB, limbB, shade(L.body, 0.6), kInk, kBThigh, kBShin, 3.9);
  // A broad, hunched trunk, wider at the shoulders: a silhouette unlike the player's.
  Poly trunk{{-6.5, 3}, {6.5, 3}, {10, -kBTorso + 7}, {7.5, -kBTorso - 1.5}, {-7.5, -kBTorso - 1.5}, {-10, -kBTorso + 7}};
  p.part(transformed(trunk, {0, 0}, s.lean, hip), L.body);
  p.flat(transformed(roundRectPoly(-3, -kBTorso + 9, 8, 17, 4), {0, 0}, s.lean, hip), L.belly);
  p.flat(transformed(roundRectPoly(-8.3, -kBTorso + 2, 2.8, 12, 1.4), {0, 0}, s.lean, hip), L.bodyHi);
  leg(p, hip + Vec{2.5, 0}, s.legF, s.kneeF, L.limbs, shade(L.body, 0.6), kInk, kBThigh, kBShin, 3.9);
  const double ha = s.lean + s.tilt;
  // Horns, or dome and antenna, go down before the head, which then hides where they join.
  if (L.helmet) {
    p.part(transformed({{-0.8, -6}, {0.8, -6}, {1.8, -14}, {0.2, -14}}, {0, 0}, ha, headC), L.limbs, 0.6);
    // The transform is applied to the ball's centre alone: a circle looks the same at any angle,
    // so its outline needs no turning.
    p.part(circlePoly(transformed({{1, -14}}, {0, 0}, ha, headC)[0], 2.1), L.visor, 0.6);
    p.part(transformed(arcBand({0, -0.5}, 0, 9.8, kPi, 2 * kPi), {0, 0}, ha, headC), L.bodyHi);
  } else {
    for (double side : {-1.0, 1.0}) {
      // Multiplying x by the side mirrors one horn shape to both sides of the head.
      Poly horn{{side * 3.5, -5.5}, {side * 7.5, -5.5}, {side * 9.8, -14.5}, {side * 7.2, -11.5}};
      p.part(transformed(horn, {0, 0}, ha, headC), L.horn);
    }
  }
  p.part(transformed(roundRectPoly(-8, -7, 16, 13.5, 4.5), {0, 0}, ha, headC), L.body);
  Poly visor = roundRectPoly(-1.5, -3.8, 11, 5, 2.4);
  const Color vc = bp.visor == 1 ? L.visorHot : L.visor;
  p.part(transformed(visor, {0, 0}, ha, headC), bp.visor == 2 ? rgb(0x6b7480) : vc, 0.8);
  if (bp.visor == 2) {
    // The centre of the cross follows the tilted head, but its strokes keep their own slant and do
    // not turn with it.
    const Vec e = transformed({{5, -1.3}}, {0, 0}, ha, headC)[0];
    p.line(e + Vec{-1.8, -1.6}, e + Vec{1.8, 1.6}, 1.0, kInk);
    p.line(e + Vec{-1.8, 1.6}, e + Vec{1.8, -1.6}, 1.0, kInk);
  } else {
    p.flat(transformed(roundRectPoly(5.5, -3.1, 2.6, 3.6, 1.1), {0, 0}, ha, headC), kInk);  // the pupil
    // The flare is laid over the finished visor at 0.35 opacity and is larger than it, so the
    // light spills onto the head around it.
    if (bp.visor == 1) p.canvas().fill(p.xf(transformed(ellipsePoly({3.5, -1.3}, 7.5, 5.5), {0, 0}, ha, headC)), withAlpha(L.visor, 0.35));
  }
  if (bp.mouth) {
    Poly m{{0.5, 2.6}, {7.5, 2.3}, {6.8, 5.4}, {1.3, 5.4}};
    p.part(transformed(m, {0, 0}, ha, headC), rgb(0x3a1030), 0.6);
    for (double x : {2.0, 4.2, 6.2}) p.flat(transformed({{x, 2.6}, {x + 1.2, 2.6}, {x + 0.6, 4.0}}, {0, 0}, ha, headC), rgb(0xffffff));
  }
  claw(shoulder + Vec{3, 2}, s.armF, s.elbowF, L.limbs);
}

// A brute's shin angle that keeps its ankle between `back` and `fore` units sideways from the hip.
double bruteShin(double thigh, double shin, double back = -6, double fore = 7) {
  // The same solution as shinWithinReach, with the brute's leg lengths and tighter default limits.
  auto limit = [&](double x) { return std::asin(std::clamp((x - std::sin(thigh) * kBThigh) / kBShin, -1.0, 1.0)); };
  return std::clamp(shin, limit(back), limit(fore));
}

// A lumbering stride: short steps, the claws swinging low at the sides.
BrutePose bruteRun(int f, int n) {
  const double ph = 2 * kPi * f / n;
  BrutePose bp;
  Pose& s = bp.b;
  s.hipX = 15;
  s.lean = 0.08;
  auto legAt = [](double p, double& thigh, double& bend) {
    thigh = 0.38 * std::sin(p);
    // At phase 0 the thigh is upright and the wanted shin is -1.05. The limit of 6 units back
    // gives asin(-6 / 14), about -0.44, so the knee bends by 0.44 and the stride stays short.
    const double shin = bruteShin(thigh, thigh - (0.15 + 0.9 * std::max(0.0, std::cos(p))));
    bend = thigh - shin;
  };
  legAt(ph, s.legF, s.kneeF);
  legAt(ph + kPi, s.legB, s.kneeB);
  s.armF = -0.18 * std::sin(ph) + 0.05; s.elbowF = 0.3;
  s.armB = 0.18 * std::sin(ph) + 0.05; s.elbowB = 0.3;
  bruteGround(s, 95.5 - 1.8 * std::abs(std::sin(ph)));
  return bp;
}

BrutePose bruteIdle(int f) {
  BrutePose bp;
  Pose& s = bp.b;
  s.hipX = 15;
  s.lean = 0.06;
  s.legF = 0.12; s.kneeF = 0.2; s.legB = -0.12; s.kneeB = 0.15;
  s.armF = 0.1 + 0.05 * f; s.elbowF = 0.3; s.armB = 0.05; s.elbowB = 0.3;
  bruteGround(s);
  // Comes after bruteGround(), which sets hipY from scratch.
  s.hipY += f * 0.9;
  return bp;
}

BrutePose bruteAttack(int f) {  // wind-up overhead, the visor flares, a lob up and forward
  // The attack starts from the first idle frame, so whatever is not set below, such as the legs in
  // frames 0 and 1, stays as in idle.
  BrutePose bp = bruteIdle(0);
  Pose& s = bp.b;
  bp.visor = f >= 1 ? 1 : 0;
  bp.mouth = f >= 1;
  if (f == 0) { s.lean = -0.08; s.armF = 3.15; s.elbowF = -0.35; s.armB = 3.45; s.elbowB = -0.3; }
  if (f == 1) { s.lean = -0.03; s.armF = 2.75; s.elbowF = 0.3; s.armB = 3.4; s.elbowB = -0.25; s.hipY -= 1.5; }
  if (f == 2) {
    s.lean = 0.1; s.armF = 2.55; s.elbowF = 0.3; s.armB = -0.2; s.elbowB = 0.3;
    s.legF = 0.3; s.kneeF = 0.4;
    // This is the one attack frame that changes the legs, so it is the one that needs its hips
    // worked out again.
    bruteGround(s);
  }
  return bp;
}

BrutePose bruteDirect(int f) {  // a jab: the elbow drawn back, the forearm level, claws at the player
  BrutePose bp = bruteIdle(0);
  Pose& s = bp.b;
  s.lean = 0.1;
  // The forearm's angle is the sum of the two: -0.5 + 2.0 = 1.5 in the first frame and 1.65 in the
  // last, both close to pi/2, which is level. The claw stays level as the upper arm moves forward.
  s.armF = -0.5 + 0.075 * f; s.elbowF = 2.0;
  s.armB = -0.15 - 0.1 * f; s.elbowB = 0.4;
  s.legF = 0.3; s.kneeF = 0.4; s.legB = -0.22; s.kneeB = 0.2;
  // Keeps the far ankle within 6 units behind the hip. With the thigh at -0.22 the wanted bend of
  // 0.2 shrinks to almost nothing.
  s.kneeB = s.legB - bruteShin(s.legB, s.legB - s.kneeB);
  bp.visor = f == 1 ? 1 : 0;
  bp.mouth = f >= 1;
  bruteGround(s);
  return bp;
}

BrutePose bruteGloat(int f) {  // cheering idle after the player is down
  BrutePose bp = bruteIdle(0);
  Pose& s = bp.b;
  s.armF = 2.85 + 0.15 * f; s.elbowF = 0.35; s.armB = 3.4 - 0.15 * f; s.elbowB = -0.3;
  // Frame 0 has both knees bent and frame 1 has them straight with the floor 2.5 higher, so the
  // pair plays as a small jump.
  s.kneeF = 0.35 * (1 - f); s.kneeB = 0.3 * (1 - f);
  bruteGround(s, 95.5 - 2.5 * f);
  bp.mouth = true;
  return bp;
}

BrutePose bruteDefeat() {
  BrutePose bp = bruteIdle(0);
  bp.visor = 2;
  bp.b.armF = 2.5; bp.b.elbowF = 0.4; bp.b.armB = 3.45; bp.b.elbowB = -0.3;
  bp.b.lean = -0.1;
  return bp;
}

// The enemy's build drawn k times its size (the boss is twice as big), squashed by sx, sy about
// its feet and placed by the fit.
void bruteFrame(Canvas& c, const BrutePose& bp, const BruteLook& L, double k, const Fit& fit, double sx = 1, double sy = 1,
                double alpha = 1, double aura = 0, double flash = 0) {
  // The foot point in the frame's units: 15.5, 100 for an enemy and 31, 200 for the boss, the
  // bottom middle of their 31 by 100 and 62 by 200 frames.
  const Vec foot{15.5 * k, 100 * k};
  // The aura goes straight onto the target before the figure, so it lies behind it and takes no
  // part in the squash, flash or fade.
  if (aura > 0) {
    Pen glow(c);
    fitPen(glow, fit, foot);
    glow.flat(ellipsePoly({15.5 * k, 56 * k}, 14.5 * k, 44 * k), withAlpha(L.visor, 0.22 * aura));
    glow.flat(ellipsePoly({15.5 * k, 56 * k}, 11 * k, 38 * k), withAlpha(L.visorHot, 0.2 * aura));
  }
  // The figure is drawn on a canvas of its own so that flash and fade treat it as one flat
  // picture. Painted directly, the flash would whiten the aura as well.
  Canvas fig(c.width(), c.height(), c.scale());
  // The build's own units (feet at 15.5, 100) to the frame's: squash about the feet, then the
  // size and the fit about the frame's foot point.
  Pen q(fig);
  const double ax = k * fit.k * sx, ay = k * fit.k * sy;
  // The move cancels what scaling does to the feet. For the boss with sx 1.1, sy 0.85 and a
  // neutral fit, the scales are 2.2 and 1.7 and the move is (-3.1, 30), so the build's feet at
  // (15.5, 100) land on (31, 200).
  q.pivot({0, 0}).scale(ax, ay).move({foot.x - 15.5 * ax + fit.shift.x, foot.y - 100 * ay + fit.shift.y});
  brute(q, bp, L);
  // The tint must come before the draw below, while the figure is still alone on its canvas.
  if (flash > 0) fig.tint(rgb(0xffffff), flash);
  c.draw(fig, 0, 0, alpha);
}

void bruteSet(const Options& o, const std::string& tileset, const BruteLook& L, bool ao) {
  TilesetWriter t(o, tileset);
  auto frame = [&L](const std::string& n, const BrutePose& bp, double sx = 1, double sy = 1, double alpha = 1) {
    return FigureFrame{n, [&L, bp, sx, sy, alpha](Canvas& c, const Fit& f) { bruteFrame(c, bp, L, 1, f, sx, sy, alpha); }};
  };
  const std::string run = ao ? "eaorun" : "enemy1run", attack = ao ? "eaoattack" : "enemy1attack1",
                    defeat = ao ? "eaodefeat" : "enemy1defeat";
  std::vector<FigureAnim> anims;
  std::vector<FigureFrame> r;
  for (int i = 0; i < 4; ++i) r.push_back(frame(run + "_" + std::to_string(i), bruteRun(i, 4)));
  anims.push_back({run, r, every(4, 130)});
  anims.push_back({attack, {frame(attack + "_0", bruteAttack(0)), frame(attack + "_1", bruteAttack(1)), frame(attack + "_2", bruteAttack(2))},
                   {180, 180, 260}});
  const BrutePose d = bruteDefeat();
  // One pose sinks to a quarter of its height while widening by a tenth, and fades over the last
  // two frames. The feet stay put, as the squash is about them.
  anims.push_back({defeat,
                   {frame(defeat + "_0", d), frame(defeat + "_1", d, 1.05, 0.7), frame(defeat + "_2", d, 1.08, 0.42, 0.7),
                    frame(defeat + "_3", d, 1.1, 0.25, 0.3)},
                   {90, 110, 150, 300},
                   1});
  // The plain idle and the jab are made for the first kind alone; the "ao" set has neither.
  if (!ao) {
    anims.push_back({"enemy1idle", {frame("enemy1idle_0", bruteIdle(0)), frame("enemy1idle_1", bruteIdle(1))}, every(2, 450)});
    anims.push_back({"eattackdirect",
                     {frame("eattackdirect_0", bruteDirect(0)), frame("eattackdirect_1", bruteDirect(1)),
                      frame("eattackdirect_2", bruteDirect(2))},
                     {160, 200, 240}});
  }
  // Both kinds use this same name without a prefix, unlike their run, attack and defeat.
  anims.push_back({"eidle", {frame("eidle_0", bruteGloat(0)), frame("eidle_1", bruteGloat(1))}, every(2, 260)});
  writeFitted(t, 31, 100, anims);
  t.finish();
}

void bossSet(const Options& o) {
  TilesetWriter t(o, "boss");
  auto frame = [](const std::string& n, const BrutePose& bp, double aura, double flash = 0, double sx = 1, double sy = 1) {
    // The callback copies the pose and the numbers it needs. The size factor of 2 goes with the 62
    // by 200 frame below, twice the enemy's.
    return FigureFrame{n, [=](Canvas& c, const Fit& f) { bruteFrame(c, bp, kBoss, 2, f, sx, sy, 1, aura, flash); }};
  };
  auto walk = [](int f) {
    BrutePose bp = bruteRun(f, 4);
    bp.b.lean = 0.05;
    // The walk is the run with its thigh swing cut to 0.6 of itself, from at most 0.38 to about
    // 0.23.
    bp.b.legF *= 0.6; bp.b.legB *= 0.6;
    bp.b.armF = 0.12 + 0.1 * std::sin(kPi * f / 2); bp.b.armB = 0.05;
    return bp;
  };
  std::vector<FigureFrame> w, rs, rn;
  // The aura alternates between 0.7 and 1.0 from frame to frame, so it pulses as the boss walks;
  // the super run pulses the opposite way.
  for (int i = 0; i < 4; ++i) w.push_back(frame("bossWalkSuper_" + std::to_string(i), walk(i), 0.7 + 0.3 * (i % 2)));
  for (int i = 0; i < 4; ++i) {
    BrutePose bp = bruteRun(i, 4);
    bp.visor = 1;
    bp.mouth = true;
    rs.push_back(frame("bossRunSuper_" + std::to_string(i), bp, 1.0 - 0.3 * (i % 2)));
  }
  // An aura of 0 skips the glow entirely, which sets the normal run apart from the super one.
  for (int i = 0; i < 4; ++i) rn.push_back(frame("bossRunNormal_" + std::to_string(i), bruteRun(i, 4), 0));
  const BrutePose hit = bruteDefeat();
  writeFitted(t, 62, 200,
              {{"bossWalkSuper", w, every(4, 200)},
               {"bossRunSuper", rs, every(4, 90)},
               {"bossRunNormal", rn, every(4, 110)},
               {"bossCollisionAttack",
                {frame("bossCollisionAttack_0", hit, 0, 0.8, 1.1, 0.85), frame("bossCollisionAttack_1", hit, 0, 0, 1.15, 0.8),
                 frame("bossCollisionAttack_2", hit, 0, 0.8, 1.1, 0.85), frame("bossCollisionAttack_3", hit, 0, 0)},
                every(4, 90)}});
  t.finish();
}

}  // namespace

// The wrappers supply the outfit or look that the shared set builders need, while the map
// character and the boss fit the signature as they are. Nothing is drawn until a generator's run
// is called, so the looks passed along must still exist then, as these constants do.
std::vector<Generator> characterGenerators() {
  return {
      {"player", [](const Options& o) { runnerSet(o, "player", "", kPlayer); }},
      {"playerao", [](const Options& o) { runnerSet(o, "playerao", "ao", kPlayerAo); }},
      {"mapchar", mapCharSet},
      {"enemy", [](const Options& o) { bruteSet(o, "enemy", kEnemy, false); }},
      {"enemyao", [](const Options& o) { bruteSet(o, "enemyao", kEnemyAo, true); }},
      {"boss", bossSet},
  };
}

}  // namespace assetgen
