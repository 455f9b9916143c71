#pragma once
#include <QByteArray>
#include <QDateTime>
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

// A temporary file this process owns until it lets it go: one still owned is
// removed when the process ends on its own (as a cancelled run does, in the
// middle of a download), so only a killed process leaves one for the sweep.
void RemoveAtExit(const QString& path);
void LetGoAtExit(const QString& path);

// Whether `name` is one of the temporary files CreateTemporaryFileIn makes.
bool IsTemporaryFileName(const QString& name);

// Removes the temporary files of ours last changed before `olderThan` from
// `folder` and the folders in it: what a process killed between writing and
// renaming left behind. Gives how many went.
int SweepTemporaryFiles(const QString& folder, const QDateTime& olderThan);

// Copies the open file `from` (read from where it stands) into a new temporary
// file of `folder`, flushed and closed, in the kernel where the file systems
// allow it: nothing is held in memory whole. Gives the temporary file's path;
// on failure nothing is left behind. `source` names the file in failures.
QString CopyToTemporaryFileIn(int from, const QString& source, const QString& folder);

// Replaces (or creates) `destination` with a copy of `source`, as
// WriteFileAtomically replaces it with bytes.
void CopyFileAtomically(const QString& source, const QString& destination);

// Writes all of `data` to `fd`, or throws (ThrowErrno) naming `path`.
void WriteAll(int fd, const char* data, qint64 size, const QString& path);

} // namespace Quorvel::BrightmereApp::Platform::Storage
