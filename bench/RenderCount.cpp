// A case of the render bench rendered a fixed number of calls, for an instruction counter: the
// counts are exact where times on a shared machine are not. Only RenderOneCall is the plug-in's
// work (the host's change before a ramp's block is not):
//
//   valgrind --tool=callgrind --toggle-collect='RenderOneCall*'
//       orvex_render_count STAGES BLOCK MONO PARAM [CALLS [BASE]]   (one line)
//
// PARAM as in the bench (0 Gain, 1 Dry, 2 Wet, 3 Feedback, 4 Stages, 5 Depth, 6 Rate, 8 Phase,
// 9 all of them, 10 none, 11 none at half a stage more); CALLS (default 256) after 64 calls that
// are not counted; BASE the settings the case starts from, a name of BaseSettings (bench, the
// default; defaults; still). The total divided by CALLS is the figure of one call; a ramp's is
// compared with the steady call (PARAM 10) of the same stages, block, channels and base.

#include "bench/HostRenderCases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace RenderBench;

__attribute__((noinline)) void RenderOneCall(CHostRenderer& renderer, int length)
{
    renderer.Render(length);
}

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 7)
    {
        fprintf(stderr, "usage: %s STAGES BLOCK MONO PARAM [CALLS [BASE]]\n", argv[0]);
        return 1;
    }
    const int stages = atoi(argv[1]);
    const int length = atoi(argv[2]);
    const bool mono = atoi(argv[3]) != 0;
    const int moved = atoi(argv[4]);
    const int calls = argc > 5 ? atoi(argv[5]) : 256;
    int base = argc > 6 ? -1 : 0;
    for (int i = 0; i < BaseCount && base < 0; ++i)
    {
        base = strcmp(argv[6], BaseSettings[i].name) == 0 ? i : -1;
    }
    if (base < 0)
    {
        fprintf(stderr, "%s: no base settings named %s\n", argv[0], argv[6]);
        return 1;
    }
    if (stages < 0 || stages > 32 || length < 1 || length > CHostRenderer::NoiseLength ||
        CHostRenderer::NoiseLength % length != 0 || moved < 0 || moved > HalfStageMore || calls < 1)
    {
        fprintf(stderr, "%s: a value out of range (BLOCK divides %d)\n", argv[0],
                CHostRenderer::NoiseLength);
        return 1;
    }
    CHostRenderer renderer(CaseStages(stages, moved), mono, base);
    CHostRamp ramp(renderer, stages, moved, base);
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
