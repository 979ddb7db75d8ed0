#pragma once

// Standard error for the whole run: the libraries the tool and the plug-in load (fontconfig,
// the X libraries, the decoders, a bundle's own) write there on their own, in text the user's
// terminal would take as it is. Descriptor 2 is a pipe; a thread writes each line to standard
// error as it was, escaped and after the tool's prefix ("phaser-host: "). A line already in the
// tool's form (the prefix and nothing that needs escaping: the tool's and the plug-in's own
// messages) is written as it is. A line is cut at kMaxLineBytes; after kMaxLines lines (each
// shown once) one note says that the rest are kept back.

#include <stddef.h>

namespace PhaserHost
{

const size_t kMaxLineBytes = 1000;
const size_t kMaxLines = 40;

// Puts the pipe in place and starts the thread; without a pipe or a thread, standard error
// stays as it is. Main thread, once, at the start, while nothing else writes there.
void CaptureStandardError();

// Whether descriptor 2 is the pipe now.
bool IsStandardErrorCaptured();

// Standard error as the tool was started with it (STDERR_FILENO when nothing is captured).
int OriginalStandardError();

// Everything written to descriptor 2 so far is on standard error when this returns.
void SettleStandardError();

// Writes bytes to standard error itself after everything written to descriptor 2 before them:
// for what must reach the terminal at once, as it is (a progress line). lineOpen: they leave a
// line open on the terminal, which a line that comes next ends first (CSignalCleanup's).
void WriteStandardErrorDirectly(const char* bytes, size_t size, bool lineOpen);

// Ends the line left open, where nothing has ended it yet.
void EndOpenLine();

// Forwards what is left, gives descriptor 2 back its own file and ends the thread; a line
// written later goes there as it is. Called on every way out of the run; more calls do nothing.
void EndStandardErrorCapture();

} // namespace PhaserHost
