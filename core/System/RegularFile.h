#pragma once

#include <cstdio>

namespace Orvex::System
{

// Opens a file named by outside input (a skin, a picture, a document) for reading, only when it
// is a regular file. A FIFO, a device, a socket or a folder is refused before anything is read,
// and the open itself never waits (a FIFO without a writer would block for ever). The caller owns
// the stream and closes it with fclose. The file is noted in the process's record of files read
// (OrvexNoteFileRead). Any thread.
FILE* OpenRegularFileForReading(const char* path);

// The same as a descriptor opened for reading (blocking reads, closed on exec), or -1. The caller
// closes it.
int OpenRegularFileDescriptor(const char* path);

} // namespace Orvex::System
