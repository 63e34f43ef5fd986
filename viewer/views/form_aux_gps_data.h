#pragma once

#include "form_zel_view.h"

#include <QStringList>

class CGps_raw_data;
class CGroup23;
class CGroup24;
class QListWidget;
class QPushButton;

// The lines of one raw auxiliary record as the list shows them: the bytes
// cut into lines of at most `width` printable characters, broken at CR or
// LF; other bytes as two hexadecimal digits in angle brackets.
QStringList Raw_data_lines(const unsigned char* bytes, int count, int width = 120);
// The auxiliary receiver's name by its type ("GPS Receiver Type").
QString Aux_receiver_name(unsigned type);

// "Raw Auxiliary GNSS Data": the byte streams of the auxiliary receivers
// (Groups 23 and 24) as lines of text, each record after a header line.
class TFormAuxGpsData : public TFormZelView
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kClientWidth = 620;
    static constexpr int kClientHeight = 400;

    explicit TFormAuxGpsData(ViewerContext& context, QWidget* owner = nullptr);

    int GroupReceived(int) override;
    bool ResetData(int argument) override;

    // Writes the list to the file, CR LF after each line.
    bool WriteLog(const QString& path);
    bool Capturing() const { return _capturing; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* ButtonStop = nullptr;
    QPushButton* ButtonSaveLog = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormResize() override;
    void PaintFrame() override;

private:
    void Add(CGps_raw_data& record, int receiver);
    void StopClick();
    void SaveLogClick();

    CGroup23* _group23 = nullptr;
    CGroup24* _group24 = nullptr;
    bool _capturing = true;
    QStringList _pending;
    int _receiver = 0;
};
