#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <optional>

#include "core/Extensions.h"
#include "core/Feedback/DiagnosticTypes.h"
#include "platform/SettingsValue.h"

namespace Quorvel::BrightmereApp::Platform::AppData {
class SettingsStore;
}

// What the diagnostic attachment is made of.
namespace Quorvel::BrightmereApp::Core::Diagnostics {

// Adding a group or a key that is already there fails (ArgumentException).
void AddGroup(DiagnosticData& data, const QString& name, DiagnosticGroup group);
void AddPair(DiagnosticGroup& group, const QString& key, std::optional<QString> value);
// `first` followed by the pairs of `second` that it does not hold with the
// same value; a key that would stand twice with different values fails.
DiagnosticGroup Unite(const DiagnosticGroup& first, const DiagnosticGroup& second);

// Every value of a settings store as text, under "Container.Key".
DiagnosticGroup GetSettingsContainerState(Platform::AppData::SettingsStore& store);
// A stored value as text: lists and composites as JSON, the rest in the
// current culture; none for a value that is none.
std::optional<QString> SettingsValueText(const Platform::SettingsValue& value);

// The files of a folder under `name`, followed by those of every folder
// below it under its own name (depth first). A folder whose files cannot be
// listed gives no pair (reported DBG002); a failure among the subfolders
// ends their walk (reported DBG003) and keeps what was gathered before it.
QCoro::Task<DiagnosticGroup> GetFolderStateAsync(QString path, QString name);

// Value texts of the attachment.
using Extensions::BooleanText;
QString NumberText(double value);               // current culture, shortest form, no grouping
QString TimeSpanText(Platform::TimeSpan value); // [-][d.]hh:mm:ss[.fffffff]
QString SizeText(const QSizeF& size);           // "width,height"

} // namespace Quorvel::BrightmereApp::Core::Diagnostics
