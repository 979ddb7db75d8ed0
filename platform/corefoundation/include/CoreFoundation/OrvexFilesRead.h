#pragma once
// Stand-in extension: the record of the files the process has opened for reading (skins,
// pictures, documents, presets, settings), kept process-wide so that the host and every bundle
// it loads note into one record. A host that writes files asks it which files it must never
// replace. Files are known by device and inode, so every name of a file is covered. Any thread.

#include <stddef.h>
#include <sys/types.h>

extern "C"
{
    typedef struct OrvexFileIdentity
    {
        dev_t device;
        ino_t inode;
    } OrvexFileIdentity;

    // Notes the file behind an open descriptor (a regular file; anything else is ignored).
    void OrvexNoteFileRead(int descriptor);
    // Notes the file a path names (a regular file, links followed), for a file a library read
    // by itself.
    void OrvexNoteFileReadAt(const char* path);
    // Copies up to capacity identities, oldest first, and returns how many the record holds.
    // The record keeps each file once and at most a bounded number of files: *complete is false
    // once a file could not be noted, and then the record is not the whole truth.
    size_t OrvexCopyFilesRead(OrvexFileIdentity* identities, size_t capacity, bool* complete);
}
