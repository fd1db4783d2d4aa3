// Free space and the kind of drive a path lives on, from statvfs and the mount table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// Drive kinds by the numbers the file tools test (GetDriveKind: 2 removable, 3 fixed, 4 network ...).
enum DriveKind : int {
    kDriveUnknown = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveNetwork = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fsType;
};

// Bytes available to the user on the file system of the path (or of its nearest existing folder).
std::optional<std::uint64_t> freeBytes(const std::string& path);
// Answers freeBytes in place of the file system (tests fake small removable disks). Returns the previous.
using FreeBytesHook = std::optional<std::uint64_t> (*)(const std::string& path);
FreeBytesHook setFreeBytesHook(FreeBytesHook hook) noexcept;

// The mount that holds the path (its nearest existing ancestor, symbolic links resolved).
// mountsFile is the mount table to read (/proc/self/mounts).
std::optional<MountEntry> mountOf(const std::string& path, const std::string& mountsFile = "/proc/self/mounts");

// The kind of a mount: tmpfs/ramfs RAM disk, iso9660/udf or /dev/sr* CD-ROM, network file
// systems, removable block devices (their "removable" flag in /sys), other block devices fixed.
int classifyMount(const MountEntry& mount);

// What tells the file system of a mount from another mounted at the same place (a disk swapped for
// another): its UUID (/dev/disk/by-uuid), else the system's file-system id with its size and type
// and the device; "" when nothing of it can be read. Never holds a tab or a line break.
std::string fileSystemIdentity(const MountEntry& mount);

// kDriveUnknown when the path is empty or its mount cannot be found.
int driveKind(const std::string& path, const std::string& mountsFile = "/proc/self/mounts");

}  // namespace shell
