/*
 * Declares an iteration protocol and a fixed-capacity list that keeps its items in one array and
 * hands out iterators over them. A caller gets an iterator from New_iterator, calls First, then
 * reads Current_item and calls Next until Is_done. The list must outlive every iterator it made.
 */
#pragma once

#include "zel_assert.h"

#include <memory>

template <class T> class TIterator
{
public:
    virtual ~TIterator() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Is_done() const = 0;
    virtual T Current_item() const = 0;
};

template <class T> class TAbstract_list
{
public:
    virtual ~TAbstract_list() = default;
    virtual TIterator<T>* New_iterator() const = 0;
};

// A list in one array allocated at construction; full is a programming error.
template <class T> class TA_simple_list : public TAbstract_list<T>
{
public:
    // Every capacity slot is value-initialised at once, so T needs a default constructor; Count
    // starts at zero.
    explicit TA_simple_list(int capacity) : maxItems(capacity), items(new T[capacity]()) {}

    void Add(const T& item)
    {
        ZEL_ASSERT(maxItems > itemsInList);
        items[itemsInList++] = item;
    }
    const T& Get(int index) const
    {
        ZEL_ASSERT(index < Count());
        return items[index];
    }
    T& Get(int index)
    {
        ZEL_ASSERT(index < Count());
        return items[index];
    }
    int Count() const { return itemsInList; }
    int Capacity() const { return maxItems; }
    TIterator<T>* New_iterator() const override;

    // Range-for support for our own code.
    const T* begin() const { return items.get(); }
    // Only added items are visited: with capacity 8 and three adds, end is begin plus 3.
    const T* end() const { return items.get() + itemsInList; }

private:
    int maxItems;
    int itemsInList = 0;
    std::unique_ptr<T[]> items;
};

template <class T> class TA_simple_list_iterator : public TIterator<T>
{
public:
    explicit TA_simple_list_iterator(const TA_simple_list<T>& list) : _list(list) {}
    void First() override { _index = 0; }
    void Next() override { ++_index; }
    bool Is_done() const override { return _index >= _list.Count(); }
    T Current_item() const override { return _list.Get(_index); }

private:
    const TA_simple_list<T>& _list;
    int _index = 0;
};

// The iterator is made with new and the caller deletes it; TIterator's virtual destructor makes
// deleting it through the base pointer valid.
template <class T> TIterator<T>* TA_simple_list<T>::New_iterator() const
{
    return new TA_simple_list_iterator<T>(*this);
}
