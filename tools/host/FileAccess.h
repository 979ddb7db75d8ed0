#pragma once

// How phaser-host opens the files it is given: nothing is read before its type is known, and no
// open can block (a FIFO or a device is refused instead of waited on). Main thread.

#include <sys/types.h>

#include <string>

namespace PhaserHost
{

// strerror's text with a lower-case first letter, to sit inside a message.
std::string SystemText(int code);
// Why access to path was denied, naming the folder at fault: the first on the way that cannot
// be entered, or (writing) the folder a file cannot be made in.
std::string DeniedText(const std::string& path, bool writing);

// Opens path for reading when it is a regular file: opened without blocking, its type taken from
// the open descriptor, then switched back to blocking reads. False with "cannot read PATH: ..."
// in error (no such file, it is a folder, it is a FIFO, ...); the descriptor is the caller's.
bool OpenRegularFile(const std::string& path, int& descriptor, std::string& error);

// Why a file of this type is no regular file: "it is a folder", "it is a FIFO (named pipe)", ...
std::string FileTypeText(mode_t mode);

// The process's file-creation mask, read without changing it (the mask is process-wide, and
// setting it to read it would change it under other threads for a moment).
mode_t GetFileCreationMask();
// Records the mask for systems without /proc. Only while the process has one thread: at the
// start of main.
void RecordFileCreationMask();

// The descriptors the process was started with (a lock that flock(1) holds on the output, a
// redirection the tool never reads): recorded at the start of main, before the run opens any.
// They are the starter's, not files the run reads.
void RecordInheritedDescriptors();
// Whether descriptor is one of them, still open on the same file.
bool IsInheritedDescriptor(int descriptor, dev_t device, ino_t inode);
// Why a file may not be replaced as an output, where it is one the process was started with:
// standard input, output or error, or another descriptor writing to it. Empty where it is none.
std::string StartersFileText(dev_t device, ino_t inode);
// The same for a file that is the pipe standard error goes through while the run captures it
// (named as /dev/stderr): the file it stands for is the one the tool was started with.
std::string CapturedStandardErrorText(dev_t device, ino_t inode);

} // namespace PhaserHost
