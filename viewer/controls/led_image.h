#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// An ordered list of images of one size, shared by the controls of a window.
class TImageList : public QObject
{
    Q_OBJECT

public:
    explicit TImageList(QObject* parent = nullptr) : QObject(parent) {}

    void Add(const QImage& image) { _images.append(image); }
    int Count() const { return int(_images.size()); }
    QImage Image(int index) const { return _images.value(index); }

private:
    QList<QImage> _images;
};

// The two colour conventions of the lamps: a set bit is good (image 0 red,
// 1 green) or a set bit is a fault (0 green, 1 red). Image 2, the disabled
// lamp, is grey in both.
enum class LedConvention { SetIsGood, SetIsFault };

// A window's lamp images: three round lamps on a silver background, named
// "LedImageList1" and owned by owner.
TImageList* NewLedImageList(QObject* owner, LedConvention convention, int side = 14);

// A status lamp: image 0 of its list when State is false, 1 when true, 2 when
// the lamp is disabled.
class CLed_image : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool State READ State WRITE Set_state)
    Q_PROPERTY(TImageList* ImageList READ ImageList WRITE Set_image_list)

public:
    explicit CLed_image(QWidget* parent = nullptr);

    bool State() const { return _state; }
    void Set_state(bool state);
    // The list is not owned; a list that goes away leaves the lamp blank.
    TImageList* ImageList() const { return _imageList; }
    void Set_image_list(TImageList* list);

    // The image shown now, or -1 when the lamp has nothing to draw.
    int ImageIndex() const;
    // Where the image is drawn: a square at the top-left corner.
    QRect DrawRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool _state = false;
    QPointer<TImageList> _imageList;
    QImage _bitmap;
};
