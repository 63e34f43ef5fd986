#pragma once

// Status windows created through the registry and fed groups built in the
// test through the real group registry and dispatch (offscreen).
#include "byte_stream.h"
#include "icd_base.h"
#include "record_buffers.h"
#include "view_windows.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QLabel>
#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <vector>

// The text of a window's label, and of a table's cell.
inline QString Text(const QWidget* window, const char* label)
{
    const auto* found = window->findChild<QLabel*>(QLatin1String(label));
    EXPECT_NE(found, nullptr) << label;
    return found ? found->text() : QString();
}
inline QString Cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

class StatusWindowFixture : public ::testing::Test
{
protected:
    StatusWindowFixture()
    {
        QLocale::setDefault(QLocale::c());
        RegisterViewWindows(registry);
    }

    template <class Form> Form* Create(const char* name)
    {
        const WindowEntry* entry = registry.Find(QLatin1String(name));
        EXPECT_NE(entry, nullptr) << name;
        return entry ? dynamic_cast<Form*>(CreateRegisteredWindow(*entry, context)) : nullptr;
    }

    // The group's bytes as ZEL sends them, read and checked by the group
    // registry, then announced to every window; then the next frame.
    void Dispatch(CIcd_base& group)
    {
        group.Set_checksum();
        Dispatch(std::vector<unsigned char>(group.Get_data_pointer(),
                                            group.Get_data_pointer() + group.Get_size()));
    }
    void Dispatch(const std::vector<unsigned char>& bytes)
    {
        CByte_stream stream(bytes.data(), bytes.size());
        stream >> context.groups;
        ASSERT_EQ(context.groups.Check(), kValidGroup);
        context.windows.GroupReceived();
        context.windows.PaintFrame();
    }
    // A message as ZEL sends it, delivered and announced to every window.
    void DispatchMessage(CIcd_base& message)
    {
        message.Set_checksum();
        const std::vector<unsigned char> bytes(message.Get_data_pointer(),
                                               message.Get_data_pointer() + message.Get_size());
        CByte_stream stream(bytes.data(), bytes.size());
        stream >> context.messages;
        ASSERT_EQ(context.messages.Check(), kValidMessage);
        context.messages.Deliver();
        context.windows.MessageReceived();
        context.windows.PaintFrame();
    }

    WindowRegistry registry;
    ViewerContext context;
};
