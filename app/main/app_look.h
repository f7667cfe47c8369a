#pragma once

class QApplication;

// The application's look, set once on the application before its first window: the
// application font (Noto Sans CJK KR at 13 logical pixels, whatever the system's text scale),
// the same style and light palette on every system, the keyboard's focus as the theme's ring
// around a button (FocusRing), and the application's own scroll bars
// (thin, without arrows, in the theme's grey) in place of the system's, and the toolkit's
// palette (the barrier behind every dialog) from the theme. The gallery sets it
// up the same way, so that its pictures are what the listener sees.
void setUpAppLook(QApplication &app);
