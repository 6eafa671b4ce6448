// The eye model: how a person sees the pixels of a screen. A 4:3 monitor of
// these PCs (a 14-inch tube, a picture some 27 cm wide) seen from about
// 63 cm spans 24 degrees across and 18 down. The eye's blur is the main lobe
// of S-CIELAB's luminance filter, exp(-r^2 / 0.05deg^2): a Gaussian of sigma
// 0.035 degrees. A VGA's 320x200 pixels (13 a degree) are then partly
// resolved and dither patterns show; 640x480 ones (27 a degree) mostly merge.
// The dithering of two-colour pictures places dots by it, and the quality
// benchmark measures every picture through it.
#pragma once

namespace showpic::make {

constexpr double ScreenDegreesAcross = 24, ScreenDegreesDown = 18;
constexpr double EyeSigmaDegrees = 0.035;

// How far the eye's blur reaches, in pixel widths across and in rows down
// (the two differ where the pixels are not square).
struct EyeBlur {
  double across = 1, down = 1;
};

// The blur of the eye looking at a screen of `width` x `height` pixels that
// fills the monitor.
constexpr EyeBlur eyeBlurOfScreen(int width, int height) {
  return {EyeSigmaDegrees * width / ScreenDegreesAcross, EyeSigmaDegrees * height / ScreenDegreesDown};
}

}  // namespace showpic::make
