#pragma once
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Exceptions {

// A copy failed because the file's storage provider could not deliver it (a
// network or cloud mount that went away, a file that vanished meanwhile).
class CloudFileProviderException : public Platform::Exception {
public:
    CloudFileProviderException() = default;
    explicit CloudFileProviderException(QString message) : Exception(std::move(message)) {}
    CloudFileProviderException(QString message, std::exception_ptr inner)
        : Exception(std::move(message), std::move(inner)) {}
    QString TypeName() const override { return QStringLiteral("CloudFileProviderException"); }
};

} // namespace Quorvel::BrightmereApp::Core::Exceptions
