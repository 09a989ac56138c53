#include "common/PrintMarkup.h"

#include <algorithm>
#include <array>
#include <memory>

// The removal rules search the whole text again after every removal, which
// costs the length of the text per tag. Here the text is a linked list of
// characters, and every "#" that currently starts a tag sits in a list of its
// tag letter kept in text order, so the first tag of a letter is the head of
// its list. A removal only joins the characters on both sides of the removed
// part; the one tag that can form there is put into its list at once:
// - after a tag closed by "#": the closing "#" started a tag of that letter
//   or nothing, and the "#" before the removed part now starts that tag in
//   its place, the same spot in text order;
// - after "#G": no tag of the eight higher ranks exists (or "#G" would not
//   be handled), and no "#G" lies before the removed part, so the new tag
//   is first in its list.
// Every character is removed at most once, so the whole run is linear.

namespace {

constexpr char16_t Hash = u'#';
constexpr char16_t LineFeed = u'\n';
constexpr char16_t LiteralHash = 0x0001; // stands for "###" while tags are removed
constexpr int None = -1;

// Tag letters in the order they are handled; "#G" comes last and closes
// differently.
constexpr std::array<char16_t, 9> TagLetters = {u'P', u'F', u'M', u'C', u'L', u'Q', u'E', u'B', u'G'};
constexpr int TagF = 1;
constexpr int TagG = 8;
constexpr int HashClosedTagCount = 8;

int TagIndex(char16_t c)
{
    for (std::size_t i = 0; i < TagLetters.size(); ++i)
        if (TagLetters[i] == c)
            return int(i);
    return None;
}

// A buffer that is not cleared: every element is written before it is read.
template <typename T>
using TBuffer = std::unique_ptr<T[]>;

template <typename T>
TBuffer<T> NewBuffer(std::size_t size)
{
    return TBuffer<T>(new T[size]);
}

class TMarkupText
{
public:
    explicit TMarkupText(const QString &text);

    // Removes tags until none is left or one lacks its closing character.
    void RemoveTags();
    QString PlainText() const;

private:
    struct TTagList
    {
        int Head = None; // "#" numbers
        int Tail = None;
    };

    // Both are false when the tag lacks its closing character.
    bool RemoveHashClosedTag(int tag);
    bool RemoveGTag();

    int AddNode(char16_t c);
    void LinkAfter(int node, int before, int after);
    void RemoveRange(int first, int last);
    void RemoveNode(int node);

    // Tag lists hold the "#" characters by their number in the text.
    void AppendTag(int hash, int tag);
    void PushFrontTag(int hash, int tag);
    void ReplaceTag(int oldHash, int newHash);
    void UnlinkTag(int hash);
    // The tag the "#" node starts now, or None.
    int TagAfter(int node) const;

