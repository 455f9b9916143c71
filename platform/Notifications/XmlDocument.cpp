/*
 * Checks that a notification's text is well-formed XML by reading it through once, and then keeps
 * the text itself, not a parsed tree.
 */
#include "platform/Notifications/XmlDocument.h"

#include <QXmlStreamReader>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

void XmlDocument::LoadXml(const QString& xml) {
    QXmlStreamReader reader(xml);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !sawRoot) sawRoot = true;
    }
    // The reader stops at its first error, so the position reported is where parsing failed.
    if (reader.hasError())
        throw FormatException(
            QStringLiteral("The notification content is not well-formed XML: %1 (line %2, column %3).")
                .arg(reader.errorString())
                .arg(reader.lineNumber())
                .arg(reader.columnNumber()));
    if (!sawRoot) throw FormatException(QStringLiteral("The notification content holds no XML element."));
    // Assigned last, so a failed load keeps the earlier text.
    xml_ = xml;
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
