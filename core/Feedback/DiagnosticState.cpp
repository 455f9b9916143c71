/*
 * Turns settings stores, folder trees and single values into the ordered key-to-text groups of the
 * diagnostic attachment. Groups are filled through AddPair, joined with Unite and put into the
 * attachment's data with AddGroup; the three share one rule, that a conflicting key throws an
 * ArgumentException. GetSettingsContainerState passes a store's values to SettingsValueText, which
 * writes lists and composites with ToJson and the rest as plain text. GetFolderStateAsync lists a
 * folder twice, first for files and then for subfolders, into which it descends, and reports its
 * failures instead of throwing them.
 */
#include "core/Feedback/DiagnosticState.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "core/Telemetry.h"
#include "platform/AppData/SettingsStore.h"
#include "platform/Exception.h"
#include "platform/Locale.h"
#include "platform/Threading/RunBlocking.h"

namespace Quorvel::BrightmereApp::Core::Diagnostics {

using Json = nlohmann::ordered_json;
using Platform::SettingsValue;
using Platform::SettingsValueType;

namespace {
// Adding a key twice fails as a dictionary does.
[[noreturn]] void ThrowDuplicate(const QString& key) {
    throw Platform::ArgumentException(Extensions::DuplicateKeyMessage(key), QStringLiteral("key"));
}

QString TwoDigits(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// An offset from UTC in seconds as "+hh:mm" or "-hh:mm".
QString OffsetText(int offset) {
    // The sign is taken off first so that division and remainder work on a magnitude: -12600 gives
    // 210 minutes, hence "-03:30". Zero reads "+00:00".
    const int minutes = std::abs(offset) / 60;
    const QString sign = offset < 0 ? QStringLiteral("-") : QStringLiteral("+");
    return sign + TwoDigits(minutes / 60) + QLatin1Char(':') + TwoDigits(minutes % 60);
}

// A time with its offset, "2024-03-05T14:07:09.5+01:00".
QString IsoText(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // Fixing the offset keeps the instant and makes the clock fields match the offset written at
    // the end.
    const QDateTime local = time.toOffsetFromUtc(offset);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Whole seconds get no fraction. Otherwise three padded digits lose their closing zeros: 500
    // gives ".5" and 50 gives ".05".
    if (int ms = local.time().msec()) {
        QString fraction = QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text + OffsetText(offset);
}

// The culture's short date and long time, then the offset, as a time with an
// offset is written in the current culture.
QString CultureTimeText(const QDateTime& time) {
    const QLocale culture = Platform::Locale::CurrentCulture();
    const int offset = time.offsetFromUtc();
    const QDateTime local = time.toOffsetFromUtc(offset);
    QString timeFormat = culture.timeFormat(QLocale::LongFormat);
    // The long format may ask for the time zone with "t" letters; they go because the offset is
    // written instead, and trimming takes off the blank left behind. "h:mm:ss AP t" becomes
    // "h:mm:ss AP".
    timeFormat.remove(QLatin1Char('t'));
    const QString stamp = culture.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          culture.toString(local.time(), timeFormat.trimmed());
    return stamp + QLatin1Char(' ') + OffsetText(offset);
}

// Used for lists and composites, and by recursion for what a composite holds. Inside a composite a
// time takes the form of IsoText, while a time on its own is written by SettingsValueText in the
// current culture.
Json ToJson(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return nullptr;
    case SettingsValueType::Boolean: return value.toBool();
    case SettingsValueType::Int32: return value.toInt32();
    case SettingsValueType::Int64: return value.toInt64();
    case SettingsValueType::Double: return value.toDouble();
    case SettingsValueType::String: return value.toString().toStdString();
    case SettingsValueType::StringList: {
        Json list = Json::array();
        for (const QString& s : value.toStringList()) list.push_back(s.toStdString());
        return list;
    }
    case SettingsValueType::DateTimeOffset: return IsoText(value.toDateTime()).toStdString();
    case SettingsValueType::TimeSpan: return TimeSpanText(value.toTimeSpan()).toStdString();
    case SettingsValueType::Size: return Json{{"Width", value.toSize().width()}, {"Height", value.toSize().height()}};
    case SettingsValueType::Composite: {
        Json object = Json::object();
        for (const auto& [k, v] : value.toComposite()) object[k.toStdString()] = ToJson(v);
        return object;
    }
    }
    return nullptr;
}

struct Listing {
    std::vector<QString> files;
    std::vector<std::pair<QString, QString>> folders; // name, path
    QString error;
};

// The folder's own files and folders, by name. A link to a folder is not
// followed, so every folder is walked once.
Listing List(const QString& path, bool wantFiles) {
    namespace fs = std::filesystem;
    Listing out;
    // With an error code the iterator stops the loop instead of throwing. Entries read until then
    // stay in the result, so a caller must look at error before using them.
    std::error_code ec;
    fs::directory_iterator it(fs::path(path.toStdString()), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        // Kept apart from ec so that an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        const QString name = QString::fromStdString(entry.path().filename().string());
        if (wantFiles) {
            if (entry.is_regular_file(typeError)) out.files.push_back(name);
        } else if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            out.folders.emplace_back(name, QString::fromStdString(entry.path().string()));
        }
    }
    if (ec)
        out.error =
            QStringLiteral("The folder '%1' cannot be listed: %2").arg(path, QString::fromStdString(ec.message()));
    // The directory iterator gives no set order; sorting makes the text of a listing steady enough
    // for Unite to compare.
    auto byName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(out.files.begin(), out.files.end(), byName);
    std::sort(out.folders.begin(), out.folders.end(),
              [&](const auto& a, const auto& b) { return byName(a.first, b.first); });
    return out;
}
} // namespace

void AddGroup(DiagnosticData& data, const QString& name, DiagnosticGroup group) {
    if (!data.insert(name, std::move(group))) ThrowDuplicate(name);
}

void AddPair(DiagnosticGroup& group, const QString& key, std::optional<QString> value) {
    if (!group.insert(key, std::move(value))) ThrowDuplicate(key);
}

// With A=1, B=2 in the first and B=2, C=3 in the second the result is A, B, C; with B=5 in the
// second it throws. Two absent texts count as equal. The work is done on a copy, so a throw leaves
// both inputs as they were.
DiagnosticGroup Unite(const DiagnosticGroup& first, const DiagnosticGroup& second) {
    DiagnosticGroup out = first;
    for (const auto& [key, value] : second) {
        auto existing = out.find(key);
        if (existing == out.end()) out.insert(key, value);
        else if (existing->second != value) ThrowDuplicate(key);
    }
    return out;
}

QString NumberText(double value) {
    QLocale culture = Platform::Locale::CurrentCulture();
    // Without this 1920 could read "1,920", and SizeText already puts a comma between its two
    // numbers.
    culture.setNumberOptions(QLocale::OmitGroupSeparator);
    return culture.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString TimeSpanText(Platform::TimeSpan value) {
    qint64 ticks = value.count();
    const bool negative = ticks < 0;
    // The magnitude of the smallest span does not fit: count it unsigned.
    quint64 rest = negative ? quint64(0) - quint64(ticks) : quint64(ticks);
    // A tick is 100 nanoseconds, so 10,000,000 make a second. For 900,615,000,000 ticks the
    // fraction is 5,000,000 and 90,061 seconds remain: 1 day, 1 hour, 1 minute and 1 second,
    // written "1.01:01:01.5000000".
    const quint64 fraction = rest % 10'000'000;
    rest /= 10'000'000;
    const quint64 seconds = rest % 60, minutes = rest / 60 % 60, hours = rest / 3600 % 24, days = rest / 86400;
    QString text = negative ? QStringLiteral("-") : QString();
    if (days) text += QString::number(days) + QLatin1Char('.');
    text += TwoDigits(qint64(hours)) + QLatin1Char(':') + TwoDigits(qint64(minutes)) + QLatin1Char(':') +
            TwoDigits(qint64(seconds));
    if (fraction) text += QStringLiteral(".%1").arg(fraction, 7, 10, QLatin1Char('0'));
    return text;
}

QString SizeText(const QSizeF& size) { return NumberText(size.width()) + QLatin1Char(',') + NumberText(size.height()); }

std::optional<QString> SettingsValueText(const SettingsValue& value) {
    switch (value.type()) {
    case SettingsValueType::None: return std::nullopt;
    case SettingsValueType::Boolean: return BooleanText(value.toBool());
    case SettingsValueType::Int32: return QString::number(value.toInt32());
    case SettingsValueType::Int64: return QString::number(value.toInt64());
    case SettingsValueType::Double: return NumberText(value.toDouble());
    case SettingsValueType::String: return value.toString();
    case SettingsValueType::DateTimeOffset: return CultureTimeText(value.toDateTime());
    case SettingsValueType::TimeSpan: return TimeSpanText(value.toTimeSpan());
    case SettingsValueType::Size: return SizeText(value.toSize());
    case SettingsValueType::StringList:
    case SettingsValueType::Composite: return QString::fromStdString(ToJson(value).dump());
    }
    return std::nullopt;
}

DiagnosticGroup GetSettingsContainerState(Platform::AppData::SettingsStore& store) {
    // The root holds no values of its own here: every value lives in a named
    // container, the root's children.
    DiagnosticGroup result;
    for (const QString& container : store.ContainerNames()) {
        DiagnosticGroup child;
        // Container "Tiles" with key "Count" gives "Tiles.Count"; a blank container name adds no
        // prefix and gives "Count".
        const QString prefix = container.trimmed().isEmpty() ? QString() : container + QLatin1Char('.');
        for (const auto& [key, value] : store.Values(container)) AddPair(child, prefix + key, SettingsValueText(value));
        result = Unite(result, child);
    }
    return result;
}

QCoro::Task<DiagnosticGroup> GetFolderStateAsync(QString path, QString name) {
    DiagnosticGroup result;
    try {
        auto listing = Platform::Threading::RunBlocking([path] { return List(path, true); });
        Listing files = co_await std::move(listing);
        // Turning the error into an exception keeps a partial listing out of the result and leads
        // to the report below.
        if (!files.error.isEmpty()) throw Platform::IOException(files.error);
        Json names = Json::array();
        for (const QString& f : files.files) names.push_back(f.toStdString());
        // The text is a JSON array, so an empty folder reads "[]" and can be told from one that
        // could not be listed, which has no key.
        AddPair(result, name, QString::fromStdString(names.dump()));
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), Enums::ExceptionCode::DBG002);
    }
    try {
        auto listing = Platform::Threading::RunBlocking([path] { return List(path, false); });
        Listing folders = co_await std::move(listing);
        if (!folders.error.isEmpty()) throw Platform::IOException(folders.error);
        for (const auto& [subName, subPath] : folders.folders) {
            // The nested call catches its own listing failures, so an unreadable subfolder does
            // not stop its siblings. Keys are bare names, not paths: two folders of one name unite
            // if their listings are equal and otherwise make Unite throw, which ends this loop.
            // result is assigned after Unite returns, so earlier subfolders are kept.
            DiagnosticGroup sub = co_await GetFolderStateAsync(subPath, subName);
            result = Unite(result, sub);
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), Enums::ExceptionCode::DBG003);
    }
    co_return result;
}

} // namespace Quorvel::BrightmereApp::Core::Diagnostics
