#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Quorvel::BrightmereApp::Core::Resources {

// The program's texts by key, from the string tables under resources/strings
// (one JSON object per resource map). A missing key gives the empty text.
class LocalizedStrings {
public:
    static QString Get(const QString& key);
    static QString Get(const QString& key, const QVariantList& args);
    static QString Get(const QString& resourceMap, const QString& key);
    static QString Get(const QString& resourceMap, const QString& key, const QVariantList& args);
    // .NET-style composite formatting in the current culture: {0}, {1:n2};
    // "{{" and "}}" stand for braces.
    static QString Format(const QString& pattern, const QVariantList& args);
};

} // namespace Quorvel::BrightmereApp::Core::Resources
