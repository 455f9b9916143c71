#pragma once
#include <QString>
#include <cstdint>

namespace Quorvel::BrightmereApp::Platform::Storage {

// What tells one state of a file from another without reading it: the file
// itself (device and inode, new with every atomic replacement), its size and
// the times of its last change. A missing file has the empty stamp.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = -1;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;

    bool IsEmpty() const { return Size < 0; }
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path`; the empty one for anything else.
FileStamp StampOf(const QString& path);

} // namespace Quorvel::BrightmereApp::Platform::Storage
