/*
 * Shows the raw byte streams of Groups 23 and 24 as text. Each record taken while capturing adds a
 * header line with its time, time base, receiver name and byte count, followed by its bytes as cut
 * by Raw_data_lines. These lines go to a pending list, and PaintFrame later moves them into the
 * list box. Both the pending list and the box are trimmed to the last kMaxLines lines. The Stop
 * button toggles capturing, and Save Log writes what the box holds.
 */
#include "form_aux_gps_data.h"

#include "log_file.h"

#include "file_dialog.h"
#include "gps_raw_data.h"
#include "message_box.h"
#include "record_buffers.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "window_names.h"
#include "zel_util.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <new>

// Each byte, whether printable or bracketed hex, counts one toward width, so hex-heavy lines are
// longer in characters. With width 2, the bytes 'A', 0x01, 'B' give "A<01>" and "B".
QStringList Raw_data_lines(const unsigned char* bytes, int count, int width)
{
    QStringList lines;
    QString line;
    int printable = 0;
    auto flush = [&] {
        // Empty lines are dropped, so a CR LF pair or repeated breaks add no blank lines.
        if (!line.isEmpty())
            lines << line;
        line.clear();
        printable = 0;
    };
    for (int i = 0; i < count; ++i) {
        const unsigned char byte = bytes[i];
        if (byte == '\r' || byte == '\n') {
            flush();
            continue;
        }
        // The break is made before adding, so a line that is exactly full followed by CR yields no
        // empty line.
        if (printable == width)
            flush();
        if (byte >= 0x20 && byte < 0x7F)
            line += QLatin1Char(static_cast<char>(byte));
        else
            line += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        ++printable;
    }
    flush();
    return lines;
}

QString Aux_receiver_name(unsigned type)
{
    static const char* const kNames[] = {"Unassigned",        "None",           "Novatel 3151",
                                         "Novatel Millenium", "Varnell Tasman", "Varnell 4000",
                                         "Ashtech Z-12",      "Ashtech G-12",   "Varnell 7400",
                                         "Varnell BD 112",    "Varnell BD 750", "Any"};
    // Types past the end of the table show as their number.
    if (type < std::size(kNames))
        return QString::fromLatin1(kNames[type]);
    return QString::number(type);
}

TFormAuxGpsData::TFormAuxGpsData(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner)
{
    NameWindow(*this, kFormAuxGpsData);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(12);
    ListBox1->setFont(fixed);
    ButtonStop = new QPushButton(tr("S&top"), this);
    ButtonStop->setObjectName(QStringLiteral("ButtonStop"));
    connect(ButtonStop, &QPushButton::clicked, this, &TFormAuxGpsData::StopClick);
    ButtonSaveLog = new QPushButton(tr("&Save Log"), this);
    ButtonSaveLog->setObjectName(QStringLiteral("ButtonSaveLog"));
    connect(ButtonSaveLog, &QPushButton::clicked, this, &TFormAuxGpsData::SaveLogClick);
    SetDesignClientSize(kClientWidth, kClientHeight);

    Get_or_register<CGroup23>(Groups(), _group23);
    Get_or_register<CGroup24>(Groups(), _group24);
}

void TFormAuxGpsData::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    if (!ListBox1)
        return;
    const QRect close = buttonClose->geometry();
    ListBox1->setGeometry(8, 8, width - 16, close.top() - 16);
    ButtonStop->setGeometry(8, close.top(), close.width(), close.height());
    ButtonSaveLog->setGeometry(16 + close.width(), close.top(), close.width(), close.height());
}

void TFormAuxGpsData::FormResize()
{
    KeepFontSize(ListBox1);
    KeepSize(ButtonStop);
    KeepSize(ButtonSaveLog);
    KeepSize(buttonClose);
    TFormZelView::FormResize();
}

int TFormAuxGpsData::GroupReceived(int)
{
    // Group 23 is checked first, so if both just arrived in one call only Group 23 is added. A
    // return of 1 means a record was used.
    if (JustReceived(_group23))
        Add(*_group23, 1);
    else if (JustReceived(_group24))
        Add(*_group24, 2);
    else
        return 0;
    return 1;
}

void TFormAuxGpsData::Add(CGps_raw_data& record, int receiver)
{
    if (!_capturing)
        return;
    // One count serves both the header's byte total and the number of bytes read from Raw_data.
    const int count = record.Apply_counts();
    _receiver = receiver;
    const unsigned type = record.GPS_receiver_type.Get();
    // Hours wrap at 24 for any nonzero time type, and microseconds are always shown.
    _pending << Time_text(record.Time_1.Get(), record.Time_1_type.Get() != 0, true) +
                    QLatin1Char(' ') + Time_type_text(record.Time_1_type.Get()) +
                    QStringLiteral("  ") + Aux_receiver_name(type) + QStringLiteral("  ") +
                    QString::number(count) + QStringLiteral(" bytes");
    _pending << Raw_data_lines(record.Raw_data.Get_data_pointer(), count);
    // Only the last lines can be shown; the rest would be dropped at once.
    if (_pending.size() > kMaxLines)
        _pending.erase(_pending.begin(), _pending.end() - kMaxLines);
    MarkDirty();
}

void TFormAuxGpsData::PaintFrame()
{
    TFormZelView::PaintFrame();
    // The title names the receiver of the most recently added record, 1 or 2, and keeps the
    // default title until one arrives.
    if (_receiver != 0)
        setWindowTitle(QStringLiteral("Raw Auxiliary GNSS %1 Data").arg(_receiver));
    if (_pending.isEmpty())
        return;
    try {
        ListBox1->addItems(_pending);
        _pending.clear();
        // Removing from the top drops the oldest lines, so the box never holds more than
        // kMaxLines.
        const int excess = ListBox1->count() - kMaxLines;
        for (int i = 0; i < excess; ++i)
            delete ListBox1->takeItem(0);
        ListBox1->scrollToBottom();
    } catch (const std::bad_alloc&) {
        // On allocation failure both the box and the queue are emptied, so the next frame starts
        // fresh.
        ListBox1->clear();
        _pending.clear();
    }
}

bool TFormAuxGpsData::ResetData(int argument)
{
    // Only argument 0 clears; other values are refused.
    if (argument != 0)
        return false;
    _pending.clear();
    ListBox1->clear();
    return true;
}

void TFormAuxGpsData::StopClick()
{
    // While stopped, arriving records are dropped, not queued, so restarting shows only new data.
    _capturing = !_capturing;
    ButtonStop->setText(_capturing ? tr("S&top") : tr("S&tart"));
}

void TFormAuxGpsData::SaveLogClick()
{
    const QString path = AskLogPath(this, Options());
    // An empty path from AskLogPath writes nothing.
    if (!path.isEmpty())
        WriteLog(path);
}

bool TFormAuxGpsData::WriteLog(const QString& path)
{
    return WriteListLog(*ListBox1, path, this, windowTitle());
}
