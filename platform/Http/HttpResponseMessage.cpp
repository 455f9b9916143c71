/*
 * Looks up headers of a stored answer by linear search over its header list, ignoring the case of
 * names. MediaType and Location are built on Header, so with repeated headers they see the first
 * one.
 */
#include "platform/Http/HttpResponseMessage.h"

namespace Quorvel::BrightmereApp::Platform::Http {

QByteArray HttpResponseMessage::Header(const QByteArray& name) const {
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool HttpResponseMessage::HasHeader(const QByteArray& name) const {
    for (const auto& header : Headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// "text/html; charset=utf-8" gives "text/html".
QString HttpResponseMessage::MediaType() const {
    QByteArray type = Header("Content-Type");
    int semicolon = type.indexOf(';');
    if (semicolon >= 0) type.truncate(semicolon);
    return QString::fromLatin1(type.trimmed());
}

// A relative address stays relative; it is not resolved against RequestUri here.
QUrl HttpResponseMessage::Location() const {
    QByteArray location = Header("Location").trimmed();
    if (location.isEmpty()) return {};
    return QUrl::fromEncoded(location);
}

} // namespace Quorvel::BrightmereApp::Platform::Http
