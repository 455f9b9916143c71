/*
 * Uses up the process's file descriptors by duplicating descriptor 0 until dup fails, and gives
 * them back on destruction.
 */
#include "tests/support/NoFreeDescriptors.h"

#include <sys/resource.h>
#include <unistd.h>

namespace Brightmere::Test {

NoFreeDescriptors::NoFreeDescriptors() {
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    savedLimit_ = limit.rlim_cur;
    // A small limit, so that taking every descriptor is quick.
    limit.rlim_cur = 256;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // Each dup takes the lowest free number, so the loop ends once none is left below the limit.
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) taken_.push_back(fd);
}

NoFreeDescriptors::~NoFreeDescriptors() {
    for (int fd : taken_) ::close(fd);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = rlim_t(savedLimit_);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace Brightmere::Test
