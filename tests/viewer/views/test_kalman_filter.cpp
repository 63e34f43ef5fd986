// The Kalman filter windows: grids filled row by row from the clamped
// counts, "N/A" for measurements not selected or rejected, paired grids
// scrolling together, the hint, reset; and each window against a simulated
// ZEL.
#include "form_kalman_filter.h"
#include "group20003.h"
#include "group20004.h"
#include "group20031.h"
#include "group20032.h"
#include "group20033.h"
#include "navigator_window_fixture.h"
#include "window_catalogue.h"
#include "window_names.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <limits>

namespace {

using KalmanFilterTest = WindowFixture;

// The texts of a grid's data cells in fill order (row by row).
QStringList Values(const QTableWidget* table)
{
    // Column 0 holds the row label and is skipped. With five value columns, list index k is state
    // k: index 7 is row 1, column 3.
    QStringList values;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 1; c < table->columnCount(); ++c)
            values << table->item(r, c)->text();
    return values;
}

QString Value_text(double value)
{
    // The grids show three decimals, so 0.125 becomes "0.125" and -4.5 becomes "-4.500".
    return QString::number(value, 'f', 3);
}

} // namespace

TEST_F(KalmanFilterTest, StateGridsShowEveryStateOfAFullRecordAndEmptyTheRest)
{
    auto* window = Create<TFormKalmanFilter>(kFormKfStateStatus);
    ASSERT_NE(window, nullptr);
    window->show();
    QTableWidget* xMinus = window->Grid("xMinus");
    QTableWidget* rmsMinus = window->Grid("rmsMinus");
    ASSERT_TRUE(xMinus && rmsMinus);
    EXPECT_EQ(xMinus->columnCount(), 6);
    EXPECT_EQ(xMinus->rowCount(), 13);
    // State rows are labelled with a space on each side, unlike the measurement rows.
    EXPECT_EQ(Cell(xMinus, 0, 0), " 1 ");
    EXPECT_EQ(Cell(xMinus, 12, 0), " 13 ");

    // The grid never has fewer than 13 rows and holds five states a row. So 110 states need 22
    // rows, while 7 and 0 states stay at 13 rows. Running 7 after 110 checks that cells filled
    // earlier are emptied.
    const struct {
        int states;
        unsigned short wire; // Number of States as sent
        int rows;
    } cases[] = {
        {110, 110, 22},   // every state, in the rows it needs
        {7, 7, 13},       // row 0 and two cells of row 1
        {110, 65535, 22}, // a wire count past the capacity is clamped
        {0, 0, 13},
    };
    for (const auto& c : cases) {
        CGroup20031 states;
        // Set_counts lays out the states. Number_of_states is overwritten afterwards with the wire
        // value, so the 65535 case exercises the window's clamp to the 110 laid out.
        states.Set_counts(c.states);
        states.Update_time.Set(12.25);
        for (int k = 0; k < c.states; ++k) {
            states.X_minus.Get_item(k).Set(k + 0.125);
            states.Rms_minus.Get_item(k).Set(-k - 1.5);
        }
        states.Number_of_states.Set(c.wire);
        Dispatch(states);
        EXPECT_EQ(Text(window, "UpdateTime"), "12.250");
        ASSERT_EQ(xMinus->rowCount(), c.rows) << c.wire;
        const QStringList x = Values(xMinus);
        const QStringList rms = Values(rmsMinus);
        for (int k = 0; k < x.size(); ++k) {
            // State k shows k + 0.125 (state 3 reads "3.125") and its RMS shows -k - 1.5 (state 3
            // reads "-4.500"). Every cell past the count must be empty.
            EXPECT_EQ(x[k], k < c.states ? Value_text(k + 0.125) : QString()) << c.wire << " " << k;
            EXPECT_EQ(rms[k], k < c.states ? Value_text(-k - 1.5) : QString())
                << c.wire << " " << k;
        }
        // The last row's label is the row count, e.g. " 22 " for 110 states and " 13 " otherwise.
        EXPECT_EQ(Cell(xMinus, c.rows - 1, 0), QStringLiteral(" %1 ").arg(c.rows));
    }

    // Not-available and non-finite states.
    CGroup20031 states;
    // Two states: the first is left not available and the second is NaN, and both show "N/A".
    states.Set_counts(2);
    states.X_minus.Get_item(0).Set_default();
    states.X_minus.Get_item(1).Set(std::numeric_limits<double>::quiet_NaN());
    Dispatch(states);
    EXPECT_EQ(Cell(xMinus, 0, 1), "N/A");
    EXPECT_EQ(Cell(xMinus, 0, 2), "N/A");

    // This window returns true from ResetData and empties the update time and every state cell.
    EXPECT_TRUE(window->ResetData(0));
    EXPECT_EQ(Text(window, "UpdateTime"), "");
    for (const QString& value : Values(xMinus))
        EXPECT_EQ(value, "");
}

