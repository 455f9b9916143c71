/*
 * Fills in default messages for the argument failures and converts caught failures of other kinds,
 * so that callers can read every failure through Exception.
 */
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform {

// what_ is converted from the member message_, since the parameter is already moved from; message_
// must therefore stay declared first.
Exception::Exception(QString message, std::exception_ptr inner, qint32 code)
    : message_(std::move(message)), what_(message_.toStdString()), inner_(std::move(inner)), code_(code) {}

ArgumentException::ArgumentException(QString message, QString paramName, std::exception_ptr inner)
    : Exception(message.isEmpty() ? QStringLiteral("Value does not fall within the expected range.") : message,
                std::move(inner)),
      paramName_(std::move(paramName)) {}

// paramName is copied, not moved, because the message argument reads it too and argument order is
// unspecified. "uri" with no message gives "Value cannot be null. (Parameter 'uri')".
ArgumentNullException::ArgumentNullException(QString paramName, QString message)
    : ArgumentException(message.isEmpty() ? QStringLiteral("Value cannot be null. (Parameter '%1')").arg(paramName)
                                          : message,
                        paramName) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(QString paramName, QString message)
    : ArgumentException(
          message.isEmpty()
              ? QStringLiteral("Specified argument was out of the range of valid values. (Parameter '%1')")
                    .arg(paramName)
              : message,
          paramName) {}

namespace {
class ForeignException : public Exception {
public:
    using Exception::Exception;
    QString TypeName() const override { return QStringLiteral("std::exception"); }
};
} // namespace

std::shared_ptr<const Exception> ToException(std::exception_ptr error) {
    if (!error) return nullptr;
    try {
        // Exception derives from std::exception, so its handler must come first.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        // rethrow_exception throws the stored object itself: keep it alive through
        // the exception_ptr and point at it, so the dynamic type survives.
        auto holder = std::make_shared<std::exception_ptr>(error);
        // Shares ownership of holder while pointing at e.
        return std::shared_ptr<const Exception>(holder, &e);
    } catch (const std::exception& e) {
        // Only the text is kept; the code stays 0 and there is no inner failure.
        return std::make_shared<ForeignException>(QString::fromUtf8(e.what()));
    } catch (...) {
        // Reached for thrown values outside std::exception, such as an int.
        return std::make_shared<ForeignException>(QStringLiteral("Unknown failure"));
    }
}

} // namespace Quorvel::BrightmereApp::Platform
