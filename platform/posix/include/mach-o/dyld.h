#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    // Copies the path of the main executable, with its terminator, into buf. When *bufsize is too
    // small (0 asks for the length only) it answers -1 and sets *bufsize to the size needed,
    // terminator included; otherwise 0. A path that cannot be learnt gives -1 with *bufsize 0.
    int _NSGetExecutablePath(char* buf, uint32_t* bufsize);

#ifdef __cplusplus
}
#endif
