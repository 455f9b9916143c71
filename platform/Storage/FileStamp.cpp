/*
 * Turns one stat call into a comparable stamp of a regular file.
 */
#include "platform/Storage/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace Quorvel::BrightmereApp::Platform::Storage {

FileStamp StampOf(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a file gets its target's stamp.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size), ns(st.st_mtim),
            ns(st.st_ctim)};
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
