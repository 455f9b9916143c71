#pragma once
#include <QString>
#include <nlohmann/json.hpp>

namespace Quorvel::BrightmereApp::Core::Updates {

// What the update check tells the maker's server about this installation.
// Written with every member, in this order; a missing flight is written as null.
struct CheckUpdateModel {
    QString System = QStringLiteral("Linux");
    QString Version;
    QString FlightId;
    QString Platform = QStringLiteral("Desktop");
    QString Architecture;
    QString OSVersion;
    QString Culture;

    nlohmann::ordered_json ToJson() const;
};

} // namespace Quorvel::BrightmereApp::Core::Updates
