#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QTimer;

// The loader's windows that only tell: welcome, power cycle, the two light
// windows of the unpack monitor and the three ends of the flow.
namespace loader {

class TFormWelcome : public QDialog
{
    Q_OBJECT

public:
    explicit TFormWelcome(QWidget* parent = nullptr);
};

class TFormPowerCycle : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPowerCycle(QWidget* parent = nullptr);
    QTimer& Timer1() { return *_timer1; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Timer1Timer();

    QTimer* _timer1 = nullptr;
    QLabel* _animate = nullptr;
    int _countdown = 4;
};

// Not modal, with a close box; placed at run time.
class TFormSystemLed : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSystemLed(QWidget* parent = nullptr);
};

class TFormPowerCheck : public QDialog
{
    Q_OBJECT

public:
    explicit TFormPowerCheck(QWidget* parent = nullptr);
};

class TFormUnpackTimeout : public QDialog
{
    Q_OBJECT

public:
    explicit TFormUnpackTimeout(QWidget* parent = nullptr);
    // A "KZ" package: other second and third texts.
    void SetKz(bool kz);

private:
    QLabel* _text2 = nullptr;
    QLabel* _text3 = nullptr;
};

// "Success" and "Version Number Unchanged!": the versions before and after.
class TFormVersions : public QDialog
{
    Q_OBJECT

public:
    void SetVersions(const QString& oldVersion, const QString& newVersion);
    QString OldVersion() const;
    QString NewVersion() const;

protected:
    explicit TFormVersions(QWidget* parent);
    void AddVersions(int y);

    QLabel* _labelOldSoftware = nullptr;
    QLabel* _labelNewSoftware = nullptr;
};

class TFormSuccess : public TFormVersions
{
    Q_OBJECT

public:
    explicit TFormSuccess(QWidget* parent = nullptr);
};

class TFormNoChange : public TFormVersions
{
    Q_OBJECT

public:
    explicit TFormNoChange(QWidget* parent = nullptr);
};

} // namespace loader
