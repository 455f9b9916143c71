#include "core/Updates/CheckUpdateModel.h"

#include "core/Helpers/JsonHelper.h"

namespace Quorvel::BrightmereApp::Core::Updates {

nlohmann::ordered_json CheckUpdateModel::ToJson() const {
    // Only the flight may be missing; the other members are always texts.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["System"] = System.toStdString();
    json["Version"] = Version.toStdString();
    json["FlightId"] = Helpers::JsonHelper::TextOrNull(FlightId);
    json["Platform"] = Platform.toStdString();
    json["Architecture"] = Architecture.toStdString();
    json["OSVersion"] = OSVersion.toStdString();
    json["Culture"] = Culture.toStdString();
    return json;
}

} // namespace Quorvel::BrightmereApp::Core::Updates
