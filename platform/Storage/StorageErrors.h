#pragma once
#include <QString>
#include <cstdint>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

// Result codes of storage failures, as the callers and the reports test them:
// one code means one kind of failure, and the numbers never change.
namespace HResults {
constexpr qint32 Make(std::uint32_t v) { return static_cast<qint32>(v); }
inline constexpr qint32 Fail = Make(0x80004005);
inline constexpr qint32 FileNotFound = Make(0x80070002);
inline constexpr qint32 PathNotFound = Make(0x80070003);
inline constexpr qint32 AccessDenied = Make(0x80070005);
inline constexpr qint32 SharingViolation = Make(0x80070020);
inline constexpr qint32 LockViolation = Make(0x80070021);
inline constexpr qint32 DiskFull = Make(0x80070027);
inline constexpr qint32 InvalidArgument = Make(0x80070057);
inline constexpr qint32 InvalidName = Make(0x8007007B);
inline constexpr qint32 AlreadyExists = Make(0x800700B7);
inline constexpr qint32 FileNameTooLong = Make(0x800700CE);
inline constexpr qint32 NotADirectory = Make(0x8007010B);
inline constexpr qint32 CloudProviderNotRunning = Make(0x8007016A);
inline constexpr qint32 MappedSectionOpen = Make(0x800704C8);
inline constexpr qint32 DeviceError = Make(0x8007045D);
inline constexpr qint32 PropertyNotSupported = Make(0x88982F41);
} // namespace HResults

BRIGHTMERE_EXCEPTION(DirectoryNotFoundException, IOException)

// The failure of a system call on `path`, typed and coded by its errno:
// FileNotFoundException, DirectoryNotFoundException, UnauthorizedAccessException
// or IOException, with the matching code of HResults.
[[noreturn]] void ThrowErrno(int error, const QString& action, const QString& path);

// The code ThrowErrno gives an errno.
qint32 HResultFromErrno(int error);

} // namespace Quorvel::BrightmereApp::Platform::Storage
