#pragma once

// Shows the progress of a long render on a terminal: only once the render has taken a second.
// A render that stops short (an error, a signal) ends the line without claiming 100 %, so that
// what is printed next starts a line of its own. Main thread.

#include <chrono>

namespace PhaserHost
{

class CProgress
{
public:
    CProgress();
    ~CProgress();
    // The render itself starts: only its time counts.
    void Start();
    void Update(long long done, long long total);
    // The whole file is rendered and written.
    void Finish();

private:
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last;
    bool terminal;
    bool shown;
};

} // namespace PhaserHost
