#pragma once

#include <QProcessEnvironment>

namespace Quorvel::BrightmereApp::Platform::System {

// libvips takes its home folder from VIPSHOME when it starts (and writes the
// folder it guesses there when the variable is unset), then loads every
// module of that home: ImageMagick, poppler, HEIF, JPEG XL, OpenSlide. A home
// without modules keeps them out. The environment cannot change safely once
// other threads run (glibc's setenv and unsetenv race with getenv), so each
// program points VIPSHOME there once, at its start, before any thread starts.
void KeepImagingModulesOut();

// Whether this process's VIPSHOME is the home without modules.
bool ImagingModulesKeptOut();

// The environment for the programs this one starts (a file's viewer, the
// desktop's settings): VIPSHOME as the user had it, so theirs keep their modules.
QProcessEnvironment ChildProcessEnvironment();

} // namespace Quorvel::BrightmereApp::Platform::System
