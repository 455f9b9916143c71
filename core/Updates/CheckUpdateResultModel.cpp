#include "core/Updates/CheckUpdateResultModel.h"

#include "core/Helpers/JsonHelper.h"

namespace Quorvel::BrightmereApp::Core::Updates {

CheckUpdateResultModel CheckUpdateResultModel::FromJson(const nlohmann::ordered_json& json) {
    using Helpers::JsonHelper;
    CheckUpdateResultModel model;
    model.Build = JsonHelper::Text(json, "Build").value_or(QString());
    model.BuildLab = JsonHelper::Text(json, "BuildLab").value_or(QString());
    model.IsEmergency = JsonHelper::Boolean(json, "IsEmergency", model.IsEmergency);
    model.IsMandatory = JsonHelper::Boolean(json, "IsMandatory", model.IsMandatory);
    model.IsSilent = JsonHelper::Boolean(json, "IsSilent", model.IsSilent);
    return model;
}

} // namespace Quorvel::BrightmereApp::Core::Updates
