// Where the electron beam of a display is at a moment of virtual time,
// from the timing an adapter's CRT controller is programmed with. The
// status ports of every adapter report retrace from this.
#pragma once

namespace pcsim::video {

struct RasterTiming {
  double dotClockHz = 0;
  int dotsPerLine = 0;    // horizontal total, in dots
  int linesPerFrame = 0;  // vertical total, in scan lines
  int displayDots = 0;    // dots of a line that show picture
  int displayLines = 0;   // scan lines of a frame that show picture
  int hsyncStartDot = 0;
  int hsyncDots = 0;
  int vsyncStartLine = 0;
  int vsyncLines = 0;

  struct Beam {
    int line = 0;
    int dot = 0;
  };

  bool valid() const { return dotClockHz > 0 && dotsPerLine > 0 && linesPerFrame > 0; }
  double frameRateHz() const { return valid() ? dotClockHz / dotsPerLine / linesPerFrame : 0; }
  Beam beamAt(double seconds) const;
  bool inVerticalSync(double seconds) const;
  bool inHorizontalSync(double seconds) const;
  // True while the beam is outside the picture: in horizontal or vertical
  // blanking (bit 0 of the colour adapters' status ports).
  bool blanking(double seconds) const;
};

}  // namespace pcsim::video
