#pragma once
#include <QString>
#include <QVariant>
#include <exception>
#include <memory>
#include <string>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Platform {

// The one failure type of the program: a message, an inner failure, a numeric
// code and ordered data, which failure reports copy into their properties.
// A null QVariant in the data stands for a value that is none.
class Exception : public std::exception {
public:
    using Data = OrderedMap<QString, QVariant>;

    explicit Exception(QString message = {}, std::exception_ptr inner = nullptr, qint32 code = 0);
    ~Exception() override = default;

    const char* what() const noexcept override { return what_.c_str(); }
    const QString& Message() const { return message_; }
    std::exception_ptr InnerException() const { return inner_; }
    qint32 HResult() const { return code_; }
    void SetHResult(qint32 code) { code_ = code; }
    Data& GetData() { return data_; }
    const Data& GetData() const { return data_; }
    // The type's name as failure reports show it.
    virtual QString TypeName() const { return QStringLiteral("Exception"); }

private:
    QString message_;
    std::string what_;
    std::exception_ptr inner_;
    qint32 code_;
    Data data_;
};

#define BRIGHTMERE_EXCEPTION(Name, Base)                                                                               \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        QString TypeName() const override { return QStringLiteral(#Name); }                                            \
    };

// An argument failure names the parameter.
class ArgumentException : public Exception {
public:
    explicit ArgumentException(QString message = {}, QString paramName = {}, std::exception_ptr inner = nullptr);
    const QString& ParamName() const { return paramName_; }
    QString TypeName() const override { return QStringLiteral("ArgumentException"); }

private:
    QString paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(QString paramName, QString message = {});
    QString TypeName() const override { return QStringLiteral("ArgumentNullException"); }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(QString paramName, QString message = {});
    QString TypeName() const override { return QStringLiteral("ArgumentOutOfRangeException"); }
};

BRIGHTMERE_EXCEPTION(InvalidOperationException, Exception)
BRIGHTMERE_EXCEPTION(ObjectDisposedException, InvalidOperationException)
BRIGHTMERE_EXCEPTION(NotSupportedException, Exception)
BRIGHTMERE_EXCEPTION(NotImplementedException, Exception)
BRIGHTMERE_EXCEPTION(FormatException, Exception)
BRIGHTMERE_EXCEPTION(InvalidCastException, Exception)
BRIGHTMERE_EXCEPTION(TimeoutException, Exception)
BRIGHTMERE_EXCEPTION(OperationCanceledException, Exception)
BRIGHTMERE_EXCEPTION(IOException, Exception)
BRIGHTMERE_EXCEPTION(FileNotFoundException, IOException)
BRIGHTMERE_EXCEPTION(UnauthorizedAccessException, Exception)
BRIGHTMERE_EXCEPTION(KeyNotFoundException, Exception)

// Turns any caught failure into the program's failure type, so reports can
// read it: our own exceptions pass unchanged, others keep their message.
std::shared_ptr<const Exception> ToException(std::exception_ptr error);

} // namespace Quorvel::BrightmereApp::Platform
