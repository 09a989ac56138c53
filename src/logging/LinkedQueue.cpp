/*
 * A singly linked first-in first-out queue of log records with head and tail pointers. A move
 * takes the nodes and leaves the source empty; TakeAll uses this to hand the whole content to the
 * returned queue.
 */
#include "logging/LinkedQueue.h"

#include <utility>

TLinkedQueue::TLinkedQueue(TLinkedQueue &&other) noexcept
    : FHead(std::exchange(other.FHead, nullptr)), FTail(std::exchange(other.FTail, nullptr)),
      FCount(std::exchange(other.FCount, 0))
{
}

TLinkedQueue &TLinkedQueue::operator=(TLinkedQueue &&other) noexcept
{
    if (this != &other) {
        // The queue's own nodes are freed before it takes the other's.
        Clear();
        FHead = std::exchange(other.FHead, nullptr);
        FTail = std::exchange(other.FTail, nullptr);
        FCount = std::exchange(other.FCount, 0);
    }
    return *this;
}

void TLinkedQueue::Enqueue(TLogRec value)
{
    const TNodePointer node = new TNode{std::move(value), nullptr};
    // In an empty queue, the new node is both head and tail.
    if (FTail)
        FTail->NextNodePointer = node;
    else
        FHead = node;
    FTail = node;
    ++FCount;
}

TLogRec TLinkedQueue::Dequeue()
{
    if (!FHead)
        throw EListError("Попытка извлечь элемент из пустой очереди");
    const TNodePointer node = FHead;
    FHead = node->NextNodePointer;
    // Removing the last node also clears the tail, so the next Enqueue sets the head again.
    if (!FHead)
        FTail = nullptr;
    --FCount;
    TLogRec value = std::move(node->Value);
    delete node;
    return value;
}

void TLinkedQueue::Clear()
{
    // Iterative, so a long queue cannot exhaust the stack.
    while (FHead) {
        const TNodePointer node = FHead;
        FHead = node->NextNodePointer;
        delete node;
    }
    FTail = nullptr;
    FCount = 0;
}

TLinkedQueue TLinkedQueue::TakeAll()
{
    // The move constructor takes the three members and leaves this queue empty, without touching
    // any node.
    return std::move(*this);
}
