#pragma once

#include "icd_base.h"
#include "item_path.h"

// Field access by path below a record's data composite: the simulator knows
// records only through their declarations.
inline CItem* Field(const CIcd_base& record, const char* path)
{
    return record.Data() ? FindItem(*record.Data(), path) : nullptr;
}

inline void Put(const CIcd_base& record, const char* path, double value)
{
    if (CItem* item = Field(record, path))
        item->SetReal(value);
}

inline long long Get(const CIcd_base& record, const char* path, long long fallback = 0)
{
    const CItem* item = Field(record, path);
    return item ? item->GetInteger() : fallback;
}

inline void PutText(const CIcd_base& record, const char* path, const char* text)
{
    if (CItem* item = Field(record, path); item && item->ValueKind() == EValue_kind::Text)
        static_cast<TScalar<char*>*>(item)->Set_text(text);
}

// After a count field changed: lay the record out again and stamp its envelope.
inline void Relayout(CIcd_base& record)
{
    record.Apply_counts();
    record.Header().Byte_count.Set(static_cast<unsigned short>(record.Get_size() - 8));
    record.Footer().Set_default();
}
