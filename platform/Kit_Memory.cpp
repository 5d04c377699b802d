// The kit's memory on the C allocator, with a limit on what may be outstanding.
#include "Kit_Memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Each block carries its size in a 16-byte header so that the limit can be kept.
constexpr size_t kPriv_Header = 16;
std::atomic<size_t> sPriv_MaxMemSize{static_cast<size_t>(-1)};
std::atomic<size_t> sPriv_Outstanding{0};

struct Priv_HandleRecord {
    void* data;  // first, so that the record's address serves as the handle
    size_t size;
};

void* Priv_Alloc(size_t inSize, bool inClear)
{
    const size_t limit = sPriv_MaxMemSize.load();
    if (inSize > limit || sPriv_Outstanding.load() > limit - inSize || inSize > static_cast<size_t>(-1) - kPriv_Header)
        return nullptr;
    void* raw = inClear ? std::calloc(1, inSize + kPriv_Header) : std::malloc(inSize + kPriv_Header);
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &inSize, sizeof(inSize));
    sPriv_Outstanding.fetch_add(inSize);
    return static_cast<char*>(raw) + kPriv_Header;
}
}  // namespace

void Kit_SetMaxMemSize(size_t inBytes) { sPriv_MaxMemSize.store(inBytes); }
void* Kit_AllocPointer(size_t inSize) { return Priv_Alloc(inSize, false); }
void* Kit_AllocPointerClear(size_t inSize) { return Priv_Alloc(inSize, true); }

void Kit_DeallocPointer(void* inBlock)
{
    if (inBlock == nullptr)
        return;
    char* raw = static_cast<char*>(inBlock) - kPriv_Header;
    size_t size;
    std::memcpy(&size, raw, sizeof(size));
    sPriv_Outstanding.fetch_sub(size);
    std::free(raw);
}

Kit_Handle Kit_AllocHandle(size_t inSize, bool inClear)
{
    Priv_HandleRecord* record = new (std::nothrow) Priv_HandleRecord{nullptr, inSize};
    if (record == nullptr)
        return nullptr;
    record->data = Priv_Alloc(inSize, inClear);
    if (record->data == nullptr) {
        delete record;
        return nullptr;
    }
    return &record->data;
}

void Kit_DeallocHandle(Kit_Handle inHandle)
{
    if (inHandle == nullptr)
        return;
    Priv_HandleRecord* record = reinterpret_cast<Priv_HandleRecord*>(inHandle);
    Kit_DeallocPointer(record->data);
    delete record;
}

size_t Kit_GetHandleSize(Kit_Handle inHandle)
{
    return inHandle == nullptr ? 0 : reinterpret_cast<Priv_HandleRecord*>(inHandle)->size;
}
