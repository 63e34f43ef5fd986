/*
 * Five templates that each group three TScalar<T> members of one type under one composite item.
 * Each member passes the composite as its parent and has a fixed component name, while the
 * composite itself gets its parent and name through CComposite_item. Only TXyz has a constructor
 * that takes starting values; the other templates leave their members at TScalar's defaults.
 */
#pragma once

#include "scalarS.h"

// Three scalars of one type under one composite; names fixed by the kind.
template <class T> class TXyz : public CComposite_item
{
public:
    // The defaults give a composite with no parent and an empty name.
    TXyz(CComposite_item* parent = nullptr, const char* name = "") : CComposite_item(parent, name)
    {
    }
    // These member initializers take the place of the default member initializers below, so X, Y
    // and Z get x, y and z under the same fixed names.
    TXyz(CComposite_item* parent, const char* name, T x, T y, T z)
        : CComposite_item(parent, name), X(this, "X Component", x), Y(this, "Y Component", y),
          Z(this, "Z Component", z)
    {
    }
    TScalar<T> X{this, "X Component"};
    TScalar<T> Y{this, "Y Component"};
    TScalar<T> Z{this, "Z Component"};
};

template <class T> class TRph : public CComposite_item
{
public:
    TRph(CComposite_item* parent = nullptr, const char* name = "") : CComposite_item(parent, name)
    {
    }
    TScalar<T> Roll{this, "Roll Component"};
    TScalar<T> Pitch{this, "Pitch Component"};
    TScalar<T> Heading{this, "Heading Component"};
};

template <class T> class TNed : public CComposite_item
{
public:
    TNed(CComposite_item* parent = nullptr, const char* name = "") : CComposite_item(parent, name)
    {
    }
    TScalar<T> North{this, "North Component"};
    TScalar<T> East{this, "East Component"};
    TScalar<T> Down{this, "Down Component"};
};

template <class T> class TLat_lon_alt : public CComposite_item
{
public:
    TLat_lon_alt(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }
    TScalar<T> Latitude{this, "Latitude Component"};
    TScalar<T> Longitude{this, "Longitude Component"};
    TScalar<T> Altitude{this, "Altitude Component"};
};

template <class T> class TLon_tra_dwn : public CComposite_item
{
public:
    TLon_tra_dwn(CComposite_item* parent = nullptr, const char* name = "")
        : CComposite_item(parent, name)
    {
    }
    TScalar<T> Longitudinal{this, "Longitudinal Component"};
    TScalar<T> Transverse{this, "Transverse Component"};
    TScalar<T> Down{this, "Down Component"};
};
