#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include "platform/Http/HttpStatusCode.h"

namespace Quorvel::BrightmereApp::Platform::Http {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// What one answer said, without its body: kept by failures and reports after
// the exchange itself is gone.
struct HttpResponseMessage {
    HttpStatusCode StatusCode = HttpStatusCode::None;
    QByteArray ReasonPhrase;
    QUrl RequestUri; // the address asked for, as the caller gave it
    HeaderList Headers;

    int Status() const { return static_cast<int>(StatusCode); }
    bool IsSuccessStatusCode() const { return Status() >= 200 && Status() <= 299; }
    // The first header of that name (case-insensitive); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    bool HasHeader(const QByteArray& name) const;
    // The media type of Content-Type without its parameters; empty when none.
    QString MediaType() const;
    // The Location header as given; empty when absent.
    QUrl Location() const;
};

} // namespace Quorvel::BrightmereApp::Platform::Http
