/*
 * Builds the item tree that describes a record's bytes and keeps each composite's size equal to
 * the sum of its parts. Items join their parent while they are constructed, and Bind later walks
 * children in that same order, handing each child the address just past its predecessor.
 */
#include "item.h"

#include <cstdio>

CItem::CItem(CComposite_item* parent, const char* name, unsigned short size)
    : _size(size), _name(name ? name : "")
{
    if (parent)
        parent->Add_item(this);
}

void CItem::AttachTo(CComposite_item* parent)
{
    _parent = parent;
}

void CItem::Print(int indent) const
{
    std::printf("%*s%3d  %s\n", indent, "", Get_size(), Get_name());
}

void CItem::Convert_byte_order()
{
    Convert_own_byte_order();
}

CComposite_item::CComposite_item(CComposite_item* parent, const char* name) : CItem(parent, name, 0)
{
    if (parent)
        _position = parent->Get_data_pointer();
}

void CComposite_item::Add_item(CItem* child)
{
    _children.Add(child);
    child->AttachTo(this);
    // A composite joins its own parent with size 0, so each later child's size must be added to
    // every ancestor: a 4-byte leaf added to A, which sits under B, grows both A and B by 4.
    for (CItem* p = this; p; p = p->Get_parent())
        p->SetSize(static_cast<unsigned short>(p->Get_size() + child->Get_size()));
}

void CComposite_item::Print(int indent) const
{
    std::printf("%*s%3d  %s ---\n", indent, "", Get_size(), Get_name());
    for (CItem* child : _children)
        child->Print(indent + 2);
}

void CComposite_item::Convert_byte_order()
{
    for (CItem* child : _children)
        child->Convert_byte_order();
}

unsigned char* CComposite_item::Bind(unsigned char* position)
{
    _position = position;
    unsigned char* p = position;
    for (CItem* child : _children)
        p = child->Bind(p);
    // The size becomes the span actually bound, so children of 2 and 4 bytes give 6.
    SetSize(static_cast<unsigned short>(p - position));
    return p;
}

void CComposite_item::Set_default()
{
    for (CItem* child : _children)
        child->Set_default();
}
