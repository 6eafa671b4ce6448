// Draws the demo picture: a small ray-traced scene (three shiny spheres over
// a chequered floor under an evening sky), 640x480 RGB, written as PNG.
// It is made by the build so that the repository carries no picture of
// unclear origin, and it is rich in smooth gradients and hard edges, which
// is what colour reduction and run-length coding are judged on.
//
//   demo_image OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

#include "files/output_file.h"
#include "format/png.h"

namespace {

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec operator*(Vec o) const { return {x * o.x, y * o.y, z * o.z}; }
  double dot(Vec o) const { return x * o.x + y * o.y + z * o.z; }
  Vec unit() const { return *this * (1.0 / std::sqrt(dot(*this))); }
};

struct Sphere {
  Vec centre;
  double radius;
  Vec colour;
};

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int MaxBounces = 3;

const Sphere Spheres[] = {
    {{-1.6, 1.0, 6.0}, 1.0, {0.95, 0.25, 0.2}},
    {{0.6, 1.3, 7.5}, 1.3, {0.2, 0.55, 0.95}},
    {{2.4, 0.7, 5.2}, 0.7, {0.95, 0.8, 0.2}},
};
const Vec Light = Vec{-0.6, 0.8, -0.4}.unit();

std::optional<double> hitSphere(const Sphere& s, Vec origin, Vec dir) {
  Vec oc = origin - s.centre;
  double b = oc.dot(dir);
  double c = oc.dot(oc) - s.radius * s.radius;
  double disc = b * b - c;
  if (disc < 0) return std::nullopt;
  double t = -b - std::sqrt(disc);
  if (t < 1e-6) return std::nullopt;
  return t;
}

Vec sky(Vec dir) {
  double t = std::clamp(dir.y * 1.6 + 0.15, 0.0, 1.0);
  Vec horizon{1.0, 0.55, 0.3}, zenith{0.12, 0.1, 0.35};
  Vec c = horizon * (1 - t) + zenith * t;
  double sun = std::pow(std::max(0.0, dir.dot(Light)), 400.0);
  return c + Vec{1.0, 0.9, 0.6} * sun;
}

bool inShadow(Vec point) {
  for (const Sphere& s : Spheres)
    if (hitSphere(s, point, Light)) return true;
  return false;
}

Vec trace(Vec origin, Vec dir, int depth) {
  double nearest = 1e30;
  const Sphere* hit = nullptr;
  for (const Sphere& s : Spheres) {
    if (auto t = hitSphere(s, origin, dir); t && *t < nearest) {
      nearest = *t;
      hit = &s;
    }
  }
  double floorT = dir.y < 0 ? -origin.y / dir.y : 1e30;
  if (!hit && floorT >= 1e30) return sky(dir);

  Vec point, normal, colour;
  double shine;
  if (hit && nearest < floorT) {
    point = origin + dir * nearest;
    normal = (point - hit->centre).unit();
    colour = hit->colour;
    shine = 0.35;
  } else {
    point = origin + dir * floorT;
    normal = {0, 1, 0};
    bool dark = (static_cast<int>(std::floor(point.x)) + static_cast<int>(std::floor(point.z))) & 1;
    colour = dark ? Vec{0.15, 0.12, 0.2} : Vec{0.9, 0.85, 0.8};
    double fog = std::exp(-floorT * 0.04);
    colour = colour * fog + Vec{1.0, 0.55, 0.3} * (1 - fog);
    shine = 0.2;
  }
  Vec lifted = point + normal * 1e-4;
  double diffuse = inShadow(lifted) ? 0.0 : std::max(0.0, normal.dot(Light));
  Vec lit = colour * (0.25 + 0.75 * diffuse);
  Vec reflected = dir - normal * (2 * dir.dot(normal));
  double highlight = diffuse > 0 ? std::pow(std::max(0.0, reflected.dot(Light)), 60.0) : 0.0;
  lit = lit + Vec{1, 1, 1} * highlight;
  if (depth < MaxBounces) lit = lit * (1 - shine) + trace(lifted, reflected, depth + 1) * shine;
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_image OUT.png\n");
    return 2;
  }
  showpic::format::RgbImage image(Width, Height);
  const Vec eye{0, 1.4, 0};
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      Vec dir = Vec{(x - Width / 2.0) / Height, -(y - Height / 2.0) / Height + 0.05, 1.1}.unit();
      Vec c = trace(eye, dir, 0);
      image.at(x, y) = {static_cast<uint8_t>(std::clamp(c.x, 0.0, 1.0) * 255 + 0.5),
                        static_cast<uint8_t>(std::clamp(c.y, 0.0, 1.0) * 255 + 0.5),
                        static_cast<uint8_t>(std::clamp(c.z, 0.0, 1.0) * 255 + 0.5)};
    }
  }
  try {
    showpic::files::writeFileAtomically(argv[1], showpic::format::encodeRgbPng(image), true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo_image: %s\n", e.what());
    return 1;
  }
  return 0;
}
