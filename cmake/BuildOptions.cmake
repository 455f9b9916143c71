# Values fixed by the product stay the defaults; what is left to the maker is
# empty by default, which turns the feature off.
set(BRIGHTMERE_APP_SECRET "a7e05b19-8d3e-4f61-b2a9-5c7e0f4d8b36" CACHE STRING "Analytics application secret")
set(BRIGHTMERE_INGESTION_ENDPOINT "" CACHE STRING "Analytics log ingestion base address (empty: keep records, send nothing)")
set(BRIGHTMERE_MAKER_SERVER_HOST "" CACHE STRING "Host name of the maker's server (empty: update check, remote settings and tickets off)")
set(BRIGHTMERE_PAYMENT_PAGE "" CACHE STRING "Address of the donation payment page (empty: off)")
set(BRIGHTMERE_HELP_PAGE "" CACHE STRING "Address of the frequently-asked-questions page, {0} the short version (empty: no link)")
set(BRIGHTMERE_BING_HOST "www.bing.com" CACHE STRING "Default host of the daily picture archive")
set(BRIGHTMERE_BING_CHINA_HOST "cn.bing.com" CACHE STRING "China-region host of the daily picture archive")
set(BRIGHTMERE_SPOTLIGHT_HOST "arc.msn.com" CACHE STRING "Host of the Windows Spotlight placement service")

# Where the window is installed: pinned pages start it.
include(GNUInstallDirs)
set(BRIGHTMERE_WINDOW_BIN ${CMAKE_INSTALL_FULL_BINDIR}/brightmere)

configure_file(${PROJECT_SOURCE_DIR}/cmake/BuildConfig.h.in ${PROJECT_BINARY_DIR}/generated/BuildConfig.h @ONLY)
