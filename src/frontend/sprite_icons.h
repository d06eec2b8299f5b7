#pragma once
// The icon vocabulary of the generated art. Every icon draws inside a square
// box centred on (cx, cy) of side s, so one style serves every sprite.
#include "frontend/painter.h"

namespace frontend::icons {

// A flat shape with a darker lip underneath, the base of buttons and badges.
void Badge(Painter& p, float x0, float y0, float x1, float y1, float radius, Rgba8 base);
void Disc(Painter& p, float cx, float cy, float r, Rgba8 base);

void Flame(Painter& p, float cx, float cy, float s, Rgba8 outer, Rgba8 inner);
void Bottle(Painter& p, float cx, float cy, float s, Rgba8 body, Rgba8 glow);
void Lock(Painter& p, float cx, float cy, float s, Rgba8 c);
void Coin(Painter& p, float cx, float cy, float s);
void Banknote(Painter& p, float cx, float cy, float s);
void AdScreen(Painter& p, float cx, float cy, float s);
void CheckeredFlag(Painter& p, float cx, float cy, float s);
void CheckerDisc(Painter& p, float cx, float cy, float r);
void CheckMark(Painter& p, float cx, float cy, float s, Rgba8 c);
void Cross(Painter& p, float cx, float cy, float s, Rgba8 c);
void Speaker(Painter& p, float cx, float cy, float s, Rgba8 c, bool on);
void Snowflake(Painter& p, float cx, float cy, float s, Rgba8 c);
void Star(Painter& p, float cx, float cy, float s, Rgba8 c);
void Crown(Painter& p, float cx, float cy, float s, Rgba8 c);
void Mask(Painter& p, float cx, float cy, float s);
void Key(Painter& p, float cx, float cy, float s, Rgba8 c);
void Chest(Painter& p, float cx, float cy, float s);
void Gift(Painter& p, float cx, float cy, float s);
void Hand(Painter& p, float cx, float cy, float s);
void Pedal(Painter& p, float cx, float cy, float s, Rgba8 c, bool wide);
void Wheel(Painter& p, float cx, float cy, float r, Rgba8 tyre, Rgba8 hub);

// An H-pattern gear gate of `gears` slots (odd gears up, even down, neutral
// across the middle) filling the image; `special` gives it a gold trim.
void GearGate(Painter& p, float w, float h, int gears, bool special);

// A car seen from the side, nose to the right, in box (x0, y0)-(x1, y1).
// `shape` in [0, 1) varies the proportions (low sports car to tall body).
// The panels are `body` itself, unshaded, so the picture's main colour is the
// paint a model of the same car is given.
void CarSide(Painter& p, float x0, float y0, float x1, float y1, Rgba8 body, float shape,
             bool siren);
// A car seen from the front, for round icons; its panels `body`, as CarSide's.
void CarFront(Painter& p, float cx, float cy, float s, Rgba8 body);
// A landscape picture filling the image: sky, hills, road; `winter` adds snow.
void Landscape(Painter& p, float w, float h, Rgba8 skyTop, Rgba8 skyBottom, Rgba8 hills,
               bool winter);

}  // namespace frontend::icons
