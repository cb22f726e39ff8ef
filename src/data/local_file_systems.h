#pragma once

// Which file systems the kernel alone writes, so that inotify sees every change of their
// files: those of this machine's disks and memory. A network file system (NFS, SMB/CIFS), a
// FUSE mount, an overlay over another file system, or anything another machine or a
// user-space server can change behind the kernel's back is none of them.

#include <cstdint>

namespace vantorcl
{

// Whether `type`, a file system's type as fstatfs gives it (f_type), is one of the local
// file systems named in local_file_systems.cpp.
bool IsLocalFileSystem(std::uint32_t type);

} // namespace vantorcl
