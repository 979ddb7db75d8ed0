/*
 * Redraws one percentage line in place, at most once per 100 ms; shown records that the line is
 * open, so that either Finish or the destructor ends it.
 */
#include "tools/host/CProgress.h"

#include "tools/host/ErrorLines.h"

#include <stdio.h>
#include <unistd.h>

namespace PhaserHost
{

CProgress::CProgress() : start(std::chrono::steady_clock::now()), last(start), shown(false)
{
    terminal = isatty(OriginalStandardError()) != 0;
}

CProgress::~CProgress()
{
    if (shown)
    {
        EndOpenLine();
    }
}

void CProgress::Start()
{
    start = std::chrono::steady_clock::now();
    last = start;
}

void CProgress::Update(long long done, long long total)
{
    // A total of zero would divide by zero below.
    if (!terminal || total <= 0)
    {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - start < std::chrono::seconds(1) || now - last < std::chrono::milliseconds(100))
    {
        return;
    }
    last = now;
    shown = true;
    // Straight to the terminal: a progress line is no line of a library's.
    char text[64];
    // Multiplied before the integer division: 1 of 3 gives 33, where dividing first would give 0.
    const int size =
        snprintf(text, sizeof text, "\rphaser-host: rendering %3d%%", int(done * 100 / total));
    WriteStandardErrorDirectly(text, size_t(size), true);
}

void CProgress::Finish()
{
    if (shown)
    {
        const char text[] = "\rphaser-host: rendering 100%\n";
        WriteStandardErrorDirectly(text, sizeof text - 1, false);
        // The line has ended, so the destructor must not end it again.
        shown = false;
    }
}

} // namespace PhaserHost
