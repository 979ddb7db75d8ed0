// A case of the render bench rendered a fixed number of calls, for an instruction counter: the
// counts are exact where times on a shared machine are not. Only RenderOneCall is the plug-in's
// work (the host's change before a ramp's block is not):
//
//   valgrind --tool=callgrind --toggle-collect='RenderOneCall*'
//       orvex_render_count STAGES BLOCK MONO PARAM [CALLS]   (one line)
//
// PARAM as in the bench (0 Gain, 1 Dry, 2 Wet, 3 Feedback, 4 Stages, 5 Depth, 6 Rate, 8 Phase,
// 9 all of them, 10 none, 11 none at half a stage more); CALLS (default 256) after 64 calls that
// are not counted. The total divided by CALLS is the figure of one call.

#include "bench/HostRenderCases.h"

#include <cstdio>
#include <cstdlib>

using namespace RenderBench;

__attribute__((noinline)) void RenderOneCall(CHostRenderer& renderer, int length)
{
    renderer.Render(length);
}

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6)
    {
        fprintf(stderr, "usage: %s STAGES BLOCK MONO PARAM [CALLS]\n", argv[0]);
        return 1;
    }
    const int stages = atoi(argv[1]);
    const int length = atoi(argv[2]);
    const bool mono = atoi(argv[3]) != 0;
    const int moved = atoi(argv[4]);
    const int calls = argc > 5 ? atoi(argv[5]) : 256;
    if (stages < 0 || stages > 32 || length < 1 || length > CHostRenderer::NoiseLength ||
        CHostRenderer::NoiseLength % length != 0 || moved < 0 || moved > HalfStageMore || calls < 1)
    {
        fprintf(stderr, "%s: a value out of range (BLOCK divides %d)\n", argv[0],
                CHostRenderer::NoiseLength);
        return 1;
    }
    CHostRenderer renderer(CaseStages(stages, moved), mono);
    CHostRamp ramp(renderer, stages, moved);
    for (int call = 0; call < 64 + calls; ++call)
    {
        ramp.Change();
        if (call < 64)
        {
            renderer.Render(length);
        }
        else
        {
            RenderOneCall(renderer, length);
        }
    }
    printf("%d calls of %d samples counted\n", calls, length);
    return 0;
}
