#pragma once
#include <QByteArray>
#include <QString>

#include "platform/Storage/FileDescriptor.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

// Replaces (or creates) the file at `path` with `bytes`: they go to a temporary
// file in the same folder, which is flushed to disk and then renamed over the
// file, so readers see the old or the new content and a failure leaves the old
// file as it was. An existing file keeps its permissions. Blocking; throws the
// failures of ThrowErrno.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Creates an empty temporary file in `folder` ("." + a random name + ".tmp")
// and returns its path and open descriptor (closed on exec). The file itself
// stays: whoever made it renames or removes it.
struct TemporaryFile {
    QString path;
    FileDescriptor fd;
};
TemporaryFile CreateTemporaryFileIn(const QString& folder);

// Writes all of `data` to `fd`, or throws (ThrowErrno) naming `path`.
void WriteAll(int fd, const char* data, qint64 size, const QString& path);

} // namespace Quorvel::BrightmereApp::Platform::Storage
