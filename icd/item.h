#pragma once

#include "simple_listS.h"

#include <cstdint>
#include <string>

class CComposite_item;

// How generic code (formatting, decoding, settings tables) sees a leaf's value.
enum class EValue_kind { None, Unsigned, Signed, Real, Text, Bytes };

// One named field bound to a place in a record's byte buffer. It keeps no copy
// of the value: reads and writes go to the bound bytes.
class CItem
{
public:
    CItem(CComposite_item* parent, const char* name, unsigned short size);
    virtual ~CItem() = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    virtual void Print(int indent) const;
    virtual void Convert_byte_order();
    virtual void Convert_own_byte_order() {}
    virtual unsigned char* Bind(unsigned char* position) = 0;
    virtual unsigned char* Get_data_pointer() const = 0;
    virtual void Set_default() {}

    unsigned short Get_size() const { return _size; }
    const char* Get_name() const { return _name.c_str(); }
    CComposite_item* Get_parent() const { return _parent; }

    // Generic value access; leaves override what applies to them.
    virtual EValue_kind ValueKind() const { return EValue_kind::None; }
    virtual bool IsComposite() const { return false; }
    virtual bool IsNotAvailable() const { return false; }
    virtual long long GetInteger() const { return 0; }
    virtual double GetReal() const { return static_cast<double>(GetInteger()); }
    virtual std::string GetString() const { return {}; }
    virtual void SetInteger(long long) {}
    virtual void SetReal(double value) { SetInteger(static_cast<long long>(value)); }

protected:
    friend class CComposite_item;
    void SetSize(unsigned short size) { _size = size; }
    void AttachTo(CComposite_item* parent);

private:
    unsigned short _size;
    std::string _name;
    CComposite_item* _parent = nullptr;
};

// An item made of other items; it occupies exactly its children's bytes.
class CComposite_item : public CItem
{
public:
    CComposite_item(CComposite_item* parent, const char* name);

    void Add_item(CItem* child);

    void Print(int indent) const override;
    void Convert_byte_order() override;
    unsigned char* Bind(unsigned char* position) override;
    unsigned char* Get_data_pointer() const override { return _position; }
    void Set_default() override;
    bool IsComposite() const override { return true; }

    int ChildCount() const { return _children.Count(); }
    // Children that are part of the wire image (an array's used elements).
    virtual int BoundChildCount() const { return _children.Count(); }
    // Whether BoundChildCount() can change: an array's; any other
    // composite's is its ChildCount().
    virtual bool IsCounted() const { return false; }
    CItem* GetChild(int index) const { return _children.Get(index); }
    TIterator<CItem*>* New_iterator() const { return _children.New_iterator(); }

protected:
    unsigned char* _position = nullptr;

private:
    TA_simple_list<CItem*> _children{128};
};