TEST_F(KalmanFilterTest, MeasurementsNotSelectedOrRejectedShowNotAvailable)
{
    auto* window = Create<TFormKalmanFilter>(kFormKfMeasurementsStatus);
    ASSERT_NE(window, nullptr);
    window->show();
    // Selected: every measurement but those divisible by 3; rejected: 4 and 80.
    CGroup20032 measurements;
    measurements.Set_counts(81);
    // Bit b of word w stands for measurement w * 32 + b. A bit is set unless that index divides by
    // 3: word 0 bit 3 (measurement 3) stays clear, bit 4 is set.
    for (int w = 0; w < 3; ++w) {
        unsigned long word = 0;
        for (int b = 0; b < 32; ++b)
            if ((w * 32 + b) % 3 != 0)
                word |= 1ul << b;
        measurements.Measurement_selection_index.Get_item(w).Set(word);
    }
    for (int i = 0; i < 81; ++i) {
        measurements.Z.Get_item(i).Set(i + 0.5);
        measurements.R.Get_item(i).Set(i + 0.25);
    }
    // The wire count is far past the 81 measurements laid out, and the window must clamp it.
    measurements.Number_of_measurements.Set(65535); // clamped to the 81 laid out
    Dispatch(measurements);

    CGroup20033 residuals;
    residuals.Set_counts(81);
    for (int i = 0; i < 81; ++i) {
        residuals.Meas_res.Get_item(i).Set(-i - 0.5);
        residuals.RMSmeas_res.Get_item(i).Set(i + 0.75);
    }
    // Word 0 bit 4 rejects measurement 4. Word 2 bit 16 is 2 * 32 + 16, which rejects measurement
    // 80.
    residuals.Meas_reject.Get_item(0).Set(1ul << 4);
    residuals.Meas_reject.Get_item(2).Set(1ul << (80 - 64));
    Dispatch(residuals);

    const QStringList z = Values(window->Grid("zData"));
    const QStringList r = Values(window->Grid("rData"));
    const QStringList res = Values(window->Grid("residuals"));
    const QStringList rms = Values(window->Grid("rmsResiduals"));
    // Six measurements to a row: 13 full rows hold 78, and the 14th holds the last 3 and leaves 3
    // cells empty, 84 in all.
    EXPECT_EQ(window->Grid("zData")->rowCount(), 14) << "81 measurements, 6 to a row";
    ASSERT_EQ(z.size(), 84);
    for (int i = 0; i < 81; ++i) {
        const bool selected = i % 3 != 0;
        // Z and R depend only on selection. A residual is hidden when its measurement is not
        // selected or is rejected, so measurement 3 hides all four values while measurement 4
        // hides only its residuals.
        const bool rejected = !selected || i == 4 || i == 80;
        EXPECT_EQ(z[i], selected ? Value_text(i + 0.5) : "N/A") << i;
        EXPECT_EQ(r[i], selected ? Value_text(i + 0.25) : "N/A") << i;
        EXPECT_EQ(res[i], rejected ? "N/A" : Value_text(-i - 0.5)) << i;
        EXPECT_EQ(rms[i], rejected ? "N/A" : Value_text(i + 0.75)) << i;
    }
    for (int i = 81; i < 84; ++i)
        EXPECT_EQ(z[i], "") << i;
    // Measurement rows carry bare numbers, without the spaces of the state rows.
    EXPECT_EQ(Cell(window->Grid("zData"), 0, 0), "1") << "measurement rows are numbered plainly";

    // After another ZEL is selected nothing counts as selected any more.
    EXPECT_TRUE(window->ResetData(0));
    // After the reset only the residual group arrives, with no selection record. Measurement 1,
    // shown before, now reads "N/A".
    Dispatch(residuals);
    EXPECT_EQ(Values(window->Grid("residuals"))[1], "N/A");
}

TEST_F(KalmanFilterTest, DahsMeasurementsCountAsSelected)
{
    auto* window = Create<TFormKalmanFilter>(kFormDahsKfMeasStatus);
    ASSERT_NE(window, nullptr);
    window->show();
    CGroup20004 measurements;
    // Three measurements are laid out. No selection word is sent for this window, yet all three Z
    // values show.
    measurements.Set_counts(3);
    for (int i = 0; i < 3; ++i)
        measurements.Z_data.Get_item(i).Set(i + 1.0);
    Dispatch(measurements);
    CGroup20003 filter;
    filter.Set_counts(18, 3);
    for (int i = 0; i < 3; ++i)
        filter.Meas_res.Get_item(i).Set(i + 2.0);
    // Bit 1 rejects measurement 1 alone. Residuals 0 and 2 show 2.000 and 4.000, and the fourth
    // cell lies past the count and stays empty.
    filter.Meas_reject.Set(1ul << 1);
    Dispatch(filter);
    EXPECT_EQ(Values(window->Grid("zData")).mid(0, 4),
              QStringList({"1.000", "2.000", "3.000", ""}));
    EXPECT_EQ(Values(window->Grid("residuals")).mid(0, 4),
              QStringList({"2.000", "N/A", "4.000", ""}));
}

