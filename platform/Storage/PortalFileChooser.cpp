/*
 * Both public methods lead to Ask, which builds the options, sends the request through
 * Portal::RequestAsync and turns the outcome into local paths. Three results stay distinct:
 * nullopt when no answer came, an empty list when the portal answered with a nonzero response, and
 * otherwise the local places chosen. The filters travel as D-Bus structures, so their streaming
 * operators must agree with each other and be registered before a request is sent.
 */
#include "platform/Storage/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>
#include <QVariantMap>

#include "platform/Portal/PortalRequest.h"

namespace Quorvel::BrightmereApp::Platform::Storage {

namespace {

Q_LOGGING_CATEGORY(lcChooser, "brightmere.platform.filechooser")

// One filter as the portal takes it: a label and its patterns, each a
// (kind, pattern) pair where kind 0 is a glob.
struct PortalFilter {
    QString label;
    QList<QPair<uint, QString>> patterns;
};
using PortalFilters = QList<PortalFilter>;

// The order of the fields is the wire format: label, then patterns, gives the signature (sa(us))
// that the portal expects. The reading operator must keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& filter) {
    out.beginStructure();
    out << filter.label << filter.patterns;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& filter) {
    in.beginStructure();
    in >> filter.label >> filter.patterns;
    in.endStructure();
    return in;
}

QVariantMap OptionsOf(const PortalFileChooser::Request& request, bool saving) {
    // Runs once, at the first call. QtDBus can only marshal these types inside a QVariant after
    // they are registered, the inner ones included.
    static const bool registered = [] {
        qDBusRegisterMetaType<QPair<uint, QString>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<PortalFilters>();
        return true;
    }();
    (void)registered;
    QVariantMap options{{QStringLiteral("modal"), true}};
    if (!request.acceptLabel.isEmpty()) options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    // The portal takes a folder as bytes ending in a zero.
    if (!request.currentFolder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(request.currentFolder) + '\0');
    // A suggested name belongs to saving and the folder choice to opening; a field set for the
    // other kind of request is ignored.
    if (saving && !request.currentName.isEmpty()) options.insert(QStringLiteral("current_name"), request.currentName);
    if (!saving && request.directory) options.insert(QStringLiteral("directory"), true);
    if (!request.filters.empty()) {
        PortalFilters filters;
        for (const auto& filter : request.filters) {
            PortalFilter made{filter.label, {}};
            for (const QString& glob : filter.globs) made.patterns.append({0u, glob});
            filters.append(made);
        }
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    }
    return options;
}

// Takes its arguments by value: the coroutine outlives the call that started it, so references to
// the caller's objects could dangle after the first suspension.
QCoro::Task<std::optional<QStringList>> Ask(QString method, PortalFileChooser::Request request) {
    auto asking = Portal::RequestAsync(QString::fromLatin1(PortalFileChooser::Interface), method,
                                       {request.parentWindow, request.title},
                                       OptionsOf(request, method == QLatin1String("SaveFile")), std::nullopt);
    const Portal::RequestOutcome outcome = co_await std::move(asking);
    if (!outcome.answer) {
        // No portal, or none with a chooser: the caller's own dialog instead.
        qCInfo(lcChooser) << "The desktop's chooser is not there:" << outcome.error;
        co_return std::nullopt;
    }
    QStringList paths;
    // Zero is the portal's code for success. Cancelling gives the empty list rather than nullopt,
    // so that the caller does not open a second dialog.
    if (outcome.answer->response != 0) co_return paths;
    for (const QString& uri : outcome.answer->results.value(QStringLiteral("uris")).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile()) paths << url.toLocalFile();
        else qCWarning(lcChooser) << "The chooser gave a place that is not a local file:" << uri;
    }
    co_return paths;
}

} // namespace

QCoro::Task<std::optional<QStringList>> PortalFileChooser::OpenFileAsync(Request request) {
    return Ask(QStringLiteral("OpenFile"), std::move(request));
}

QCoro::Task<std::optional<QStringList>> PortalFileChooser::SaveFileAsync(Request request) {
    return Ask(QStringLiteral("SaveFile"), std::move(request));
}

} // namespace Quorvel::BrightmereApp::Platform::Storage
