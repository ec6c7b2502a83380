#pragma once
#include <cstddef>

namespace platform {

class GpuContext;

// Something that lives on the GPU (a texture, a buffer). The context keeps a list of its resources
// so that a loss can drop their handles and a new context can restore what the framework owns.
// A resource outliving its context is detached and keeps working as an object without storage.
class GpuResource {
public:
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    GpuContext* context() const { return mContext; }

protected:
    explicit GpuResource(GpuContext* context);
    virtual ~GpuResource();
    // The context is gone: every handle of this resource is invalid now and must not be freed.
    virtual void contextLost() = 0;
    // A new context exists (after the listeners of higher priority than the framework's restore).
    virtual void contextRestored() {}

private:
    friend class GpuContext;
    GpuContext* mContext;
    std::size_t mSlot = 0;
};

} // namespace platform
