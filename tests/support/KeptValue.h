#pragma once
#include <utility>

namespace Brightmere::Test {

// A process-wide value (a delegate, a hook) as a case found it, put back when
// the case ends, whatever the case set meanwhile.
template <typename T>
class KeptValue {
public:
    explicit KeptValue(T& place) : place_(place), saved_(place) {}
    ~KeptValue() { place_ = std::move(saved_); }
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;

private:
    T& place_;
    T saved_;
};

} // namespace Brightmere::Test
