#include "core/Updates/CheckUpdateModel.h"

#include "core/Helpers/JsonHelper.h"

namespace Quorvel::BrightmereApp::Core::Updates {

nlohmann::ordered_json CheckUpdateModel::ToJson() const {
    using Helpers::JsonHelper;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["System"] = JsonHelper::TextOrNull(System);
    json["Version"] = JsonHelper::TextOrNull(Version);
    json["FlightId"] = JsonHelper::TextOrNull(FlightId);
    json["Platform"] = JsonHelper::TextOrNull(Platform);
    json["Architecture"] = JsonHelper::TextOrNull(Architecture);
    json["OSVersion"] = JsonHelper::TextOrNull(OSVersion);
    json["Culture"] = JsonHelper::TextOrNull(Culture);
    return json;
}

} // namespace Quorvel::BrightmereApp::Core::Updates
