#pragma once
#include <QString>
#include <nlohmann/json.hpp>

namespace Quorvel::BrightmereApp::Core::Updates {

// The maker's server's verdict on an update check.
struct CheckUpdateResultModel {
    QString Build;    // null when the answer has none
    QString BuildLab; // null when the answer has none
    bool IsEmergency = false;
    bool IsMandatory = false;
    bool IsSilent = false;

    // Members matched ignoring case; missing or mistyped ones keep their defaults.
    static CheckUpdateResultModel FromJson(const nlohmann::ordered_json& json);
};

} // namespace Quorvel::BrightmereApp::Core::Updates
