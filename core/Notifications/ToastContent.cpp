/*
 * Converts a toast's XML into the plain fields of a desktop notification. ToDesktopNotification
 * makes one forward pass with a stream reader, sending texts and button labels through ResolveText
 * and picture addresses through ResolveImage. It gathers texts in document order and splits them
 * into summary and body only after the pass. XML that breaks off ends the loop, and what was read
 * until then is still used.
 */
#include "core/Notifications/ToastContent.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include "core/Resources/LocalizedStrings.h"
#include "platform/Paths.h"

namespace Quorvel::BrightmereApp::Core::Services {

using Platform::Notifications::DesktopNotification;
using Platform::Notifications::NotificationAction;

namespace {
const QString kResourcePrefix = QStringLiteral("ms-resource:");

// base + relative, or empty when the relative part climbs out of base.
QString Inside(const QString& base, const QString& relative) {
    const QString root = QDir::cleanPath(base);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    if (!path.startsWith(root + QLatin1Char('/'))) return {};
    return path;
}
} // namespace

// "ms-resource:/Resources/Title" and "ms-resource:Title" both look up "Title"; other text passes
// unchanged. An unknown key gives an empty text.
QString ToastContent::ResolveText(const QString& text) {
    if (!text.startsWith(kResourcePrefix)) return text;
    QString key = text.mid(kResourcePrefix.size());
    if (key.startsWith(QLatin1Char('/'))) key = key.mid(1);
    if (key.startsWith(QStringLiteral("Resources/"))) key = key.mid(10);
    return Resources::LocalizedStrings::Get(key);
}

QString ToastContent::ResolveImage(const QString& source) {
    QString path;
    const QUrl url(source);
    if (url.scheme() == QStringLiteral("ms-appdata") && url.host().isEmpty()) {
        const QString p = url.path();
        // The cut lengths match the prefixes: "/local/" has 7 characters and "/temp/" 6, so
        // "/local/a/b.png" leaves "a/b.png". Change prefix and number together.
        if (p.startsWith(QStringLiteral("/local/"))) path = Inside(Platform::Paths::LocalFolder(), p.mid(7));
        else if (p.startsWith(QStringLiteral("/temp/"))) path = Inside(Platform::Paths::CacheDir(), p.mid(6));
    } else if (url.isLocalFile()) {
        path = QDir::cleanPath(url.toLocalFile());
    } else if (url.scheme().isEmpty() && QDir::isAbsolutePath(source)) {
        path = QDir::cleanPath(source);
    }
    // The last test for all the branches: an unsupported address has left path empty, and a folder
    // or missing file is refused too.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    return path;
}

DesktopNotification ToastContent::ToDesktopNotification(const Platform::Notifications::ToastNotification& toast) {
    DesktopNotification out;
    out.Tag = toast.Tag;
    out.Group = toast.Group;

    QStringList texts;
    int bindings = 0;
    bool inFirstBinding = false;
    QXmlStreamReader reader(toast.Content.GetXml());
    while (!reader.atEnd()) {
        reader.readNext();
        // Closing the binding ends the collection, so a text or image placed after it is not taken
        // for content.
        if (reader.isEndElement() && reader.name() == QStringLiteral("binding")) {
            inFirstBinding = false;
            continue;
        }
        if (!reader.isStartElement()) continue;
        const auto name = reader.name();
        const auto attributes = reader.attributes();
        if (name == QStringLiteral("toast")) {
            out.DefaultAction = attributes.value(QStringLiteral("launch")).toString();
        } else if (name == QStringLiteral("binding")) {
            // Only the first binding counts; later ones are skipped so that their texts don't end
            // up in the body as well.
            inFirstBinding = ++bindings == 1;
        } else if (name == QStringLiteral("text") && inFirstBinding) {
            // readElementText moves the reader to the closing tag of this text and includes the
            // text of nested elements, so those are not visited again by the loop.
            texts << ResolveText(reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
        } else if (name == QStringLiteral("image") && inFirstBinding && out.ImagePath.isEmpty()) {
            // An image that doesn't resolve leaves ImagePath empty, so the next one gets its
            // chance.
            out.ImagePath = ResolveImage(attributes.value(QStringLiteral("src")).toString());
        } else if (name == QStringLiteral("action")) {
            if (attributes.value(QStringLiteral("activationType")) == QStringLiteral("system")) continue;
            const bool background = attributes.value(QStringLiteral("activationType")) == QStringLiteral("background");
            out.Actions.push_back({attributes.value(QStringLiteral("arguments")).toString(),
                                   ResolveText(attributes.value(QStringLiteral("content")).toString()),
                                   background ? Platform::Notifications::ToastActivationType::Background
                                              : Platform::Notifications::ToastActivationType::Foreground});
        }
    }
    // The first text is taken even when empty; a later one never moves up to be the summary. Texts
    // "A", "", "B" give summary "A" and body "B".
    if (!texts.isEmpty()) out.Summary = texts.takeFirst();
    // A summary whose text is missing still says whose notification it is.
    if (out.Summary.isEmpty()) out.Summary = QStringLiteral("Brightmere");
    // In Qt a null string equals an empty one, so this drops all empty lines from the body.
    texts.removeAll(QString());
    out.Body = texts.join(QLatin1Char('\n'));
    return out;
}

} // namespace Quorvel::BrightmereApp::Core::Services
