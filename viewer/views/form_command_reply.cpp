/*
 * Shows the acknowledgements the control connection delivers, in a five-column table with the
 * newest at the top. The constructor builds the table, places it with SetDesignClientSize, and
 * gets the shared acknowledgement message from Messages() into _acknowledgement. Each
 * MessageReceived call checks whether that message has just arrived. If it has, the call adds a
 * row at index 0, raises the rejection notice for codes above kLastAccepted, and drops rows from
 * the bottom past kMaxRows. ResetData(0) empties the table.
 */
#include "form_command_reply.h"

#include "message_numbers.h"
#include "messages_setup.h"
#include "record_buffers.h"
#include "string_table.h"
#include "window_catalogue.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <new>

namespace {

// String-table ids for LoadStr. The response texts run in order from kStrResponse0, so response
// code 5 loads string 12408.
enum : unsigned {
    kStrYes = 12400,
    kStrNo = 12401,
    kStrRejected = 12402,
    kStrResponse0 = 12403, // 12403 + code for codes 0 to 12
};

// Codes above this have no text of their own, so ResponseText shows their number instead.
constexpr unsigned kLastKnownResponse = 12;
// Codes 1 to 3 are accepted messages; anything above is a rejection.
constexpr unsigned kLastAccepted = 3;

} // namespace

TFormCommandReply::TFormCommandReply(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner)
{
    NameWindow(*this, kFormCommandReply);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setHeaderLabels(
        {tr("Transaction Number"), tr("Message ID"), tr("Response"), tr("New"), tr("Parameter")});
    ListView1->header()->setStretchLastSection(false);
    ListView1->setColumnWidth(kTransaction, 100);
    ListView1->setColumnWidth(kMessageId, 100);
    ListView1->setColumnWidth(kResponse, 180);
    ListView1->setColumnWidth(kParameter, 150);

    // This runs after ListView1 is created, so the override below can already place the table.
    SetDesignClientSize(kDesignClientWidth, kDesignClientHeight);

    Get_or_register<CMessage0>(Messages(), _acknowledgement);
}

void TFormCommandReply::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    // The table keeps an 8-pixel margin on both sides and stops 8 pixels above the Close button.
    // For example, a width of 600 gives a table 584 pixels wide.
    if (ListView1)
        ListView1->setGeometry(8, 8, width - 16, buttonClose->geometry().top() - 16);
}

QString TFormCommandReply::ResponseText(unsigned code)
{
    // Code 5 gives LoadStr(12403 + 5) = LoadStr(12408). Code 13 gives the text "13".
    if (code <= kLastKnownResponse)
        return LoadStr(kStrResponse0 + code);
    return QString::number(code);
}

int TFormCommandReply::MessageReceived(int)
{
    CMessage0& ack = *_acknowledgement;
    // Other messages also call this method, and only a fresh acknowledgement adds a row.
    if (!JustReceived(&ack))
        return 0;
    const unsigned code = ack.Message_response_code.Get();
    try {
        // If an allocation fails while the row is being built or inserted, the whole table is
        // cleared and the exception goes no further.
        auto* row = new QTreeWidgetItem;
        row->setText(kTransaction, QString::number(ack.Transaction_number.Get()));
        row->setText(kMessageId, QString::number(ack.Message_ID_received.Get()));
        row->setText(kResponse, ResponseText(code));
        row->setText(kNew, LoadStr(ack.New_parameter_status.Get() != 0 ? kStrYes : kStrNo));
        // The name is ZEL's bytes, at most 32, up to the first zero.
        const std::string name = ack.Parameter_error_name.GetString();
        row->setText(kParameter,
                     QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        ListView1->insertTopLevelItem(0, row);
        // Codes 0 to 3 are added without a notice. Code 4 or higher posts WM_NOTICE_ERROR with the
        // rejection text.
        if (code > kLastAccepted)
            PostNotice(WM_NOTICE_ERROR, kStrRejected);
        // The table is trimmed after each insert, so this normally removes only the single oldest
        // row that took it to 101.
        while (ListView1->topLevelItemCount() > kMaxRows)
            delete ListView1->takeTopLevelItem(ListView1->topLevelItemCount() - 1);
    } catch (const std::bad_alloc&) {
        ListView1->clear();
    }
    return 0;
}

bool TFormCommandReply::ResetData(int value)
{
    // Any nonzero value leaves the rows in place and reports false.
    if (value != 0)
        return false;
    ListView1->clear();
    return true;
}
