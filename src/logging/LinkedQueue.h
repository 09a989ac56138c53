#pragma once

#include "logging/LogRecord.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>

// Removing from an empty queue.
class EListError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// First-in first-out list of records. TakeAll hands the whole content to a
// new queue in constant time, so the worker can drain the shared queue
// without holding its lock while it writes.
class TLinkedQueue
{
    struct TNode;
    using TNodePointer = TNode *;
    struct TNode
    {
        TLogRec Value;
        TNodePointer NextNodePointer = nullptr;
    };

public:
    class TConstIterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TLogRec;
        using difference_type = std::ptrdiff_t;
        using pointer = const TLogRec *;
        using reference = const TLogRec &;

        TConstIterator() = default;
        reference operator*() const { return FNode->Value; }
        pointer operator->() const { return &FNode->Value; }
        TConstIterator &operator++() { FNode = FNode->NextNodePointer; return *this; }
        TConstIterator operator++(int) { TConstIterator old = *this; ++*this; return old; }
        friend bool operator==(TConstIterator, TConstIterator) = default;

    private:
        friend class TLinkedQueue;
        explicit TConstIterator(TNodePointer node) : FNode(node) {}
        TNodePointer FNode = nullptr;
    };

    TLinkedQueue() = default;
    TLinkedQueue(TLinkedQueue &&other) noexcept;
    TLinkedQueue &operator=(TLinkedQueue &&other) noexcept;
    TLinkedQueue(const TLinkedQueue &) = delete;
    TLinkedQueue &operator=(const TLinkedQueue &) = delete;
    ~TLinkedQueue() { Clear(); }

    void Enqueue(TLogRec value);
    // Throws EListError when the queue is empty.
    TLogRec Dequeue();
    void Clear();
    TLinkedQueue TakeAll();

    bool IsEmpty() const { return FHead == nullptr; }
    qsizetype Count() const { return FCount; }

    TConstIterator begin() const { return TConstIterator(FHead); }
    TConstIterator end() const { return TConstIterator(); }

private:
    TNodePointer FHead = nullptr;
    TNodePointer FTail = nullptr;
    qsizetype FCount = 0;
};
