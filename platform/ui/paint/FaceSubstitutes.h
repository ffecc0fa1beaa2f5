#pragma once

// Layouts name faces that Linux desktops rarely have. This maps each to the installed faces
// nearest to it, best first, so text keeps roughly the widths and line height it was laid out
// for: "MS Sans Serif" to DejaVu Sans Condensed (the height of "0" at 11 px stays 13, and
// captions keep their stored widths within a few pixels, where plain DejaVu Sans runs up to
// 15% wider and overlaps its neighbours), and the hand-lettered "Short Hand" to the
// calligraphic Z003. Safe to call more than once.
void installFaceSubstitutes();
