/*
 * Lets the operator choose a configuration file and lists how its settings messages differ from
 * the settings messages just received from ZEL. OpenFile reads the file into a RecordSet and calls
 * Compare. Compare rebuilds ZEL's side from the message registry each time and fills the tree with
 * one row per difference. Incoming messages and a data reset only call MarkDirty, and each
 * PaintFrame compares again. The first show asks for a file once, after the show has finished.
 */
#include "form_compare_config.h"

#include "file_dialog.h"
#include "record_buffers.h"
#include "viewer_options.h"
#include "window_catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace {

constexpr char kConfigFilter[] = "ZEL Config files (*.nvm *.NVM);;All files (*.*)";
// A settings file is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// Each byte of the text becomes one Latin-1 character, so no byte is dropped in conversion.
QString Text(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TFormCompareConfig::TFormCompareConfig(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner)
{
    NameWindow(*this, kFormCompareConfig);

    LabelFile = new QLabel(this);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));

    ListDifferences = new QTreeWidget(this);
    ListDifferences->setObjectName(QStringLiteral("ListDifferences"));
    ListDifferences->setRootIsDecorated(false);
    ListDifferences->setUniformRowHeights(true);
    ListDifferences->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListDifferences->setHeaderLabels(
        {tr("Message"), tr("Field"), tr("File Value"), tr("ZEL Value")});
    ListDifferences->setColumnWidth(kMessage, 120);
    ListDifferences->setColumnWidth(kField, 250);
    ListDifferences->setColumnWidth(kFileValue, 110);

    buttonOpen = new QPushButton(tr("&Open File..."), this);
    buttonOpen->setObjectName(QStringLiteral("buttonOpen"));
    connect(buttonOpen, &QPushButton::clicked, this, [this] { OpenClick(); });
    buttonCompare = new QPushButton(tr("Co&mpare Again"), this);
    buttonCompare->setObjectName(QStringLiteral("buttonCompare"));
    buttonCompare->setEnabled(false);
    connect(buttonCompare, &QPushButton::clicked, this, [this] { Compare(); });

    LabelFile->setText(tr("No file chosen."));
    SetDesignClientSize(kDesignClientWidth, kDesignClientHeight);
}

void TFormCompareConfig::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    // Until the constructor has made the widgets there is nothing to place; the constructor's last
    // line calls this again.
    if (!ListDifferences)
        return;
    LabelFile->setGeometry(8, 8, width - 16, 18);
    // The base call has just placed the Close button, and everything here is placed from it: the
    // list ends 10 above it, and the summary, Open and Compare Again share its row.
    const int bottom = buttonClose->geometry().top();
    ListDifferences->setGeometry(8, 30, width - 16, bottom - 40);
    LabelSummary->setGeometry(8, bottom + 4, width - 330, 18);
    buttonOpen->setGeometry(width - 314, bottom, 96, 26);
    buttonCompare->setGeometry(width - 210, bottom, 110, 26);
}

void TFormCompareConfig::FormShow()
{
    TFormZelView::FormShow();
    // Asked once the window is on screen, not from inside its show.
    if (_path.isEmpty() && !_asked) {
        _asked = true;
        // A zero-delay timer runs OpenClick from the event loop once the show is done.
        QTimer::singleShot(0, this, [this] { OpenClick(); });
    }
}

void TFormCompareConfig::OpenClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = this;
    request.caption = tr("Compare ZEL Config");
    request.directory = Options().dataDir;
    request.filter = QLatin1String(kConfigFilter);
    request.existingOnly = true;
    const QString path = RunFileDialog(request);
    if (path.isEmpty())
        return;
    // The chosen folder becomes the data folder, which the next dialog starts in.
    Options().dataDir = QFileInfo(path).absolutePath();
    OpenFile(path);
}

bool TFormCompareConfig::OpenFile(const QString& path)
{
    // Earlier results are cleared first, so a failed open leaves no file loaded and Compare Again
    // disabled.
    _file = RecordSet();
    _path.clear();
    ListDifferences->clear();
    buttonCompare->setEnabled(false);
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        LabelFile->setText(tr("Cannot read %1.").arg(shown));
        LabelSummary->clear();
        return false;
    }
    const QByteArray bytes = file.readAll();
    CollectSettings(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<size_t>(bytes.size()), _file);
    if (_file.Empty()) {
        LabelFile->setText(tr("%1 holds no ZEL settings.").arg(shown));
        LabelSummary->clear();
        return false;
    }
    _path = path;
    LabelFile->setText(tr("File: %1").arg(shown));
    buttonCompare->setEnabled(true);
    Compare();
    return true;
}

void TFormCompareConfig::Compare()
{
    if (_path.isEmpty())
        return;
    RecordSet zel;
    // Only settings messages that JustReceived accepts go into ZEL's side.
    for (const auto& node : Messages().GetList())
        if (JustReceived(node.record) && IsSettingsMessage(node.number))
            zel.Keep(*node.record);
    // The file is the first set and ZEL the second, so inFirst and first describe the file, and
    // inSecond and second describe ZEL.
    const std::vector<RecordDifference> differences = CompareRecordSets(_file, zel);

    ListDifferences->clear();
    QList<QTreeWidgetItem*> rows;
    for (const RecordDifference& d : differences) {
        auto* row = new QTreeWidgetItem;
        row->setText(kMessage, Text(d.record));
        // An empty path marks a whole message that one side lacks; the two value columns say which
        // side has it.
        if (d.path.empty()) {
            row->setText(kField, tr("(whole message)"));
            row->setText(kFileValue, d.inFirst ? tr("present") : tr("not in file"));
            row->setText(kZelValue, d.inSecond ? tr("received") : tr("not received"));
        } else {
            row->setText(kField, Text(d.path));
            row->setText(kFileValue, d.inFirst ? Text(d.first) : tr("(none)"));
            row->setText(kZelValue, d.inSecond ? Text(d.second) : tr("(none)"));
        }
        rows.append(row);
    }
    ListDifferences->addTopLevelItems(rows);
    // With three differences the summary reads "3 difference(s)."
    LabelSummary->setText(differences.empty() ? tr("No differences.")
                                              : tr("%n difference(s).", nullptr,
                                                   static_cast<int>(differences.size())));
}

int TFormCompareConfig::MessageReceived(int)
{
    // Echoes of messages 1 and 20 come with this call; the others land in the
    // registry silently and are met at the next comparison.
    if (!_path.isEmpty())
        MarkDirty();
    return 0;
}

void TFormCompareConfig::PaintFrame()
{
    TFormZelView::PaintFrame();
    Compare();
}

bool TFormCompareConfig::ResetData(int value)
{
    // Only value 0 is handled; any other value returns false.
    if (value != 0)
        return false;
    // Another ZEL: its echoes are yet to come.
    if (!_path.isEmpty())
        MarkDirty();
    return true;
}
