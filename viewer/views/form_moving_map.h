#pragma once

#include "form_zel_view.h"
#include "track_plot.h"

class CGroup1;
class QCheckBox;
class QPushButton;
class QTimer;

// "Position Plot": the track of Group 1 in metres east and north of its
// first point, or in longitude and latitude, with the current position
// and heading; zoom, pan, centre, follow, show all. Created at start.
//
// Every record goes into the track (model per record); the chart gets a
// copy of the track decimated to its pixels on the 250 ms timer, and only
// while the window is shown.
class TFormMovingMap : public TFormZelView
{
    Q_OBJECT
public:
    static constexpr size_t kTrackLimit = 28800;
    static constexpr double kMinimumMetres = 0.01;  // narrowest view, m
    static constexpr double kMinimumDegrees = 1e-7; // narrowest view, degrees

    explicit TFormMovingMap(ViewerContext& context, QWidget* owner = nullptr);

    int GroupReceived(int) override;
    bool ResetData(int argument) override;

    // A position: latitude and longitude in degrees, altitude in metres,
    // heading in degrees (NaN: not available). What cannot be a position
    // is not plotted.
    void AddPosition(double latitude, double longitude, double altitude, double heading);

    void ButtonResetClick();
    void ButtonZoomInClick();
    void ButtonZoomOutClick();
    void ButtonCenterClick();
    void ButtonMetersClick();
    void ButtonLatLongClick();
    enum class Pan { None, Up, Down, Left, Right };
    void ButtonPanMouseDown(Pan direction);
    void ButtonPanMouseUp();
    void Timer1Timer();
    // Sets the view, as a zoom with the mouse does: a view narrower than
    // the minimum is widened about its centre.
    void SetView(AxisRange x, AxisRange y);

    const TTrack& Track() const { return _track; }
    TrackUnits Units() const { return _units; }
    AxisRange XRange() const { return _x; }
    AxisRange YRange() const { return _y; }
    double Heading() const { return _heading; }
    QString StartText() const;
    QString CurrentText() const;

    TTrackChart* Chart1 = nullptr;
    QCheckBox* CheckBoxTrack = nullptr;
    QCheckBox* CheckBoxShowAll = nullptr;
    QCheckBox* CheckBoxShowText = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* NewButton(const char* name, const QString& text, const QString& hint);
    void ShowEntirePlot();
    void Follow(double px, double py);
    void ShiftView(Pan direction);
    void UpdateChart();
    double MinimumSpan() const;

    CGroup1* _group1 = nullptr;
    TTrack _track{kTrackLimit};
    TrackUnits _units = TrackUnits::Metres;
    AxisRange _x{-30, 30};
    AxisRange _y{-30, 30};
    double _originLatitude = 0;
    double _originLongitude = 0;
    double _heading = -1;
    QString _startLatitude, _startLongitude;
    // The latest position, made into text only when painted.
    double _currentLatitude = 0, _currentLongitude = 0;
    bool _hasCurrent = false;
    Pan _pan = Pan::None;
    bool _chartDirty = true;
    QList<QPushButton*> _buttons;
    QWidget* _panel = nullptr;
};

// Radii of curvature at a latitude (radians) and height (m): the meridian
// value M' and the prime-vertical value N' of the WGS-84 ellipsoid.
double Meridian_radius(double latitude, double height);
double Prime_vertical_radius(double latitude, double height);
// A metres axis label: "#,##0.##".
QString Metres_label(double value);
