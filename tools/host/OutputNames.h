#pragma once

// The rules phaser-host's outputs are named by: the links on the way to an output (followed as
// the kernel would, but never one another user planted in a sticky folder) and the temporary
// files beside it (hidden, of one short length, unnamed where the file system allows). Main
// thread.

#include "tools/host/CSignalCleanup.h"

#include <sys/stat.h>

#include <string>

namespace PhaserHost
{

// Temporary names are short and of one length, so that an output of any legal name has one.
extern const char kTemporaryPrefix[];

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The kernel's protected_symlinks rule for every link the kernel would follow on the way to
// path, in its folders as well as its last name. Only a refusal is true (with refusal set).
bool HasPlantedLinkOnTheWay(const std::string& path, std::string& refusal);

// The file path names once its symbolic links are followed; it need not exist. False with errno
// set for a loop of links or a link that cannot be read, and with refusal set for a link that
// is not followed.
bool FollowLinks(const std::string& path, std::string& target, struct stat& status, bool& exists,
                 std::string& refusal);

// Ten random letters and digits, for a hidden name.
std::string RandomCharacters();

// A new hidden file in folder, private until its mode is set, registered for removal by a
// signal. -1 with errno set.
int MakeTemporary(int folder, std::string& name, CSignalCleanup::CRegistration*& registration);

// The path that reaches an open file, named or not, for writers that open a path and for linkat.
std::string PathOfDescriptor(int descriptor);

// A new file in folder that has no name yet (O_TMPFILE), private until its mode is set; -1 where
// the file system refuses such files or /proc does not reach it.
int MakeUnnamedTemporary(int folder);

// Gives the unnamed file open as descriptor a hidden name in folder, registered for removal by
// a signal. False with errno set.
bool NameTemporary(int folder, int descriptor, std::string& name,
                   CSignalCleanup::CRegistration*& registration);

// Removes the named temporary file (if any) and its registration.
void RemoveTemporary(int folder, std::string& name, CSignalCleanup::CRegistration*& registration);

} // namespace PhaserHost
