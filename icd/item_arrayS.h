/*
 * Template for a fixed-capacity array item that creates and owns all its elements up front, while
 * only the first "used" count of them are laid out, defaulted and byte-swapped. Set_number_used
 * only moves that count, so the layout follows it at the next Bind.
 */
#pragma once

#include "item.h"

#include <cstdio>
#include <memory>
#include <vector>

// A counted array of like items; it creates and owns its elements, named by
// the array's name, a blank and the index.
template <class T> class TItem_array : public CComposite_item
{
public:
    TItem_array(CComposite_item* parent, const char* name, int capacity)
        : CComposite_item(parent, name), _numberOfItems(capacity), _numberOfItemsUsed(capacity)
    {
        _items.reserve(capacity);
        char nameBuffer[160];
        for (int i = 0; i < capacity; ++i) {
            std::snprintf(nameBuffer, sizeof nameBuffer, "%s %d", name, i);
            // Each element registers with this array through CItem's constructor, so at first all
            // capacity elements count toward the array's and its ancestors' sizes. Names longer
            // than the buffer are cut short.
            _items.push_back(std::make_unique<T>(this, nameBuffer));
        }
    }

    // Only the used elements are part of the wire image.
    unsigned char* Bind(unsigned char* position) override
    {
        _position = position;
        unsigned char* p = position;
        for (int i = 0; i < _numberOfItemsUsed; ++i)
            p = _items[i]->Bind(p);
        // The size covers the used elements only: 3 used elements of 2 bytes give 6.
        SetSize(static_cast<unsigned short>(p - position));
        return p;
    }
    void Set_default() override
    {
        for (int i = 0; i < _numberOfItemsUsed; ++i)
            _items[i]->Set_default();
    }
    void Convert_byte_order() override
    {
        for (int i = 0; i < _numberOfItemsUsed; ++i)
            _items[i]->Convert_byte_order();
    }

    void Set_number_used(int numItems)
    {
        // Only the capacity is checked here; positions and sizes change only when the record is
        // bound again.
        ZEL_ASSERT(_numberOfItems >= numItems);
        _numberOfItemsUsed = numItems;
    }
    T& Get_item(int index) const
    {
        ZEL_ASSERT(index < _numberOfItemsUsed);
        return *_items[index];
    }
    int BoundChildCount() const override { return _numberOfItemsUsed; }
    bool IsCounted() const override { return true; }
    int Get_number_used() const { return _numberOfItemsUsed; }
    int Get_capacity() const { return _numberOfItems; }

private:
    int _numberOfItems;
    int _numberOfItemsUsed;
    std::vector<std::unique_ptr<T>> _items;
};
