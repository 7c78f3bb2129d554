#pragma once
// The rule the kernel applies when fs.protected_symlinks is on, checked by
// pbond itself whatever the kernel's setting: in a sticky folder anyone may
// write to (/tmp, a shared drop folder), a symbolic link is followed only
// when it belongs to this user or to the folder's owner. Otherwise another
// user could plant a link there that makes pbond write over, or read, a
// file of the user's choosing.

#include <sys/types.h>

// 0 when `path` and every link it leads through may be followed (or it is no
// link); otherwise untrustedLink with the first refused link's owner in
// `owner`, or ELOOP for a chain of links without end.
int sharedFolderLinkRefusal(const char* path, uid_t& owner);
