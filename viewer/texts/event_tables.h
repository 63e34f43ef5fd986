#pragma once

// Status event tables of Group 10: {mask, set id, cleared id} entries ending
// with a zero mask; the ids are string-table identifiers.

#include "zel_util.h"

// The message log's tables, one per status word. An id whose entry in the
// string table is missing names a change that is not logged.
extern const StatusEvent kGeneralStatusAEvents[];
extern const StatusEvent kGeneralStatusBEvents[];
extern const StatusEvent kGeneralStatusCEvents[];
// FDIR Level 1 has a second table for System mode (one more bit).
extern const StatusEvent kFdirLevel1Events[];
extern const StatusEvent kFdirLevel1SystemEvents[];
extern const StatusEvent kFdirLevel2Events[];
extern const StatusEvent kFdirLevel3Events[];
extern const StatusEvent kFdirLevel4Events[];
extern const StatusEvent kFdirLevel5Events[];

// The main window's alerts on General Status A, for Post_status_events:
// error notices (WM_NOTICE_ERROR) when a bit becomes set, and information
// notices (WM_NOTICE_INFO), of which there are none.
extern const StatusEvent kNoticeErrorEvents[];
extern const StatusEvent kNoticeInfoEvents[];
