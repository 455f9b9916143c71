#pragma once
#include <QCoroTask>
#include <QSizeF>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "core/Feedback/DiagnosticTypes.h"

namespace Quorvel::BrightmereApp::Imaging {

// Wires the imaging layer into the layers below, once per process, after the
// data layer's start-up: the picture factories, the display-size and tile
// events, and the source of the providers' diagnostic data.
class Startup {
public:
    // A second call in the same process does nothing.
    static void Initialize();
    static bool IsInitialized();

    // The refresh of the cached files after a display-size change: the cache
    // helper's unless one is set before the start-up (tests set their own).
    static std::function<QCoro::Task<>(QSizeF)> UpdateOptimalSizeAsyncAction;

    // One provider's diagnostic group: its name and how to make it. Each
    // source makes its provider for the call and lets it go afterwards.
    using DiagnosticSource = std::pair<QString, std::function<QCoro::Task<Core::DiagnosticGroup>()>>;
    // The groups in the order of the sources; an empty result, with no
    // report, as soon as one of them fails.
    static QCoro::Task<std::optional<Core::DiagnosticData>>
    CollectDiagnosticDataAsync(std::vector<DiagnosticSource> sources);
    // The sources of the daily archive ("Bing") and Windows Spotlight
    // ("Windows Spotlight") providers.
    static std::vector<DiagnosticSource> ProviderDiagnosticSources();
};

} // namespace Quorvel::BrightmereApp::Imaging
