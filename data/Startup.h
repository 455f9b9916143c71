#pragma once
#include <QCoroTask>
#include <QStringList>
#include <chrono>
#include <cstdint>

namespace Quorvel::BrightmereApp::Data {

// The data layer's start-up: hands the settings the core layer asks for to the
// core layer's delegates. Called once per process, after the reporting facade
// and before the imaging start-up; later calls do nothing.
class Startup {
public:
    static void Initialize();
    static bool IsInitialized();

    // Temporary files of ours older than this are what a killed process left:
    // the start-up removes them from the program's folders (local, cache and
    // configuration). Gives how many went.
    static constexpr std::chrono::seconds TemporaryFileAge{600};
    static int SweepTemporaryFiles();

    // What the installed delegates answer, each read from the settings when called.
    // Every folder-access token the settings use, once per use: the slideshow
    // folders of both targets, then the auto-save folders of both sources.
    static QStringList UsedStorageItemTokens();
    // The number of Windows Spotlight pictures already used; -1 when the store
    // cannot be had. Reports nothing.
    static QCoro::Task<std::int64_t> WinSpotlightAlreadyUsedCounterAsync();
};

} // namespace Quorvel::BrightmereApp::Data