TEST_F(KalmanFilterTest, PairsScrollTogetherHintAndSelectionCleared)
{
    auto* window = Create<TFormKalmanFilter>(kFormKfStateStatus);
    window->show();
    CGroup20031 states;
    states.Set_counts(110);
    Dispatch(states);
    QTableWidget* xMinus = window->Grid("xMinus");
    QTableWidget* rmsMinus = window->Grid("rmsMinus");
    // Pending events are processed so the grids lay out and their scroll bar maxima are known
    // before they are compared.
    DrainEvents();
    ASSERT_GT(xMinus->verticalScrollBar()->maximum(), 1) << "22 rows do not fit";
    ASSERT_GT(rmsMinus->verticalScrollBar()->maximum(), 1);
    // The link works both ways: setting either bar moves the other to the same value.
    rmsMinus->verticalScrollBar()->setValue(2);
    EXPECT_EQ(xMinus->verticalScrollBar()->value(), 2) << "scrolling rmsMinus scrolls xMinus";
    xMinus->verticalScrollBar()->setValue(1);
    EXPECT_EQ(rmsMinus->verticalScrollBar()->value(), 1);

    // A mouse move over row 3, column 2 of xMinus sets the window's tooltip to name that column
    // and then that row.
    const QRect cell = xMinus->visualItemRect(xMinus->item(3, 2));
    QMouseEvent move(QEvent::MouseMove, cell.center(),
                     xMinus->viewport()->mapToGlobal(cell.center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(xMinus->viewport(), &move);
    EXPECT_EQ(window->toolTip(), "Column 2 Row 3");

    xMinus->setCurrentCell(3, 2);
    EXPECT_FALSE(xMinus->selectedItems().isEmpty());
    // Losing focus must empty the grid's selection that setCurrentCell made.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(xMinus, &leave);
    EXPECT_TRUE(xMinus->selectedItems().isEmpty()) << "leaving a grid clears its selection";
}

namespace {

// One parameter set: the window name, the label that shows its count, and the grid whose filled
// cells must match that count.
struct KalmanSimCase {
    const char* name;
    const char* countLabel; // the count the first grid shows
    const char* grid;
};

// Makes gtest print a parameter as its window name.
void PrintTo(const KalmanSimCase& c, std::ostream* os)
{
    *os << c.name;
}

class KalmanSimTest : public SimFixture, public ::testing::WithParamInterface<KalmanSimCase>
{
};

} // namespace

TEST_P(KalmanSimTest, AsksForItsGroupsAndFillsTheCountsCells)
{
    const KalmanSimCase& param = GetParam();
    ASSERT_TRUE(Connect());
    auto* window = Open<TFormKalmanFilter>(param.name);
    ASSERT_NE(window, nullptr);
    const CatalogueWindow* catalogue = FindCatalogueWindow(param.name);
    // The groups expected are the ones the catalogue lists for this window. Each must reach the
    // simulated unit.
    for (unsigned short group : DisplayGroupsOf(*catalogue))
        EXPECT_TRUE(Run([&] { return unit->DisplayGroups().contains(group); })) << group;

    const auto filledCells = [&] {
        const QStringList values = Values(window->Grid(param.grid));
        return static_cast<int>(std::count_if(values.begin(), values.end(),
                                              [](const QString& v) { return !v.isEmpty(); }));
    };
    // Holds when the count label parses as a positive number equal to the number of non-empty
    // cells, and the update time shows a value. "N/A" cells count as filled, and cells past the
    // count must be empty.
    const auto shown = [&] {
        bool ok = false;
        const int count = Text(window, param.countLabel).toInt(&ok);
        return ok && count > 0 && filledCells() == count && Text(window, "UpdateTime") != "" &&
               Text(window, "UpdateTime") != "N/A";
    };
    EXPECT_TRUE(Run(shown)) << "as many cells as the count";
    const QString before = Text(window, "UpdateTime");
    // A changed update time shows that later records keep arriving.
    EXPECT_TRUE(Run([&] { return Text(window, "UpdateTime") != before; }));
}

// Each instance is named after its window, so failures name the window.
INSTANTIATE_TEST_SUITE_P(
    Windows, KalmanSimTest,
    ::testing::Values(KalmanSimCase{kFormKfStateStatus, "NumberOfStates", "xMinus"},
                      KalmanSimCase{kFormKarKfStateStatus, "NumberOfStates", "rmsMinus"},
                      KalmanSimCase{kFormDahsKfStateStatus, "NumberOfStates", "xPlus"},
                      KalmanSimCase{kFormKfMeasurementsStatus, "NumberOfMeasurements", "zData"},
                      KalmanSimCase{kFormKarKfMeasurementsStatus, "NumberOfResiduals", "residuals"},
                      KalmanSimCase{kFormDahsKfMeasStatus, "NumberOfMeasurements", "rData"}),
    [](const auto& c) { return std::string(c.param.name); });
