#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Notifications {

// The XML payload of a tile or toast notification, checked when it is loaded.
class XmlDocument {
public:
    // Throws FormatException when the text is not one well-formed XML element.
    void LoadXml(const QString& xml);
    // The text as loaded.
    const QString& GetXml() const { return xml_; }

private:
    QString xml_;
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
