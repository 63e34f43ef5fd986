#pragma once

#include "status_view.h"

#include <span>
#include <vector>

class QTableWidget;

// What a grid of a Kalman filter window shows.
enum class KalmanValues : unsigned char {
    State,       // the state array, every element
    Measurement, // "N/A" for a measurement not selected in the last selection group
    Residual,    // "N/A" for a measurement not selected or rejected
};

// One grid: an array of one group, `columns` wide with the row numbers in
// column 0, scrolled together with the grid named `pair`.
struct KalmanGrid {
    const char* name = nullptr;  // objectName of the QTableWidget ("xMinus")
    const char* place = nullptr; // the layout's Place item it fills
    const char* caption = nullptr;
    unsigned short record = 0;
    const char* path = nullptr; // the array below the group data
    KalmanValues values = KalmanValues::State;
    const char* pair = nullptr;
};

// A Kalman filter window as data: its status layout (boxes with the times
// and a Place per grid), its grids, and where the measurement selection
// comes from (0: every measurement counts as selected).
struct KalmanWindow {
    const char* name = nullptr;
    const StatusLayout* layout = nullptr;
    std::span<const KalmanGrid> grids{};
    int columns = 6;
    bool paddedRowNumbers = false; // " 1 " rather than "1"
    unsigned short selectionGroup = 0;
    const char* selectionPath = nullptr;
};

// The Kalman filter windows: states and RMS (IIN, KAR, DAHS) and
// measurements with their residuals (IIN, KAR, DAHS), one implementation
// told by a KalmanWindow. Values fill the grids row by row, columns - 1 to a
// row; the grids have the rows the counts need (at least 13). A grid keeps
// its font when the window scales; the pair of a grid scrolls with it.
class TFormKalmanFilter : public TFormStatusView
{
    Q_OBJECT
public:
    TFormKalmanFilter(ViewerContext& context, QWidget* owner, const KalmanWindow& window);

    bool ResetData(int argument) override;
    QTableWidget* Grid(const char* name) const;

    static constexpr int kRows = 13;

protected:
    void RecordReceived(const CGroup_base& group) override;
    void PaintFrame() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Built {
        const KalmanGrid* spec;
        QTableWidget* table;
        bool fresh = false;
        // Per measurement: shown as "N/A" (model of the last record).
        std::vector<bool> hidden;
    };

    void Fill(Built& grid);
    void SetRows(QTableWidget* table, int rows);

    const KalmanWindow& _window;
    std::vector<Built> _grids;
    std::vector<bool> _selected; // per measurement, from the last selection group
};

// The six windows.
class TFormKfStateStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormKfStateStatus(ViewerContext& context, QWidget* owner = nullptr);
};
class TFormKarKfStateStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormKarKfStateStatus(ViewerContext& context, QWidget* owner = nullptr);
};
class TFormKfMeasurementsStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormKfMeasurementsStatus(ViewerContext& context, QWidget* owner = nullptr);
};
class TFormKarKfMeasurementsStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormKarKfMeasurementsStatus(ViewerContext& context, QWidget* owner = nullptr);
};
class TFormDahsKfStateStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormDahsKfStateStatus(ViewerContext& context, QWidget* owner = nullptr);
};
class TFormDahsKfMeasStatus : public TFormKalmanFilter
{
    Q_OBJECT
public:
    explicit TFormDahsKfMeasStatus(ViewerContext& context, QWidget* owner = nullptr);
};