    // Characters, by node.
    TBuffer<char16_t> FChar;
    TBuffer<int> FNext, FPrev;
    TBuffer<int> FHashOf;                // number of a "#" node
    // "#" characters, by number, in text order.
    TBuffer<int> FHashNode;
    TBuffer<int> FHashNext, FHashPrev;
    TBuffer<int> FTagNext, FTagPrev;
    TBuffer<signed char> FTag;           // the tag list a "#" is in
    std::array<TTagList, TagLetters.size()> FTags;
    int FNodeCount = 0;
    int FFirst = None;
    int FFirstHash = None;
};

TMarkupText::TMarkupText(const QString &text)
{
    const qsizetype size = text.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    // A "#F" removal adds at most one line feed for the three characters it
    // takes away.
    const std::size_t capacity = std::size_t(size) + std::size_t(size) / 3 + 1;
    FChar = NewBuffer<char16_t>(capacity);
    FNext = NewBuffer<int>(capacity);
    FPrev = NewBuffer<int>(capacity);
    FHashOf = NewBuffer<int>(capacity);
    const std::size_t hashCount = std::size_t(std::count(chars, chars + size, Hash)) + 1;
    FHashNode = NewBuffer<int>(hashCount);
    FHashNext = NewBuffer<int>(hashCount);
    FHashPrev = NewBuffer<int>(hashCount);
    FTagNext = NewBuffer<int>(hashCount);
    FTagPrev = NewBuffer<int>(hashCount);
    FTag = NewBuffer<signed char>(hashCount);

    int last = None;
    int hashes = 0;
    for (qsizetype i = 0; i < size;) {
        char16_t c = chars[i];
        if (c == Hash && i + 2 < size && chars[i + 1] == Hash && chars[i + 2] == Hash) {
            c = LiteralHash;
            i += 3;
        } else {
            ++i;
        }
        const int node = AddNode(c);
        LinkAfter(node, last, None);
        last = node;
        if (c == Hash) {
            const int hash = hashes++;
            FHashOf[node] = hash;
            FHashNode[hash] = node;
            FHashPrev[hash] = hash - 1;
            FHashNext[hash] = None;
            FTag[hash] = None;
            if (hash > 0)
                FHashNext[hash - 1] = hash;
        }
    }
    FFirstHash = hashes > 0 ? 0 : None;
    // Tags present from the start, in text order.
    for (int hash = 0; hash < hashes; ++hash)
        if (const int tag = TagAfter(FHashNode[hash]); tag != None)
            AppendTag(hash, tag);
}

void TMarkupText::RemoveTags()
{
    for (;;) {
        int tag = None;
        for (int i = 0; i < HashClosedTagCount && tag == None; ++i)
            if (FTags[i].Head != None)
                tag = i;
        if (tag != None) {
            if (!RemoveHashClosedTag(tag))
                return;
        } else if (FTags[TagG].Head != None) {
            if (!RemoveGTag())
                return;
        } else {
            return;
        }
    }
}

bool TMarkupText::RemoveHashClosedTag(int tag)
{
    const int startHash = FTags[tag].Head;
    // The letter follows the "#", so the next "#" of the text closes the tag.
    const int closeHash = FHashNext[startHash];
    if (closeHash == None)
        return false;
    const int start = FHashNode[startHash];
    const int close = FHashNode[closeHash];
    const int before = FPrev[start];
    const int after = FNext[close];
    const bool lineFeed = tag == TagF && before != None && FPrev[before] != None && FChar[before] != LineFeed;
    if (!lineFeed && before != None && FChar[before] == Hash && after != None && TagIndex(FChar[after]) != None)
        ReplaceTag(closeHash, FHashOf[before]);
    RemoveRange(start, close);
    if (lineFeed)
        LinkAfter(AddNode(LineFeed), before, after);
    return true;
}

bool TMarkupText::RemoveGTag()
{
    const int start = FHashNode[FTags[TagG].Head];
    int close = FNext[FNext[start]];
    while (close != None && FChar[close] != u'D')
        close = FNext[close];
    if (close == None)
        return false;
    const int before = FPrev[start];
    const int after = FNext[close];
    RemoveRange(start, close);
    if (before != None && FChar[before] == Hash && after != None)
        if (const int tag = TagIndex(FChar[after]); tag != None)
            PushFrontTag(FHashOf[before], tag);
    // The first "#" of the text has no "#" before it, so removing it joins
    // no new tag.
    if (FFirstHash != None)
        RemoveNode(FHashNode[FFirstHash]);
    return true;
}

QString TMarkupText::PlainText() const
{
    // Every character may become two (a line feed becomes CR LF).
    QString result(qsizetype(FNodeCount) * 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    char16_t *const begin = out;
    for (int node = FFirst; node != None; node = FNext[node]) {
        const char16_t c = FChar[node];
        if (c == LiteralHash) {
            *out++ = Hash;
        } else if (c == LineFeed) {
            *out++ = u'\r';
            *out++ = LineFeed;
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - begin);
    return result;
}

int TMarkupText::AddNode(char16_t c)
{
    FChar[FNodeCount] = c;
    return FNodeCount++;
}

void TMarkupText::LinkAfter(int node, int before, int after)
{
    FPrev[node] = before;
    FNext[node] = after;
    if (before == None)
        FFirst = node;
    else
        FNext[before] = node;
    if (after != None)
        FPrev[after] = node;
}

void TMarkupText::RemoveRange(int first, int last)
{
    for (int node = first;;) {
        const int next = FNext[node];
        RemoveNode(node);
        if (node == last)
            return;
        node = next;
    }
}

void TMarkupText::RemoveNode(int node)
{
    const int prev = FPrev[node];
    const int next = FNext[node];
    if (prev == None)
        FFirst = next;
    else
        FNext[prev] = next;
    if (next != None)
        FPrev[next] = prev;
    if (FChar[node] != Hash)
        return;
    const int hash = FHashOf[node];
    UnlinkTag(hash);
    const int hashPrev = FHashPrev[hash];
    const int hashNext = FHashNext[hash];
    if (hashPrev == None)
        FFirstHash = hashNext;
    else
        FHashNext[hashPrev] = hashNext;
    if (hashNext != None)
        FHashPrev[hashNext] = hashPrev;
}

void TMarkupText::AppendTag(int hash, int tag)
{
    TTagList &list = FTags[tag];
    FTag[hash] = static_cast<signed char>(tag);
    FTagPrev[hash] = list.Tail;
    FTagNext[hash] = None;
    if (list.Tail == None)
        list.Head = hash;
    else
        FTagNext[list.Tail] = hash;
    list.Tail = hash;
}

void TMarkupText::PushFrontTag(int hash, int tag)
{
    TTagList &list = FTags[tag];
    FTag[hash] = static_cast<signed char>(tag);
    FTagPrev[hash] = None;
    FTagNext[hash] = list.Head;
    if (list.Head == None)
        list.Tail = hash;
    else
        FTagPrev[list.Head] = hash;
    list.Head = hash;
}

void TMarkupText::ReplaceTag(int oldHash, int newHash)
{
    const int tag = FTag[oldHash];
    TTagList &list = FTags[tag];
    const int prev = FTagPrev[oldHash];
    const int next = FTagNext[oldHash];
    FTag[newHash] = static_cast<signed char>(tag);
    FTagPrev[newHash] = prev;
    FTagNext[newHash] = next;
    if (prev == None)
        list.Head = newHash;
    else
        FTagNext[prev] = newHash;
    if (next == None)
        list.Tail = newHash;
    else
        FTagPrev[next] = newHash;
    FTag[oldHash] = None;
}

void TMarkupText::UnlinkTag(int hash)
{
    const int tag = FTag[hash];
    if (tag == None)
        return;
    TTagList &list = FTags[tag];
    const int prev = FTagPrev[hash];
    const int next = FTagNext[hash];
    if (prev == None)
        list.Head = next;
    else
        FTagNext[prev] = next;
    if (next == None)
        list.Tail = prev;
    else
        FTagPrev[next] = prev;
    FTag[hash] = None;
}

int TMarkupText::TagAfter(int node) const
{
    const int next = FNext[node];
    return next == None ? None : TagIndex(FChar[next]);
}

} // namespace

QString ConvertPrintMarkup(const QString &text)
{
    TMarkupText markup(text);
    markup.RemoveTags();
    return markup.PlainText();
}
