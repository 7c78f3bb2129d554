#pragma once

// SDL wakes its own wait for events by sending the window an event through
// a second connection to the X display. Where the window is destroyed
// through the first connection before the server has taken such an event
// (a key that ends the program, read during the wait), the server answers
// the second connection with BadWindow, and Xlib's default handler makes
// that an exit with status 1 as the window closes. This puts a handler in
// front that lets that one error go and hands every other to the handler it
// replaces (Xlib's own). It is called before SDL starts: SDL puts back the
// handler it found as it closes the display, when that error is read, so
// that handler must be this one. Nothing where Xlib is not installed.
void ignoreLateWakeupErrors();
