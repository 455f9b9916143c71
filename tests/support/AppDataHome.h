#pragma once
#include "platform/AppData/ApplicationData.h"
#include "tests/support/TempHome.h"

namespace Brightmere::Test {

// A TempHomeTest: its home closes the settings stores when it is made and
// before it goes, so that every test opens them in its own home.
class AppDataHomeTest : public TempHomeTest {};

} // namespace Brightmere::Test
