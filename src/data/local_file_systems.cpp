#include "data/local_file_systems.h"

#include <algorithm>
#include <iterator>

namespace vantorcl
{

namespace
{

// The magic numbers of <linux/magic.h> (and of the drivers that keep theirs to themselves),
// written out so that the list builds on any system.
struct LocalFileSystem
{
    std::uint32_t type;
    const char* name;
};

constexpr LocalFileSystem kLocalFileSystems[] = {
    {0x0000EF53, "ext2, ext3, ext4"},
    {0x58465342, "XFS"},
    {0x9123683E, "Btrfs"},
    {0xF2F52010, "F2FS"},
    {0x01021994, "tmpfs"},
    {0x858458F6, "ramfs"},
    {0x00004D44, "vfat, msdos (FAT)"},
    {0x2011BAB0, "exFAT"},
    {0x5346544E, "NTFS (the kernel's ntfs3; ntfs-3g is FUSE)"},
    {0x3153464A, "JFS"},
    {0x52654973, "ReiserFS"},
    {0x0000482B, "HFS+"},
};

} // namespace

bool IsLocalFileSystem(std::uint32_t type)
{
    return std::any_of(std::begin(kLocalFileSystems), std::end(kLocalFileSystems),
                       [type](const LocalFileSystem& local) { return local.type == type; });
}

} // namespace vantorcl
