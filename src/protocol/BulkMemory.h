#pragma once

#include <cstddef>
#include <vector>

// Buffers of whole files (up to tens of megabytes) are filled once, right
// after they are allocated. With 4 KiB pages the first touch of every page
// is a fault of its own, which costs more than the copying itself; these
// buffers are asked to be backed by huge pages instead, where the kernel
// offers them (Linux, transparent huge pages). Small buffers are left alone.
void AdviseHugePages(void *data, std::size_t size);

// Resizes an empty vector to size elements, the storage advised as above
// before it is first touched.
template<typename Byte>
void ResizeBulk(std::vector<Byte> &bytes, std::size_t size)
{
    bytes.reserve(size);
    AdviseHugePages(bytes.data(), size);
    bytes.resize(size);
}
