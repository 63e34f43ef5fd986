/*
 * Builds the byte stream of DriveLog. For each Group 1 record at t = i / rate it appends the
 * position and motion fields; once every perSecond records it first appends the date message, the
 * navigation-mode message and a Group 10 whose status bits grow over the drive. Each record gets
 * its checksum set before its bytes are copied.
 */
#include "drive_log.h"

#include "icd_base.h"
#include "messages_control.h"
#include "navigation_groups.h"
#include "status_groups.h"

#include <algorithm>
#include <cmath>

namespace {

void Put(QByteArray& to, CIcd_base& record)
{
    // The checksum is set before the copy, so each appended record is complete.
    record.Set_checksum();
    to.append(reinterpret_cast<const char*>(record.Get_data_pointer()),
              static_cast<qsizetype>(record.Get_size()));
}

void Tag(CGroup_base& group, double time)
{
    group.Time_1.Set(time);
    group.Time_1_type.Set(1);
}

} // namespace

QByteArray DriveLog::Bytes() const
{
    QByteArray bytes;
    // With the defaults, 10 s at 5 Hz gives 50 Group 1 records, and perSecond = 5 puts the
    // once-a-second records before records 0, 5, 10 and so on.
    const int records = static_cast<int>(std::lround(seconds * rate));
    // max keeps perSecond at least 1, so the modulo below never divides by zero when rate rounds
    // to 0.
    const int perSecond = std::max(1, static_cast<int>(std::lround(rate)));
    for (int i = 0; i < records; ++i) {
        const double t = i / rate;
        if (i % perSecond == 0) {
            CMessage56 date;
            date.Date_year.Set(2026);
            date.Date_month.Set(6);
            date.Date_day_date.Set(15);
            Put(bytes, date);
            CMessage50 mode;
            // Mode 1 for the first half of the drive, and mode 2 from t = seconds / 2 on.
            mode.Navigation_mode.Set(t < seconds / 2 ? 1 : 2);
            Put(bytes, mode);
            CGroup10 status;
            Tag(status, start + t);
            unsigned long bits = 1u << 8; // initial position valid
            // With seconds = 10, only bit 8 is set at t = 3. From t = 4 (past 3.33) bits 0, 3 and
            // 4 join it, and from t = 7 (past 6.67) bit 16 as well.
            if (t >= seconds / 3)
                bits |= (1u << 0) | (1u << 3) | (1u << 4);
            if (t >= 2 * seconds / 3)
                bits |= 1u << 16;
            status.General_status_A.Set(bits);
            Put(bytes, status);
        }
        CGroup1 g;
        Tag(g, start + t);
        g.Position.Latitude.Set(Latitude(t));
        g.Position.Longitude.Set(Longitude(t));
        g.Position.Altitude.Set(70.0 + t);
        g.Velocity.North.Set(11.1f);
        g.Velocity.East.Set(7.9f);
        g.Velocity.Down.Set(0.0f);
        g.Attitude.Heading.Set(45.0);
        g.Speed.Set(13.6f);
        Put(bytes, g);
    }
    return bytes;
}
