#pragma once

#include "status_view.h"

class QTableWidget;

// "Integrated Navigator Status": a tab of counters per process of the
// integrated navigator (groups 20006-20009, 20028, 20029) and one grid of
// their sixteen data words, a column per process. It keeps the last values
// when another ZEL is selected.
class TFormIinStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormIinStatus(ViewerContext& context, QWidget* owner = nullptr);

    QTableWidget* Data = nullptr;

protected:
    void RecordReceived(const CGroup_base& group) override;
    void PaintFrame() override;

private:
    // The data words of each column as last received (model per record).
    static constexpr int kColumns = 6;
    static constexpr int kWords = 16;
    struct Column {
        double words[kWords] = {};
        bool fresh = false;
    };
    Column _columns[kColumns];
};

// "Ok" for a file-open status of 1, "Error" for any other, "N/A" when not
// available.
QString File_open_text(const CItem& field);
