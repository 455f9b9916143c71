#pragma once
#include <vector>

namespace Brightmere::Test {

// While it lives, the process can open no file: every descriptor its limit
// allows is taken. Stands for a disk where no new file can be made (no free
// inodes); removing and renaming still work.
class NoFreeDescriptors {
public:
    NoFreeDescriptors();
    ~NoFreeDescriptors();
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    std::vector<int> taken_;
    unsigned long long savedLimit_ = 0;
};

} // namespace Brightmere::Test
