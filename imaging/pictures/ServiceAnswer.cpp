/*
 * Turns members of a JSON answer into typed values and throws a FormatException where that fails.
 * Look-ups go through Member, whose null result the Required readers refuse and OptionalText
 * passes on as none. Dates and pixel counts arrive as text and are tested digit by digit, because
 * Qt's number parsing also takes signs and surrounding spaces. WebLinkOrNull differs from the
 * rest: unusable text gives an empty address instead of an exception.
 */
#include "imaging/pictures/ServiceAnswer.h"

#include <QTimeZone>
#include <limits>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Imaging::Pictures::ServiceAnswer {

namespace {

QString Name(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }

// The pointer leads into the object passed in, so it holds only while that object lives unchanged.
const Json* Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

[[noreturn]] void Refuse(std::string_view name, const char* wanted) {
    throw Platform::FormatException(
        QStringLiteral("The answer has no %1 member \"%2\".").arg(QLatin1String(wanted), Name(name)));
}

// Empty text passes, so callers test the length themselves.
bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Month 13 or hour 24 passes the digit test and is refused by isValid afterwards.
QDateTime ParseExact(const QString& text, qsizetype length, const QString& pattern) {
    if (text.size() != length || !AllDigits(text))
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a date of the form %2.").arg(text, pattern));
    const QDate date(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    const QTime time = length > 8 ? QTime(text.mid(8, 2).toInt(), text.mid(10, 2).toInt()) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        throw Platform::FormatException(QStringLiteral("\"%1\" is not a date of the form %2.").arg(text, pattern));
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

const Json& RequiredObject(const Json& object, std::string_view name) {
    const Json* member = Member(object, name);
    if (!member || !member->is_object()) Refuse(name, "object");
    return *member;
}

QString RequiredText(const Json& object, std::string_view name) {
    const Json* member = Member(object, name);
    if (!member || !member->is_string()) Refuse(name, "text");
    return QString::fromStdString(member->get<std::string>());
}

double RequiredNumber(const Json& object, std::string_view name) {
    const Json* member = Member(object, name);
    if (!member || !member->is_number()) Refuse(name, "number");
    return member->get<double>();
}

std::optional<QString> OptionalText(const Json& object, std::string_view name) {
    const Json* member = Member(object, name);
    if (!member) return std::nullopt;
    // A member holding JSON null counts as present, so it is refused and not read as none.
    if (!member->is_string()) Refuse(name, "text");
    return QString::fromStdString(member->get<std::string>());
}

bool HasMember(const Json& object, std::string_view name) { return Member(object, name) != nullptr; }

QDateTime ParseUtcMinute(const QString& text) { return ParseExact(text, 12, QStringLiteral("yyyyMMddHHmm")); }
QDateTime ParseUtcDay(const QString& text) { return ParseExact(text, 8, QStringLiteral("yyyyMMdd")); }

int ParsePositiveInt(const QString& text, std::string_view name) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Ten characters fit the largest value, 2147483647; 2147483648 passes the length test and
    // fails the range test. Leading zeros are accepted within those ten.
    if (text.isEmpty() || text.size() > 10 || !AllDigits(text) || !ok || value <= 0 ||
        value > std::numeric_limits<std::int32_t>::max())
        throw Platform::FormatException(
            QStringLiteral("\"%1\" is not a whole number of pixels for \"%2\".").arg(text, Name(name)));
    return int(value);
}

QUrl WebLinkOrNull(const QString& text) {
    // A relative address has no host and so yields none.
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http") ? url : QUrl();
}

} // namespace Quorvel::BrightmereApp::Imaging::Pictures::ServiceAnswer
